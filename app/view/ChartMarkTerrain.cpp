/*
 * Converts between chart positions and scene points for the marks, and finds what lies under a
 * view pixel. Scene X is the negated grid x times the terrain renderer's x scale, and scene Z is
 * grid y times its y scale. Pick and PointOnPlane both turn a pixel into a ray through the
 * viewer's camera.
 */
#include "app/view/ChartMarkTerrain.h"

#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/view/SceneView.h"

namespace velmara {
namespace {

// A view pixel from the top-left corner as the viewer counts it: device pixels from the bottom.
glm::vec2 WindowPoint(const TSceneView& view, int x, int y) {
  const double ratio = view.devicePixelRatioF();
  // The y axis is flipped and both axes are scaled: with a view height of 600, a ratio of 2 and a
  // pixel at (10, 100), the result is (20, 1000).
  return {static_cast<float>(x * ratio), static_cast<float>((view.height() - y) * ratio)};
}

}  // namespace

glm::vec3 TChartMarkTerrain::ScenePoint(double lat, double lng) const {
  // LatLonToGrid takes the longitude first.
  const TGridPoint grid = terrain_.Source().LatLonToGrid(lng, lat);
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  // Points are placed at height 0; BedHeight supplies the bed.
  return {static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y};
}

TMarkPosition TChartMarkTerrain::Position(const glm::vec3& p) const {
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  // This inverts ScenePoint: the X sign and the scale are undone before the grid lookup.
  const TLatLon position = terrain_.Source().GridToLatLon(-p.x / scale.x, p.z / scale.y);
  return {position.lat, position.lon};
}

std::optional<float> TChartMarkTerrain::BedHeight(const glm::vec3& p) const {
  const glm::vec3 scale = scene_.TerrainRenderer1->scale();
  const double gx = -p.x / scale.x, gy = p.z / scale.y;
  const TWindowBounds bounds = terrain_.Source().Bounds();
  // Outside the loaded window there is no height; points exactly on an edge still count.
  if (gx < bounds.Left || gx > bounds.Right || gy < bounds.Bottom || gy > bounds.Top) return std::nullopt;
  return scene_.TerrainRenderer1->sceneHeightAt(p);
}

std::optional<glm::vec3> TChartMarkTerrain::Pick(int x, int y) const {
  return scene_.TerrainRenderer1->rayCastIntersect(view_.Viewer().rayFromScreen(WindowPoint(view_, x, y)));
}

std::optional<glm::vec3> TChartMarkTerrain::PointOnPlane(int x, int y, float height) const {
  const scene::Ray ray = view_.Viewer().rayFromScreen(WindowPoint(view_, x, y));
  // A ray that runs almost level never meets the horizontal plane.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float along = (height - ray.origin.y) / ray.direction.y;
  // A crossing at or behind the ray's origin is refused.
  if (along <= 0.0f) return std::nullopt;
  return ray.at(along);
}

}  // namespace velmara
