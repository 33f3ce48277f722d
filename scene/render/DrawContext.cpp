/*
 * The public useMaterial overloads all lead to one private version, where a null heights pointer
 * means no height map. That version binds the resolved material through MaterialBinder, adds the
 * height-map texture and its uniforms when heights are given, then sets the per-instance model and
 * colour uniforms. drawMesh draws with whatever program is bound at that point.
 */
#include "scene/render/DrawContext.h"

#include "scene/render/FrameBuilder.h"

namespace velmara::scene {

bool DrawContext::useMaterial(const Material& material, const glm::mat4& model) { return useMaterial(material, model, nullptr); }

bool DrawContext::useMaterial(const Material& material, const glm::mat4& model, const SurfaceHeights& heights) {
  return useMaterial(material, model, &heights);
}

bool DrawContext::useMaterial(const Material& material, const glm::mat4& model, const SurfaceHeights* heights) {
  // Contours are asked for only when heights are given and the interval is positive, so an
  // interval of 0 picks the plain height-map shader.
  const gl::ShaderProgram* program = binder_.bind(resolveMaterial(material), false, false, frame_, heights != nullptr,
                                                  heights && heights->contourInterval > 0.0f);
  if (!program) {
    ++stats_.failedDraws;
    return false;
  }
  if (heights) {
    state_.bindTexture(MaterialBinder::kHeightMapUnit, GL_TEXTURE_2D, heights->texture);
    state_.bindSampler(MaterialBinder::kHeightMapUnit,
                       resources_.sampler(TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Clamp).id());
    program->set("u_heightMapping", heights->mapping);
    program->set("u_contourInterval", heights->contourInterval);
    program->set("u_contourLift", heights->contourLift);
    program->set("u_waterLevel", heights->waterLevel);
  }
  // The binder sets depth writes but not the depth test, so the test is switched on here for each
  // material.
  state_.setDepthTest(true);
  const InstanceData instance = FrameBuilder::instanceFor(material, model);
  program->set("i_model", instance.model);
  program->set("i_diffuse", instance.diffuse);
  program->set("i_ambient", instance.ambient);
  program->set("i_emission", instance.emission);
  program->set("i_specular", instance.specular);
  program->set("i_flags", instance.flags);
  return true;
}

void DrawContext::drawMesh(const MeshData& mesh) {
  // An empty mesh is skipped before GpuResources is asked for it and does not count as a draw
  // call.
  if (mesh.empty()) return;
  GpuMesh& gpu = resources_.mesh(mesh);
  gpu.vertexArray.bind(state_);
  glDrawElements(gpu.primitive, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

}  // namespace velmara::scene
