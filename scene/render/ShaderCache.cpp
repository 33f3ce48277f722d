/*
 * Builds and caches one material shader program per distinct key. A build failure is cached too,
 * as an entry holding an error and no program.
 */
#include "scene/render/ShaderCache.h"

#include "scene/render/MaterialBinder.h"

namespace velmara::scene {

ShaderCache::Entry& ShaderCache::get(const MaterialShaderKey& key) {
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  // The entry is inserted before the build. A key that fails is therefore found on later calls and
  // is not rebuilt.
  Entry& entry = entries_[key];
  const MaterialShaderSource source = materialShaderSource(key);
  // The label names the combiner text, so a build error shows the GLSL that caused it.
  const std::string label = key.combiner.empty() ? "the material shader" : "the material shader with combiner\n" + key.combiner;
  auto program = gl::ShaderProgram::build(source.vertex, source.fragment, label);
  if (!program) {
    entry.error = program.error();
    return entry;
  }
  entry.program.emplace(std::move(program).value());
  // Samplers read fixed units; each unit's texture is bound there.
  glUseProgram(entry.program->id());
  for (int unit = 0; unit < 4; ++unit) entry.program->set("u_texture" + std::to_string(unit), unit);
  if (key.heightMap) entry.program->set("u_heightMap", MaterialBinder::kHeightMapUnit);
  glUseProgram(0);
  return entry;
}

}  // namespace velmara::scene
