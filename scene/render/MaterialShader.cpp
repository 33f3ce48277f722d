/*
 * Turns a MaterialShaderKey into GLSL source text for one material shader. The vertex shader is
 * fixed text whose parts are switched on by preprocessor defines. The fragment shader is a fixed
 * head followed by a main function that fragmentBody writes from the key. materialShaderSource
 * puts the same version line and defines in front of both stages. MaterialShaderKeyHash lets keys
 * index a hashed container.
 */
#include "scene/render/MaterialShader.h"

#include <functional>

namespace velmara::scene {
namespace {

// Lighting is per vertex, as GL's fixed-function lighting was: the look the scene was designed
// with, and cheap where fragments are expensive (software rasterisers). Both faces' colours are
// computed, the rasteriser picks the one facing the camera.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_texcoord;
#ifdef INSTANCED
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_diffuse;
layout(location = 9) in vec4 i_ambient;
layout(location = 10) in vec4 i_emission;
layout(location = 11) in vec4 i_specular;
layout(location = 12) in vec4 i_flags;
#else
uniform mat4 i_model;
uniform vec4 i_diffuse;
uniform vec4 i_ambient;
uniform vec4 i_emission;
uniform vec4 i_specular;
uniform vec4 i_flags;
#endif
uniform mat4 u_viewProjection;
uniform vec3 u_cameraRight;
uniform vec3 u_cameraUp;
uniform vec3 u_eye;
uniform vec4 u_sceneAmbient;
uniform int u_lightCount;
uniform vec4 u_lightPosition[8];
uniform vec4 u_lightAmbient[8];
uniform vec4 u_lightDiffuse[8];
uniform vec4 u_lightSpecular[8];
uniform int u_twoSided;  // back faces are seen (not culled): light them too

out vec4 v_front;
out vec4 v_back;
#if defined(TEXTURED) || defined(HEIGHT_MAP)
out vec3 v_object;
#endif
#ifdef TEXTURED
out vec2 v_texcoord;
#endif

vec4 litColour(vec3 world, vec3 normal) {
  vec3 colour = i_emission.rgb + u_sceneAmbient.rgb * i_ambient.rgb;
  vec3 toEye = normalize(u_eye - world);
  for (int i = 0; i < u_lightCount; ++i) {
    vec3 toLight = u_lightPosition[i].w == 0.0 ? normalize(u_lightPosition[i].xyz)
                                               : normalize(u_lightPosition[i].xyz - world);
    float diffuse = max(dot(normal, toLight), 0.0);
    colour += u_lightAmbient[i].rgb * i_ambient.rgb + diffuse * u_lightDiffuse[i].rgb * i_diffuse.rgb;
    if (diffuse > 0.0 && i_specular.a > 0.0) {
      float facing = max(dot(normal, normalize(toLight + toEye)), 0.0);
      colour += pow(facing, i_specular.a) * u_lightSpecular[i].rgb * i_specular.rgb;
    }
  }
  return vec4(clamp(colour, 0.0, 1.0), i_diffuse.a);
}

void main() {
#ifdef BILLBOARD
  // model[0].x, model[1].y: size; model[2].xy: cosine and sine of the turn; model[3]: centre.
  vec2 corner = a_position.xy * vec2(i_model[0].x, i_model[1].y);
  vec2 turned = vec2(i_model[2].x * corner.x - i_model[2].y * corner.y,
                     i_model[2].y * corner.x + i_model[2].x * corner.y);
  vec3 world = i_model[3].xyz + u_cameraRight * turned.x + u_cameraUp * turned.y;
  vec3 normal = cross(u_cameraRight, u_cameraUp);
#else
  vec3 world = (i_model * vec4(a_position, 1.0)).xyz;
  // Normals by the cofactor matrix: right for any scale, no inverse needed.
  mat3 m = mat3(i_model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 normal = normalize(cofactor * a_normal * sign(dot(m[0], cross(m[1], m[2]))));
#endif
  if (i_flags.x > 0.5) {
    v_front = litColour(world, normal);
    v_back = u_twoSided != 0 ? litColour(world, -normal) : v_front;
  } else {
    v_front = i_diffuse;
    v_back = i_diffuse;
  }
#if defined(TEXTURED) || defined(HEIGHT_MAP)
  v_object = a_position;
#endif
#ifdef TEXTURED
  v_texcoord = a_texcoord;
#endif
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// The fragment head declares the inputs, uniforms and helper functions. It relies on the generated
// main to set the global objectPoint before it calls unitCoord or contourCover.
const char* kFragmentHead = R"(
in vec4 v_front;
in vec4 v_back;
#if defined(TEXTURED) || defined(HEIGHT_MAP)
in vec3 v_object;
// The object point the texture coordinates are generated from: with a height map, the surface
// height there comes from the map, so that colours follow the full-resolution bed whatever the
// triangles between the vertices are.
vec3 objectPoint;
#endif
#ifdef HEIGHT_MAP
uniform sampler2D u_heightMap;
uniform vec4 u_heightMapping;  // map coordinate = object xy * zw + xy
uniform float u_contourInterval;
uniform float u_contourLift;
uniform float u_waterLevel;

// How much of this pixel the nearest contour line covers: the line is cut at the interpolated
// height of the bed, a pixel and a half wide and smoothed at its edges, and drawn only where
// both the bed and the level lie at or below the water.
float contourCover(float height) {
  if (u_contourInterval <= 0.0 || height > u_waterLevel) return 0.0;
  float level = (height - u_contourLift) / u_contourInterval;
  float nearest = floor(level + 0.5);
  if (nearest * u_contourInterval + u_contourLift > u_waterLevel) return 0.0;
  float perPixel = fwidth(level);
  float pixels = abs(level - nearest) / max(perPixel, 1e-6);
  // Lines closer than about two pixels fade out instead of filling the ground with black.
  return clamp(1.25 - pixels, 0.0, 1.0) * clamp(2.0 - 3.0 * perPixel, 0.0, 1.0);
}
#endif
#ifdef TEXTURED
in vec2 v_texcoord;

uniform int u_texgen[4];
uniform vec4 u_planeS[4];
uniform vec4 u_planeT[4];
uniform vec4 u_texTransform[4];  // offset in xy, scale in zw
uniform vec4 u_envColour[4];
uniform vec4 u_texelConstant[4];
uniform sampler2D u_texture0;
uniform sampler2D u_texture1;
uniform sampler2D u_texture2;
uniform sampler2D u_texture3;

vec2 unitCoord(int unit) {
  vec2 coord = v_texcoord;
  if (u_texgen[unit] != 0) {
    vec4 point = vec4(objectPoint, 1.0);
    coord = vec2(dot(u_planeS[unit], point), dot(u_planeT[unit], point));
  }
  return coord * u_texTransform[unit].zw + u_texTransform[unit].xy;
}
#endif
uniform int u_opaque;

out vec4 fragColour;
)";

// Emits one texel declaration per unit read. A unit whose bit is set in constantUnits takes its
// value from u_texelConstant, and any other unit is sampled at unitCoord. For example, units 2
// with constantUnits 0b10 gives texel0 sampled from u_texture0 and texel1 = u_texelConstant[1].
// Bits at or above units emit nothing.
std::string unitTexels(int units, unsigned constantUnits) {
  std::string code;
  for (int unit = 0; unit < units; ++unit) {
    const std::string n = std::to_string(unit);
    // Bit n of constantUnits selects unit n, so the shift and the mask test only this unit.
    if ((constantUnits >> unit) & 1u) {
      code += "  vec4 texel" + n + " = u_texelConstant[" + n + "];\n";
      continue;
    }
    code += "  vec4 texel" + n + " = texture(u_texture" + n + ", unitCoord(" + n + "));\n";
  }
  return code;
}

// Writes the fragment main in a fixed order: the object point first (texel coordinates read it),
// then the texels, then the colour, contours, alpha test and opacity. Each line it emits must
// agree with the defines chosen in materialShaderSource.
std::string fragmentBody(const MaterialShaderKey& key) {
  std::string body = "void main() {\n";
  // v_object and objectPoint exist only under TEXTURED or HEIGHT_MAP. This condition matches the
  // one that adds those defines.
  if (key.units > 0 || key.heightMap) body += "  objectPoint = v_object;\n";
  // With a height map, z is replaced by the sampled height, so generated texture coordinates and
  // contours follow the map rather than the interpolated triangle.
  if (key.heightMap) body += "  objectPoint.z = texture(u_heightMap, v_object.xy * u_heightMapping.zw + u_heightMapping.xy).r;\n";
  // gl_FrontFacing picks the lit colour for the side being seen. The vertex shader makes v_back
  // equal to v_front unless two-sided lighting is on.
  body += "  vec4 surface = gl_FrontFacing ? v_front : v_back;\n  vec4 colour = surface;\n";
  body += unitTexels(key.units, key.constantUnits);
  if (!key.combiner.empty()) {
    body += "  vec3 primary = surface.rgb;\n";
    // All four t0 to t3 are declared so that combiner code may name any of them. Units that are
    // not read are white, which leaves a product unchanged.
    for (int unit = 0; unit < 4; ++unit) {
      const std::string n = std::to_string(unit);
      body += unit < key.units ? "  vec3 t" + n + " = texel" + n + ".rgb;\n" : "  vec3 t" + n + " = vec3(1.0);\n";
    }
    // The combiner text must define a vec3 named combined, which the next line reads. Alpha always
    // comes from the lit surface.
    body += key.combiner;
    body += "  colour = vec4(combined, surface.a);\n";
  } else if (key.units > 0) {
    switch (key.mode) {
      case TextureMode::Replace:
        body += "  colour = texel0;\n";
        break;
      case TextureMode::Modulate:
        body += "  colour = surface * texel0;\n";
        break;
      case TextureMode::Decal:
        body += "  colour = vec4(mix(surface.rgb, texel0.rgb, texel0.a), surface.a);\n";
        break;
    }
    // Without a combiner, a second unit always multiplies the result of the first, whatever the
    // mode.
    if (key.units > 1) body += "  colour *= texel1;\n";
  }
  // Contour darkening is applied after texturing. It is emitted only when heightMap is also set,
  // because contourCover exists only under HEIGHT_MAP.
  if (key.heightMap && key.contours) body += "  colour.rgb *= 1.0 - contourCover(objectPoint.z);\n";
  // When textured, the test uses the first texture's own alpha whatever the mode; otherwise it
  // uses the final colour's alpha. Fragments below 0.5 are dropped.
  if (key.alphaTest) body += "  if (" + std::string(key.units > 0 ? "texel0.a" : "colour.a") + " < 0.5) discard;\n";
  // This runs after the alpha test, so a keyed-out fragment is still discarded while the kept ones
  // are written fully opaque.
  body += "  if (u_opaque != 0) colour.a = 1.0;\n";
  body += "  fragColour = colour;\n}\n";
  return body;
}

}  // namespace

// Equal keys must hash equally, and every field of the key takes part. The combiner string is
// hashed and all other fields are packed into separate bit ranges.
std::size_t MaterialShaderKeyHash::operator()(const MaterialShaderKey& key) const {
  std::size_t hash = std::hash<std::string>()(key.combiner);
  // units takes bits 3 to 5 (values 0 to 4 fit) and mode starts at bit 6. contours is bit 8,
  // heightMap bit 9, and constantUnits starts at bit 10.
  const std::size_t bits = (key.instanced ? 1u : 0u) | (key.billboard ? 2u : 0u) | (key.alphaTest ? 4u : 0u) |
                           (static_cast<std::size_t>(key.units) << 3) | (static_cast<std::size_t>(key.mode) << 6) | (key.heightMap ? 512u : 0u) | (key.contours ? 256u : 0u) |
                           (static_cast<std::size_t>(key.constantUnits) << 10);
  // Multiplying by a large odd constant spreads the few packed bits across the word before they
  // are combined with the string hash.
  return hash ^ (bits * 0x9E3779B97F4A7C15ull);
}

// The version directive must come first in GLSL, and neither source text carries one. The same
// prefix therefore starts both stages, so the vertex outputs and fragment inputs are declared
// under the same defines.
MaterialShaderSource materialShaderSource(const MaterialShaderKey& key) {
  std::string defines = "#version 330 core\n";
  if (key.instanced) defines += "#define INSTANCED\n";
  if (key.billboard) defines += "#define BILLBOARD\n";
  // TEXTURED is tied to units > 0, which is also the test fragmentBody uses before it emits texel
  // code.
  if (key.units > 0) defines += "#define TEXTURED\n";
  if (key.heightMap) defines += "#define HEIGHT_MAP\n";
  return {defines + kVertex, defines + kFragmentHead + fragmentBody(key)};
}

}  // namespace velmara::scene
