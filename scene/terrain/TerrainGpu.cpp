/*
 * Holds the terrain's GPU copies and uploads only what changed. Patch vertices live in fixed-size
 * slots of one vertex buffer, and slotContent_ records which patch identity each slot holds so
 * that a cached patch is not uploaded again. The index list and the height texture are replaced
 * only when the caller's version number differs from the held one. reserveSlots() must run before
 * upload() in each frame, because growing the buffer forgets every slot.
 */
#include "scene/terrain/TerrainGpu.h"

#include <algorithm>
#include <cstddef>

namespace velmara::scene {

void TerrainGpu::reserveSlots(std::size_t slots, std::size_t verticesPerSlot) {
  // The buffer is kept when it already has enough slots of the same size; a change of slot size
  // always rebuilds it, even if the count would fit.
  if (slots <= slotContent_.size() && verticesPerSlot == verticesPerSlot_) return;
  verticesPerSlot_ = verticesPerSlot;
  // Grow with room to spare: a moving window asks for a few more slots now and then.
  const std::size_t capacity = std::max(slots + slots / 4, slotContent_.size());
  slotContent_.assign(capacity, 0);
  // The new buffer is a different GL object, so the three vertex attributes are pointed at it
  // again.
  vertices_ = gl::Buffer();
  vertices_.setData(nullptr, capacity * verticesPerSlot * sizeof(Vertex), gl::Buffer::Usage::Dynamic);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  triangles_.setAttribute(state_, attribute::kPosition, vertices_, {3, GL_FLOAT, stride, offsetof(Vertex, position)});
  triangles_.setAttribute(state_, attribute::kNormal, vertices_, {3, GL_FLOAT, stride, offsetof(Vertex, normal)});
  triangles_.setAttribute(state_, attribute::kTexcoord, vertices_, {2, GL_FLOAT, stride, offsetof(Vertex, texcoord)});
  if (!trianglesBound_) {
    triangles_.setIndexBuffer(state_, indices_);
    trianglesBound_ = true;
  }
}

void TerrainGpu::upload(std::size_t slot, std::uint64_t patchId, std::span<const Vertex> vertices) {
  if (slot >= slotContent_.size() || vertices.size() != verticesPerSlot_) return;
  vertices_.setSubData(slot * verticesPerSlot_ * sizeof(Vertex), vertices.data(), vertices.size_bytes());
  slotContent_[slot] = patchId;
}

void TerrainGpu::setTriangles(std::uint64_t version, std::span<const std::uint32_t> indices) {
  if (version == trianglesVersion_) return;
  trianglesVersion_ = version;
  indices_.setData(indices, gl::Buffer::Usage::Stream);
  indexCount_ = indices.size();
  if (!trianglesBound_) {
    triangles_.setIndexBuffer(state_, indices_);
    trianglesBound_ = true;
  }
}

void TerrainGpu::setHeights(std::uint64_t version, int width, int height, std::span<const float> values) {
  if (version == heightsVersion_ || values.size() != static_cast<std::size_t>(width) * height) return;
  heightsVersion_ = version;
  heights_.setValues(state_, width, height, values.data());
}

void TerrainGpu::drawTriangles() {
  if (indexCount_ == 0 || slotContent_.empty()) return;
  triangles_.bind(state_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace velmara::scene
