#pragma once
// What an object that draws its own geometry (a terrain renderer) gets during the frame: the GL
// state cache, the camera, and the material machinery, so that it can draw its vertex arrays with
// a named material (textures, texture combiner, lighting) like every other object.
//
// Vertex arrays read by the material shader use the locations of scene/render/GpuResources.h:
// position 0 (vec3), normal 1 (vec3), texture coordinates 2 (vec2); object-linear texture
// coordinates are computed from the position.

#include "scene/gl/GlState.h"
#include "scene/render/FrameStats.h"
#include "scene/render/FrameUniforms.h"
#include "scene/render/GpuResources.h"
#include "scene/render/MaterialBinder.h"

#include <string>

namespace velmara::scene {

// A terrain's heights as a texture over its own frame: the material's colours are looked up by
// the height per pixel, and the contour lines are cut from it.
struct SurfaceHeights {
  GLuint texture = 0;              // single-channel float, stored height units
  glm::vec4 mapping{0, 0, 1, 1};   // texture coordinate = (x, y) · zw + xy in the terrain's frame
  float contourInterval = 0.0f;    // stored height units between levels; 0 draws none (and costs nothing)
  float contourLift = 0.1f;        // the levels lie at k × interval + lift
  float waterLevel = 0.0f;         // no contour where the bed or the level lies above this
};

class DrawContext {
public:
  DrawContext(gl::GlState& state, GpuResources& resources, MaterialBinder& binder, const FrameUniforms& frame,
              FrameStats& stats)
      : state_(state), resources_(resources), binder_(binder), frame_(frame), stats_(stats) {}

  gl::GlState& state() { return state_; }
  GpuResources& resources() { return resources_; }
  const ViewTransform& view() const { return frame_.view; }

  // Binds program, textures and state for `material`, with `model` as the object-to-scene
  // matrix. False when the material's shader does not build; error() says why.
  bool useMaterial(const Material& material, const glm::mat4& model);
  // The same, the surface's height per pixel read from `heights`.
  bool useMaterial(const Material& material, const glm::mat4& model, const SurfaceHeights& heights);
  const std::string& error() const { return binder_.error(); }

  // Draws a CPU-side mesh (kept on the card while drawn) with the material in use.
  void drawMesh(const MeshData& mesh);
  // Counts a draw call issued by the caller itself.
  void countDrawCall() { ++stats_.drawCalls; }

private:
  bool useMaterial(const Material& material, const glm::mat4& model, const SurfaceHeights* heights);

  gl::GlState& state_;
  GpuResources& resources_;
  MaterialBinder& binder_;
  const FrameUniforms& frame_;
  FrameStats& stats_;
};

}  // namespace velmara::scene
