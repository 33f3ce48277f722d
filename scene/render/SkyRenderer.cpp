/*
 * Draws the sky as horizontal colour bands chosen by each pixel's view-ray elevation. A
 * full-screen triangle at the far plane is drawn after the opaque scene. The fragment shader
 * unprojects each pixel into a world ray and looks up its band. Before drawing, the CPU side skips
 * the pass when the view cannot reach the lowest band.
 */
#include "scene/render/SkyRenderer.h"

#include "scene/objects/SkyDome.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmara::scene {
namespace {

// Vertex IDs 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which become clip positions (-1,-1),
// (3,-1) and (-1,3). That triangle covers the whole screen. Depth 1 puts it on the far plane,
// which is why draw uses LEQUAL.
const char* kVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  // One triangle covering the screen, on the far plane: drawn after the opaque scene, it fills
  // only what nothing nearer covers.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_ndc = corner * 2.0 - 1.0;
  gl_Position = vec4(v_ndc, 1.0, 1.0);
}
)";

// Each pixel's ray runs from its unprojected near point to its far point, and its elevation is
// asin of the ray's y in degrees. The first band in list order that contains the elevation wins,
// and pixels outside every band are discarded. Start and stop may come in either order. For
// example, a band from 0 to 30 at elevation 15 mixes halfway, f = 0.5.
const char* kFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverseViewProjection;
uniform int u_bandCount;
uniform vec4 u_bandAngles[8];
uniform vec4 u_bandStart[8];
uniform vec4 u_bandStop[8];
out vec4 fragColour;
void main() {
  vec4 near = u_inverseViewProjection * vec4(v_ndc, -1.0, 1.0);
  vec4 far = u_inverseViewProjection * vec4(v_ndc, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  float elevation = degrees(asin(clamp(ray.y, -1.0, 1.0)));
  for (int i = 0; i < u_bandCount; ++i) {
    float start = u_bandAngles[i].x;
    float stop = u_bandAngles[i].y;
    if (elevation >= min(start, stop) && elevation <= max(start, stop)) {
      float f = stop != start ? (elevation - start) / (stop - start) : 0.0;
      fragColour = mix(u_bandStart[i], u_bandStop[i], f);
      return;
    }
  }
  discard;
}
)";

// The highest elevation (degrees) of any view ray: along the view's border, or straight up when
// the zenith lies inside the view.
float highestElevation(const ViewTransform& view) {
  // The point one unit above the eye is projected to the window. If it lies in front of the camera
  // (clip.w > 0) and inside the viewport, some ray points straight up.
  const glm::vec3 zenith = view.project(view.eye() + glm::vec3(0.0f, 1.0f, 0.0f));
  const auto width = static_cast<float>(view.viewport().width), height = static_cast<float>(view.viewport().height);
  const glm::vec4 clip = view.viewProjection() * glm::vec4(view.eye() + glm::vec3(0.0f, 1.0f, 0.0f), 1.0f);
  if (clip.w > 0.0f && zenith.x >= 0.0f && zenith.x <= width && zenith.y >= 0.0f && zenith.y <= height) return 90.0f;
  // Otherwise 33 evenly spaced points are sampled on each of the four borders, 132 rays in all,
  // and the highest elevation among them is kept.
  constexpr int kSteps = 32;
  float highest = -90.0f;
  for (int k = 0; k <= kSteps; ++k) {
    const float f = static_cast<float>(k) / kSteps;
    for (const glm::vec2& window : {glm::vec2(f * width, 0.0f), glm::vec2(f * width, height), glm::vec2(0.0f, f * height), glm::vec2(width, f * height)}) {
      const glm::vec3 direction = glm::normalize(view.ray(window).direction);
      highest = std::max(highest, glm::degrees(std::asin(std::clamp(direction.y, -1.0f, 1.0f))));
    }
  }
  return highest;
}

}  // namespace

// The program is built once. On failure program_ stays empty and the error is kept for errors(),
// and draw then returns at once.
SkyRenderer::SkyRenderer(gl::GlState& state) : state_(state) {
  auto program = gl::ShaderProgram::build(kVertex, kFragment, "the sky renderer");
  if (program) {
    program_.emplace(std::move(program).value());
  } else {
    error_ = program.error();
  }
}

void SkyRenderer::draw(std::span<const SkyBand> bands, const FrameUniforms& frame, FrameStats& stats) {
  if (bands.empty() || !program_) return;
  // Bands beyond SkyDome::kMaxBands are ignored. The shader's uniform arrays hold 8 entries.
  const std::size_t count = std::min(bands.size(), SkyDome::kMaxBands);
  // A view that looks down too steeply to see any band (the chart seen from above) draws nothing:
  // even fully hidden, a full-screen pass costs a software renderer its depth tests. The border
  // is sampled, so a degree of room keeps a band that grazes it.
  float lowestBand = 90.0f;
  for (std::size_t i = 0; i < count; ++i) lowestBand = std::min({lowestBand, bands[i].startAngle, bands[i].stopAngle});
  // Example: if the highest ray is at -40 degrees and the lowest band edge is -10, then -39 < -10
  // and the pass is skipped.
  if (highestElevation(frame.view) + 1.0f < lowestBand) return;
  std::vector<glm::vec4> angles, starts, stops;
  for (std::size_t i = 0; i < count; ++i) {
    // Only x and y of each vec4 carry the start and stop angles.
    angles.emplace_back(bands[i].startAngle, bands[i].stopAngle, 0.0f, 0.0f);
    starts.push_back(bands[i].startColour);
    stops.push_back(bands[i].stopColour);
  }
  program_->use(state_);
  program_->set("u_inverseViewProjection", glm::inverse(frame.view.viewProjection()));
  program_->set("u_bandCount", static_cast<int>(count));
  program_->set("u_bandAngles", std::span<const glm::vec4>(angles));
  program_->set("u_bandStart", std::span<const glm::vec4>(starts));
  program_->set("u_bandStop", std::span<const glm::vec4>(stops));
  // Band alpha blends over what is already drawn. The depth test stays on so nearer opaque pixels
  // are kept, and depth writes are off so the far-plane triangle records nothing.
  state_.setBlend({true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
  state_.setDepthTest(true);
  state_.setDepthWrite(false);
  state_.setCullFace(GL_NONE);
  state_.setPolygonMode(GL_FILL);
  empty_.bind(state_);
  // LEQUAL lets the triangle at depth 1.0 pass where the cleared depth is also 1.0. The depth
  // function is set directly and put back to LESS afterwards.
  glDepthFunc(GL_LEQUAL);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
}

}  // namespace velmara::scene
