/*
 * Reduces a Material to the parts that decide GL state, and binds them. resolveMaterial collects
 * up to four texture units: the material's own texture, its second texture and its combiner
 * materials' textures, found by name in its library. sameState and hash compare and key these
 * results so draws can share a batch. bind turns a result into a shader key, gets the program from
 * the ShaderCache and sets the frame uniforms once per frame for each program. It then binds the
 * texture units and sets blending, depth writes, culling and polygon mode.
 */
#include "scene/render/MaterialBinder.h"

#include "scene/material/MaterialLibrary.h"
#include "scene/objects/LightSource.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace velmara::scene {
namespace {

// Equal pointers, two nulls included, match; otherwise both must exist and agree on image id and
// on every sampling and coordinate setting.
bool sameTexture(const MaterialTexture* a, const MaterialTexture* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return a->image->id() == b->image->id() && a->mode == b->mode && a->wrap == b->wrap && a->minFilter == b->minFilter &&
         a->magFilter == b->magFilter && a->imageAlpha == b->imageAlpha && a->offset == b->offset &&
         a->scale == b->scale && a->coordinates == b->coordinates && a->planeS == b->planeS && a->planeT == b->planeT &&
         a->environmentColour == b->environmentColour;
}

// An inactive texture resolves to nullptr, which bind treats as a white unit.
const MaterialTexture* activeTexture(const MaterialTexture& texture) { return texture.active() ? &texture : nullptr; }

// An empty name, a missing library, an unknown name or an inactive texture all give nullptr.
const MaterialTexture* namedTexture(const Material& material, const std::string& name) {
  if (name.empty() || !material.library()) return nullptr;
  const Material* other = material.library()->find(name);
  return other ? activeTexture(other->texture) : nullptr;
}

gl::BlendState blendOf(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      return {false, GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    case BlendMode::Transparent:
      return {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Additive:
      return {true, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE};
    case BlendMode::Modulate:
      return {true, GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE};
  }
  // Reached only for a value outside the listed enumerators, which gets a default BlendState.
  return {};
}

GLenum cullOf(FaceCulling culling) {
  switch (culling) {
    case FaceCulling::Back:
      return GL_BACK;
    case FaceCulling::Front:
      return GL_FRONT;
    case FaceCulling::None:
      return GL_NONE;
  }
  // A value outside the enumerators falls back to back-face culling, which is also
  // ResolvedMaterial's default.
  return GL_BACK;
}

}  // namespace

// Cheap scalar fields are compared first; textures are compared only up to unitCount, so entries
// beyond it are ignored.
bool ResolvedMaterial::sameState(const ResolvedMaterial& other) const {
  if (unitCount != other.unitCount || combiner != other.combiner || mode != other.mode || alphaTest != other.alphaTest ||
      blending != other.blending || culling != other.culling || polygonMode != other.polygonMode) {
    return false;
  }
  for (int unit = 0; unit < unitCount; ++unit) {
    if (!sameTexture(units[unit], other.units[unit])) return false;
  }
  return true;
}

// Every field it mixes is one that sameState requires to be equal, and textures add only their
// image id, so two states that compare the same always hash the same.
std::size_t ResolvedMaterial::hash() const {
  std::size_t hash = std::hash<const void*>()(combiner);
  // The usual hash-combine step with the golden-ratio constant.
  const auto mix = [&](std::size_t value) { hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2); };
  // The small fields are shifted by 0, 4, 8, 9, 12 and 15 so that one mix covers them all;
  // unitCount 2 with every other field 0 mixes the value 2.
  mix(static_cast<std::size_t>(unitCount) | static_cast<std::size_t>(mode) << 4 | static_cast<std::size_t>(alphaTest) << 8 |
      static_cast<std::size_t>(blending) << 9 | static_cast<std::size_t>(culling) << 12 |
      static_cast<std::size_t>(polygonMode) << 15);
  for (int unit = 0; unit < unitCount; ++unit) mix(units[unit] ? units[unit]->image->id() : 0);
  return hash;
}

// Overrides for polygon mode and culling replace the material's own settings when given.
ResolvedMaterial resolveMaterial(const Material& material, std::optional<PolygonMode> polygonMode,
                                 std::optional<FaceCulling> culling) {
  ResolvedMaterial resolved;
  resolved.blending = material.blending;
  resolved.culling = culling.value_or(material.culling);
  resolved.polygonMode = polygonMode.value_or(material.polygonMode);
  resolved.mode = material.texture.mode;
  const MaterialTexture* first = activeTexture(material.texture);
  // With a combiner, the combiner sets the unit count, and the units are taken in order: own
  // texture, second texture, then the two combiner materials; any of them may be nullptr and read
  // white.
  if (!material.combiner.empty()) {
    resolved.combiner = &material.combiner;
    resolved.unitCount = material.combiner.unitCount();
    resolved.units = {first, namedTexture(material, material.secondTexture),
                      namedTexture(material, material.combinerMaterials[0]),
                      namedTexture(material, material.combinerMaterials[1])};
  } else if (first) {
    resolved.units[0] = first;
    resolved.units[1] = namedTexture(material, material.secondTexture);
    resolved.unitCount = resolved.units[1] ? 2 : 1;
  }
  resolved.alphaTest = first && first->imageAlpha == ImageAlpha::TopLeftTransparent;
  return resolved;
}

const gl::ShaderProgram* MaterialBinder::bind(const ResolvedMaterial& material, bool instanced, bool billboard,
                                              const FrameUniforms& frame, bool heightMap, bool contours) {
  MaterialShaderKey key;
  key.heightMap = heightMap;
  // Contours need the height map, so they are dropped without it.
  key.contours = heightMap && contours;
  key.instanced = instanced;
  key.billboard = billboard;
  key.alphaTest = material.alphaTest;
  key.units = material.unitCount;
  key.mode = material.mode;
  std::array<glm::vec4, 4> constants{};
  // A unit with no texture, or whose texture is one plain texel, is flagged in constantUnits and
  // its colour is sent as a uniform; the top byte is red, so texel 0xFF800000 gives (1, 0.502, 0,
  // 0).
  for (int unit = 0; unit < material.unitCount; ++unit) {
    const MaterialTexture* texture = material.units[unit];
    // A unit without a texture reads white.
    const bool single = !texture || (texture->image->width() == 1 && texture->image->height() == 1 && texture->imageAlpha == ImageAlpha::Default);
    if (!single) continue;
    key.constantUnits |= 1u << unit;
    const std::uint32_t rgba = texture ? texture->image->pixel(0, 0) : 0xFFFFFFFFu;
    constants[unit] = glm::vec4(static_cast<float>(rgba >> 24), static_cast<float>((rgba >> 16) & 0xFFu),
                                static_cast<float>((rgba >> 8) & 0xFFu), static_cast<float>(rgba & 0xFFu)) / 255.0f;
  }
  // The combiner's GLSL is part of the key, so each different combiner gets its own program.
  if (material.combiner) key.combiner = material.combiner->glsl();
  ShaderCache::Entry& entry = shaders_.get(key);
  // When the program did not build, the entry's reason is copied to error_ and nothing is bound.
  if (!entry.program) {
    error_ = entry.error;
    return nullptr;
  }
  const gl::ShaderProgram& program = *entry.program;
  program.use(state_);
  // The entry remembers the frame it last got frame uniforms for, so later binds of the same
  // program in that frame skip them.
  if (entry.frameUniformsOf != frame.frame) {
    setFrameUniforms(program, frame);
    entry.frameUniformsOf = frame.frame;
  }

  // The arrays are filled only up to unitCount; the remaining slots stay zero and are still
  // uploaded.
  if (material.unitCount > 0) {
    std::array<int, 4> texgen{};
    std::array<glm::vec4, 4> planeS{}, planeT{}, transform{}, environment{};
    for (int unit = 0; unit < material.unitCount; ++unit) {
      const MaterialTexture* texture = material.units[unit];
      // Offset 0 and scale 1, which a unit without a texture keeps.
      transform[unit] = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
      if (texture) {
        texgen[unit] = texture->coordinates == TexCoordSource::ObjectLinear ? 1 : 0;
        planeS[unit] = texture->planeS;
        planeT[unit] = texture->planeT;
        transform[unit] = glm::vec4(texture->offset, texture->scale);
        environment[unit] = texture->environmentColour;
        // GpuResources supplies the texture for each image and alpha setting, and a sampler for
        // each filter and wrap combination.
        state_.bindTexture(unit, GL_TEXTURE_2D, resources_.texture(*texture->image, texture->imageAlpha).id());
        state_.bindSampler(unit, resources_.sampler(texture->minFilter, texture->magFilter, texture->wrap).id());
      } else {
        // A unit without a texture samples GpuResources' white texture with nearest filtering.
        state_.bindTexture(unit, GL_TEXTURE_2D, resources_.white().id());
        state_.bindSampler(unit, resources_.sampler(TextureFilter::Nearest, TextureFilter::Nearest, TextureWrap::Repeat).id());
      }
    }
    program.set("u_texgen", std::span<const int>(texgen));
    program.set("u_planeS", std::span<const glm::vec4>(planeS));
    program.set("u_planeT", std::span<const glm::vec4>(planeT));
    program.set("u_texTransform", std::span<const glm::vec4>(transform));
    program.set("u_envColour", std::span<const glm::vec4>(environment));
    // The constants are uploaded only when some unit is constant.
    if (key.constantUnits != 0) program.set("u_texelConstant", std::span<const glm::vec4>(constants));
  }

  // An opaque surface is opaque in the picture too, whatever alpha its colours carry.
  program.set("u_opaque", material.translucent() ? 0 : 1);
  // Any culling other than back faces marks the surface as two-sided for the shader.
  program.set("u_twoSided", material.culling == FaceCulling::Back ? 0 : 1);
  state_.setBlend(blendOf(material.blending));
  // Translucent materials leave the depth buffer unchanged, so surfaces drawn behind them later
  // are not hidden.
  state_.setDepthWrite(!material.translucent());
  state_.setCullFace(cullOf(material.culling));
  // Only PolygonMode::Lines draws outlines; every other mode fills.
  state_.setPolygonMode(material.polygonMode == PolygonMode::Lines ? GL_LINE : GL_FILL);
  return &program;
}

// Sets only the values that change per frame and not per material: the camera, the scene ambient
// and the lights.
void MaterialBinder::setFrameUniforms(const gl::ShaderProgram& program, const FrameUniforms& frame) {
  program.set("u_viewProjection", frame.view.viewProjection());
  program.set("u_cameraRight", frame.view.right());
  program.set("u_cameraUp", frame.view.upward());
  program.set("u_eye", frame.view.eye());
  program.set("u_sceneAmbient", frame.sceneAmbient);
  // Lights beyond LightSource::kMaxLights are dropped; the arrays are exactly count long, and
  // count is also sent as u_lightCount.
  const int count = std::min<int>(static_cast<int>(frame.lights.size()), LightSource::kMaxLights);
  std::vector<glm::vec4> positions, ambient, diffuse, specular;
  for (int i = 0; i < count; ++i) {
    positions.push_back(frame.lights[i].position);
    ambient.push_back(frame.lights[i].ambient);
    diffuse.push_back(frame.lights[i].diffuse);
    specular.push_back(frame.lights[i].specular);
  }
  program.set("u_lightCount", count);
  program.set("u_lightPosition", std::span<const glm::vec4>(positions));
  program.set("u_lightAmbient", std::span<const glm::vec4>(ambient));
  program.set("u_lightDiffuse", std::span<const glm::vec4>(diffuse));
  program.set("u_lightSpecular", std::span<const glm::vec4>(specular));
}

}  // namespace velmara::scene
