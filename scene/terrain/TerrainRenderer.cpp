/*
 * Turns a height-data source into drawn terrain each frame. submit() runs prepare(), which fetches
 * the tiles of the window about the eye, links them as neighbouring patches, orders them by
 * distance and then tessellates anew, carries the last mesh over, or keeps it. It then queues
 * draw(), which reads what prepare() left behind and brings the GPU copies of vertices, indices
 * and heights up to date before drawing. Version counters let the GPU side skip uploads that would
 * repeat what it holds. Ray casts and height queries read the source's interpolated heights in the
 * terrain frame, not the tessellated mesh.
 */
#include "scene/terrain/TerrainRenderer.h"

#include "scene/camera/ViewTransform.h"
#include "scene/material/MaterialLibrary.h"
#include "scene/pick/PickQuery.h"
#include "scene/render/DrawContext.h"
#include "scene/render/FrameBuilder.h"
#include "scene/terrain/TerrainGpu.h"
#include "scene/terrain/TerrainRayCast.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace velmara::scene {
namespace {

// The stored height value v is drawn at v / 128 of the object's vertical scale.
constexpr float kHeightUnitsPerScaleUnit = 128.0f;
// The limit of a renderer's refinement radius with view range 2.
constexpr float kViewRange2Radius = 400.0f;
// Without a bounds callback: the square of this many cells about the eye.
constexpr int kDefaultWindow = 1024;
// A guard against bounds that would have the renderer fetch the whole plane.
constexpr int kMostTilesPerSide = 128;
// Eye movement (scene units) and turn (cosine of 0.5°) below which the mesh is kept.
constexpr float kEyeMoveToRetessellate = 0.5f;
constexpr float kTurnToRetessellate = 0.99996192f;

// Rounds towards minus infinity for positive b: floorDiv(-3, 4) is -((3 + 3) / 4) = -1, where
// plain division would give 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// ceilDiv(5, 4) = -floorDiv(-5, 4) = 2; ceilDiv(-3, 4) = -floorDiv(3, 4) = 0.
int ceilDiv(int a, int b) { return -floorDiv(-a, b); }

}  // namespace

TerrainRenderer::TerrainRenderer(std::string name) : SceneObject(std::move(name)) {
  fallbackMaterial_.diffuse = Colour(0.6f, 0.6f, 0.6f, 1.0f);
}

TerrainRenderer::~TerrainRenderer() = default;

void TerrainRenderer::setHeightDataSource(THeightDataSource* source) {
  source_ = source;
  markAllDirty();
}

void TerrainRenderer::markAllDirty() {
  tiles_.clear();
  last_.valid = false;
}

glm::mat4 TerrainRenderer::terrainMatrix() const {
  // Only z is scaled, so a stored height v lands at v / 128 of the object's vertical scale, while
  // x and y keep one unit per cell.
  return glm::scale(absoluteMatrix(), glm::vec3(1.0f, 1.0f, 1.0f / kHeightUnitsPerScaleUnit));
}

glm::vec3 TerrainRenderer::gridToScene(const glm::vec3& grid) const { return glm::vec3(terrainMatrix() * glm::vec4(grid, 1.0f)); }

glm::vec3 TerrainRenderer::sceneToGrid(const glm::vec3& scene) const {
  return glm::vec3(glm::inverse(terrainMatrix()) * glm::vec4(scene, 1.0f));
}

TerrainBounds TerrainRenderer::currentBounds(const glm::vec3& eye) const {
  TerrainBounds b;
  // The default window is 1024 cells wide, inclusive: an eye at x = 10.7 gives left = 10 - 512 =
  // -502 and right = 521.
  b.left = static_cast<int>(std::floor(eye.x)) - kDefaultWindow / 2;
  b.right = b.left + kDefaultWindow - 1;
  b.bottom = static_cast<int>(std::floor(eye.y)) - kDefaultWindow / 2;
  b.top = b.bottom + kDefaultWindow - 1;
  if (onGetTerrainBounds) onGetTerrainBounds(b.left, b.top, b.bottom, b.right);
  return b;
}

void TerrainRenderer::submit(FrameBuilder& frame, const glm::mat4& absolute) const {
  if (!source_) return;
  const glm::mat4 matrix = glm::scale(absolute, glm::vec3(1.0f, 1.0f, 1.0f / kHeightUnitsPerScaleUnit));
  prepare(frame.view(), matrix);
  if (info_.triangles == 0) return;
  // The draw closure captures this object and the matrix, so it relies on the frame state that
  // prepare() has just filled in.
  frame.addCustom({[this, matrix](DrawContext& context) { draw(context, matrix); }});
}

void TerrainRenderer::prepare(const ViewTransform& view, const glm::mat4& matrix) const {
  // The frame number stamps each fetched tile, so that trim() can drop those not used recently.
  ++frameNumber_;
  const int size = std::max(settings_.tileSize, 2);
  tiles_.useSource(source_, source_->DirtyGeneration(), size);
  // The eye is taken into the terrain frame, where bounds, tile indexes and the tessellator work.
  const glm::vec3 eye(glm::inverse(matrix) * glm::vec4(view.eye(), 1.0f));
  bounds_ = currentBounds(eye);

  // Whole tiles inside the bounds, no more than a guard's worth about the eye.
  int txFirst = ceilDiv(bounds_.left, size), txLast = floorDiv(bounds_.right - size, size);
  int tyFirst = ceilDiv(bounds_.bottom, size), tyLast = floorDiv(bounds_.top - size, size);
  const int eyeTx = floorDiv(static_cast<int>(std::floor(eye.x)), size);
  const int eyeTy = floorDiv(static_cast<int>(std::floor(eye.y)), size);
  txFirst = std::max(txFirst, eyeTx - kMostTilesPerSide / 2);
  txLast = std::min(txLast, eyeTx + kMostTilesPerSide / 2);
  tyFirst = std::max(tyFirst, eyeTy - kMostTilesPerSide / 2);
  tyLast = std::min(tyLast, eyeTy + kMostTilesPerSide / 2);
  // The sample rectangle runs from the first tile's start to the far edge of the last tile, both
  // inclusive, because neighbouring tiles share their edge samples.
  drawnRect_ = SampleRect{txFirst * size, tyFirst * size, (txLast + 1) * size, (tyLast + 1) * size};

  // Each column's length is the scene length of one unit along that axis; the z column already
  // includes the 1/128 height scale.
  const glm::vec3 metric(glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])), glm::length(glm::vec3(matrix[2])));
  const float half = 0.5f * static_cast<float>(size);
  const float refineRadius =
      settings_.camRes == 2 ? kViewRange2Radius : settings_.qualityDistance + half * std::sqrt(2.0f) * std::max(metric.x, metric.y);

  roamPatches_.clear();
  roamSlots_.clear();
  roamIds_.clear();
  patchSetHash_ = 0;
  std::vector<float> distances;
  std::size_t visiblePatches = 0;
  const int columns = std::max(txLast - txFirst + 1, 0);
  const int rows = std::max(tyLast - tyFirst + 1, 0);
  gridIndex_.assign(static_cast<std::size_t>(columns) * rows, -1);
  for (int ty = tyFirst; ty <= tyLast; ++ty) {
    for (int tx = txFirst; tx <= txLast; ++tx) {
      const TerrainTiles::Entry& entry = tiles_.fetch(*source_, tx, ty, frameNumber_);
      if (!entry.patch) continue;
      const TerrainPatch& patch = *entry.patch;
      const glm::vec3 centre(matrix * glm::vec4(static_cast<float>(patch.x0()) + half, static_cast<float>(patch.y0()) + half,
                                                0.5f * (patch.minHeight() + patch.maxHeight()), 1.0f));
      // Half the diagonal of the patch's bounding box in scene units is the radius of a sphere
      // enclosing it, which is used for the visibility test.
      const float radius =
          0.5f * glm::length(glm::vec3(2.0f * half * metric.x, 2.0f * half * metric.y, (patch.maxHeight() - patch.minHeight()) * metric.z));
      // Patches out of view stay in the mesh (coarse, undrawn), so that turning the view carries
      // the mesh over instead of making it anew.
      const bool visible = view.sphereVisible(centre, radius);
      const float distance = glm::length(centre - view.eye());
      // gridIndex_ maps a tile position in the window to its index in roamPatches_; tiles without
      // data keep -1.
      gridIndex_[static_cast<std::size_t>(ty - tyFirst) * columns + (tx - txFirst)] = static_cast<int>(roamPatches_.size());
      RoamPatch roam;
      roam.patch = &patch;
      roam.visible = visible;
      // Only visible patches within the radius are refined by error; the others stay at their root
      // triangles unless a neighbour forces halving.
      roam.refine = visible && distance <= refineRadius;
      visiblePatches += visible ? 1 : 0;
      // The vertex base is the slot times (size + 1)², matching the slot size that draw() reserves
      // on the GPU.
      roam.vertexBase = static_cast<std::uint32_t>(entry.slot * static_cast<std::size_t>((size + 1) * (size + 1)));
      roamPatches_.push_back(roam);
      roamSlots_.push_back(entry.slot);
      roamIds_.push_back(entry.id);
      distances.push_back(distance);
      // The hash folds the identities in visiting order, so a different set or order of tiles
      // makes it differ from last_.patchSet and stops the mesh from being carried over.
      patchSetHash_ = patchSetHash_ * 1000003u + entry.id;
    }
  }
  // A neighbour outside the window or without data gives -1, which the tessellator reads as no
  // neighbour.
  auto at = [&](int tx, int ty) {
    if (tx < txFirst || tx > txLast || ty < tyFirst || ty > tyLast) return -1;
    return gridIndex_[static_cast<std::size_t>(ty - tyFirst) * columns + (tx - txFirst)];
  };
  for (RoamPatch& roam : roamPatches_) {
    const int tx = floorDiv(roam.patch->x0(), size), ty = floorDiv(roam.patch->y0(), size);
    roam.west = at(tx - 1, ty);
    roam.east = at(tx + 1, ty);
    roam.south = at(tx, ty - 1);
    roam.north = at(tx, ty + 1);
  }
  order_.resize(roamPatches_.size());
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  // The tessellator spends its budget in this order, so nearest patches come first; distances is
  // indexed by patch, like order_.
  std::sort(order_.begin(), order_.end(), [&](int a, int b) { return distances[a] < distances[b]; });
  // Trimming happens only after this frame's tiles are fetched and stamped, so none of them is
  // dropped; a negative pool size counts as 0.
  tiles_.trim(static_cast<std::size_t>(std::max(source_->MaxPoolSize, 0)), frameNumber_);
  const SampleRect& held = heightsRect_;
  // The height window is rebuilt when the tile cache changed or the drawn rectangle moved.
  if (heightsTiles_ != tiles_.version() || held.left != drawnRect_.left || held.bottom != drawnRect_.bottom ||
      held.right != drawnRect_.right || held.top != drawnRect_.top)
    buildHeights();

  info_.patches = visiblePatches;
  info_.tessellated = false;
  info_.carried = false;
  if (needsTessellation(view)) tessellate(view, metric, eye);
  // With no patches, the count is 0 whatever the tessellator still holds from before.
  info_.triangles = roamPatches_.empty() ? 0 : tessellator_.triangleCount();
}

bool TerrainRenderer::carriesOver(const ViewTransform& view) const {
  // These are the checks of needsTessellation() without the eye and turn limits, plus
  // frameCoherent. A mesh made anew only because the eye moved or turned may therefore be carried
  // over instead.
  return last_.valid && settings_.frameCoherent && last_.settings == settings_ && last_.structure == structureVersion_ &&
         last_.patchSet == patchSetHash_ && last_.patchCount == roamPatches_.size() && last_.projection == view.projection();
}

bool TerrainRenderer::needsTessellation(const ViewTransform& view) const {
  if (!last_.valid || last_.settings != settings_ || last_.structure != structureVersion_ || last_.patchSet != patchSetHash_ ||
      last_.patchCount != roamPatches_.size() || last_.projection != view.projection())
    return true;
  // When nothing else changed, the old mesh is kept while the eye stays within 0.5 scene units and
  // turns less than 0.5°.
  if (glm::length(view.eye() - last_.eye) > kEyeMoveToRetessellate) return true;
  return glm::dot(view.forward(), last_.forward) < kTurnToRetessellate;
}

void TerrainRenderer::tessellate(const ViewTransform& view, const glm::vec3& metric, const glm::vec3& eye) const {
  const auto started = std::chrono::steady_clock::now();
  // projection[1][1] is the cotangent of half the vertical field of view. Times half the viewport
  // height, it gives pixels per scene unit at distance 1: for a 90° view and 800 pixels, 1 × 800 ×
  // 0.5 = 400.
  const float focalPixels = view.projection()[1][1] * static_cast<float>(view.viewport().height) * 0.5f;
  // lodPrecision is taken in hundredths of a pixel and scaled by errorScale_: 100 with scale 1
  // allows 1 pixel, giving a split factor of 400 / 1 = 400.
  const float allowedPixels = static_cast<float>(std::max(settings_.lodPrecision, 1)) / 100.0f * errorScale_;
  RoamSettings roam;
  roam.eye = eye;
  roam.metric = metric;
  roam.splitFactor = focalPixels / allowedPixels;
  roam.maxTriangles = settings_.maxTriangles;
  // update() runs only when carrying over is allowed; if it declines, the full tessellation below
  // runs instead.
  info_.carried = carriesOver(view) && tessellator_.update(roamPatches_, roam);
  if (!info_.carried) tessellator_.tessellate(roamPatches_, order_, roam);
  // Keep the budget a limit that is seldom met: coarser after a frame that ran into it, back
  // towards the asked-for precision when well below it.
  if (tessellator_.budgetReached()) {
    // For example, the scale goes 1, 1.25, 1.5625 over frames that hit the budget, up to 256, and
    // falls by a factor of 1.1, down to 1, while fewer than half the budget's triangles are used.
    errorScale_ = std::min(errorScale_ * 1.25f, 256.0f);
  } else if (errorScale_ > 1.0f && tessellator_.triangleCount() * 2 < settings_.maxTriangles) {
    errorScale_ = std::max(errorScale_ / 1.1f, 1.0f);
  }
  // A new mesh version makes TerrainGpu::setTriangles upload the index list at the next draw.
  ++meshVersion_;
  info_.tessellated = true;
  info_.tessellationMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  last_ = LastView{view.eye(), view.forward(), view.projection(), patchSetHash_, roamPatches_.size(), structureVersion_, settings_, true};
}

void TerrainRenderer::buildHeights() const {
  heightsRect_ = drawnRect_;
  heightsTiles_ = tiles_.version();
  ++heightsVersion_;
  const int size = tiles_.tileSize();
  const int width = drawnRect_.right - drawnRect_.left + 1, height = drawnRect_.top - drawnRect_.bottom + 1;
  // An empty rectangle (no tiles) gives a width or height of at most 1, and no height data is
  // kept.
  if (width <= 1 || height <= 1) {
    heights_.clear();
    return;
  }
  // Cells of tiles without data keep height 0.
  heights_.assign(static_cast<std::size_t>(width) * height, 0.0f);
  for (int ty = drawnRect_.bottom / size; ty * size < drawnRect_.top; ++ty) {
    for (int tx = drawnRect_.left / size; tx * size < drawnRect_.right; ++tx) {
      const TerrainTiles::Entry& entry = tiles_.fetch(*source_, tx, ty, frameNumber_);
      if (!entry.patch) continue;
      const TerrainPatch& patch = *entry.patch;
      const std::vector<float>& samples = patch.heights();
      for (int j = 0; j <= size; ++j) {
        // The row pointer is offset by the patch's origin relative to the window. Neighbouring
        // tiles both write their shared edge row and column.
        float* row = heights_.data() + static_cast<std::size_t>(patch.y0() + j - drawnRect_.bottom) * width + (patch.x0() - drawnRect_.left);
        std::copy_n(samples.data() + static_cast<std::size_t>(j) * (size + 1), size + 1, row);
      }
    }
  }
}

void TerrainRenderer::forEachTriangle(const std::function<void(const glm::vec3&, const glm::vec3&, const glm::vec3&)>& visit) const {
  if (roamPatches_.empty()) return;
  tessellator_.forEachTriangle([&](int p, const BinTriangle& t) {
    const TerrainPatch& patch = *roamPatches_[p].patch;
    auto corner = [&](PatchPoint q) {
      return glm::vec3(static_cast<float>(patch.x0() + q.i), static_cast<float>(patch.y0() + q.j), patch.height(q));
    };
    visit(corner(t.apex), corner(t.right), corner(t.left));
  });
}

std::vector<Vertex> TerrainRenderer::patchVertices(const TerrainPatch& patch) const {
  const int size = patch.size();
  // Texture coordinates repeat every tilesPerTexture tiles: size 64 with 4 tiles per texture gives
  // 1 / 256 per cell.
  const float texture = 1.0f / static_cast<float>(std::max(settings_.tilesPerTexture, 1) * size);
  std::vector<Vertex> vertices(static_cast<std::size_t>(size + 1) * (size + 1));
  auto sample = [&](int i, int j) {
    if (i >= 0 && i <= size && j >= 0 && j <= size) return patch.height({i, j});
    // Beyond the patch edge, the source's interpolated height supplies the neighbour sample, so
    // normals at a border use the terrain on both sides.
    return source_->InterpolatedHeight(static_cast<float>(patch.x0() + i), static_cast<float>(patch.y0() + j));
  };
  for (int j = 0; j <= size; ++j) {
    for (int i = 0; i <= size; ++i) {
      const float x = static_cast<float>(patch.x0() + i), y = static_cast<float>(patch.y0() + j);
      Vertex& v = vertices[static_cast<std::size_t>(j) * (size + 1) + i];
      v.position = glm::vec3(x, y, patch.height({i, j}));
      // The surface v(x, y) in the terrain's frame; the object's scale is applied by the shader.
      v.normal = glm::normalize(glm::vec3(-0.5f * (sample(i + 1, j) - sample(i - 1, j)), -0.5f * (sample(i, j + 1) - sample(i, j - 1)),
                                          1.0f));
      v.texcoord = glm::vec2(x * texture, -y * texture);
    }
  }
  return vertices;
}

void TerrainRenderer::draw(DrawContext& context, const glm::mat4& matrix) const {
  TerrainGpu& gpu = context.resources().customState<TerrainGpu>(gpuKey_.value());
  const int size = tiles_.tileSize();
  // Slots are reserved before uploading, because growing the buffer empties every slot and holds()
  // then makes the loop below upload the patches again.
  gpu.reserveSlots(tiles_.slotsNeeded(), static_cast<std::size_t>(size + 1) * (size + 1));
  for (std::size_t k = 0; k < roamPatches_.size(); ++k) {
    // Only visible patches are uploaded, since the index list holds triangles of visible patches
    // only.
    if (roamPatches_[k].visible && !gpu.holds(roamSlots_[k], roamIds_[k])) gpu.upload(roamSlots_[k], roamIds_[k], patchVertices(*roamPatches_[k].patch));
  }
  gpu.setTriangles(meshVersion_, tessellator_.indices());

  const int width = heightsRect_.right - heightsRect_.left + 1, height = heightsRect_.top - heightsRect_.bottom + 1;
  gpu.setHeights(heightsVersion_, width, height, heights_);

  SurfaceHeights surface;
  surface.texture = gpu.heightsTexture();
  // Sample (x, y) sits at the middle of its texel.
  surface.mapping = glm::vec4((0.5f - static_cast<float>(heightsRect_.left)) / static_cast<float>(width),
                              (0.5f - static_cast<float>(heightsRect_.bottom)) / static_cast<float>(height),
                              1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
  surface.waterLevel = settings_.waterLevel;
  // No level under the water between the lowest and highest drawn height: the lines are left out
  // of the drawing altogether.
  const float interval = static_cast<float>(std::max(settings_.contourInterval, 0));
  if (interval > 0.0f) {
    float lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();
    for (const RoamPatch& roam : roamPatches_) {
      lowest = std::min(lowest, roam.patch->minHeight());
      highest = std::max(highest, roam.patch->maxHeight());
    }
    // Levels lie at contourLift + k × interval; this finds the lowest one at or above the lowest
    // height. With lowest 37, lift 0 and interval 10, it is 40, and contours are enabled only if
    // 40 is at most both the highest height and the water level.
    const float firstLevel = std::ceil((lowest - surface.contourLift) / interval) * interval + surface.contourLift;
    if (firstLevel <= std::min(highest, surface.waterLevel)) surface.contourInterval = interval;
  }
  const Material* material = library_ ? library_->find(materialName_) : nullptr;
  // When the material cannot be used, nothing is drawn and no draw call is counted.
  if (!context.useMaterial(material ? *material : fallbackMaterial_, matrix, surface)) return;
  gpu.drawTriangles();
  context.countDrawCall();
}

std::optional<float> TerrainRenderer::castLocal(const glm::vec3& origin, const glm::vec3& direction, const glm::mat4& matrix) const {
  if (!source_) return std::nullopt;
  const glm::mat4 inverse = glm::inverse(matrix);
  const glm::vec3 o(inverse * glm::vec4(origin, 1.0f));
  // The direction goes through with w = 0, so translation is left out. Because the map is affine,
  // the ray parameter found in the terrain frame is also the parameter along the scene ray.
  const glm::vec3 d(inverse * glm::vec4(direction, 0.0f));
  SampleRect rect = drawnRect_;
  // Before anything has been drawn, the drawn rectangle is empty, so the window about the ray's
  // origin is used instead.
  if (rect.right <= rect.left) {
    const TerrainBounds b = currentBounds(o);
    rect = SampleRect{b.left, b.bottom, b.right, b.top};
  }
  return castRayOnHeightField(o, d, rect, [&](int x, int y) {
    return source_->InterpolatedHeight(static_cast<float>(x), static_cast<float>(y));
  });
}

std::optional<glm::vec3> TerrainRenderer::rayCastIntersect(const Ray& ray) const {
  const glm::vec3 direction = glm::normalize(ray.direction);
  const std::optional<float> t = castLocal(ray.origin, direction, terrainMatrix());
  if (!t) return std::nullopt;
  // The parameter applies to the normalised scene direction, since castLocal was given that same
  // vector.
  return ray.origin + direction * *t;
}

std::optional<float> TerrainRenderer::hitDistance(const PickQuery& query, const glm::mat4& absolute) const {
  return castLocal(query.ray.origin, glm::normalize(query.ray.direction),
                   glm::scale(absolute, glm::vec3(1.0f, 1.0f, 1.0f / kHeightUnitsPerScaleUnit)));
}

std::optional<float> TerrainRenderer::sceneHeightAt(const glm::vec3& scenePoint) const {
  if (!source_) return std::nullopt;
  const glm::mat4 matrix = terrainMatrix();
  const glm::vec3 grid(glm::inverse(matrix) * glm::vec4(scenePoint, 1.0f));
  const float v = source_->InterpolatedHeight(grid.x, grid.y);
  // Under the placement described for this object, a stored height maps to the scene's y axis, so
  // y of the transformed surface point is returned.
  return (matrix * glm::vec4(grid.x, grid.y, v, 1.0f)).y;
}

}  // namespace velmara::scene
