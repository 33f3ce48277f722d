/*
 * Converts between chart positions and scene points for the marks. A latitude and longitude go to
 * the source's grid; grid x is then negated and scaled into scene x, and grid y is scaled into
 * scene z. Position undoes exactly that. BedHeight and Pick use the renderer, and PointOnPlane
 * meets the view's ray with a level plane.
 */
#include "marks/SourceMarkTerrain.h"

#include "scene/terrain/TerrainRenderer.h"
#include "terrain/DAZHeightData.h"

#include <cmath>

namespace velmara {

glm::vec3 TSourceMarkTerrain::ScenePoint(double lat, double lng) const {
  const TGridPoint grid = source_().LatLonToGrid(lng, lat);
  const glm::vec3 scale = renderer_.scale();
  return {static_cast<float>(-grid.x) * scale.x, 0.0f, static_cast<float>(grid.y) * scale.y};
}

TMarkPosition TSourceMarkTerrain::Position(const glm::vec3& p) const {
  const glm::vec3 scale = renderer_.scale();
  const TLatLon position = source_().GridToLatLon(-p.x / scale.x, p.z / scale.y);
  return {position.lat, position.lon};
}

std::optional<float> TSourceMarkTerrain::BedHeight(const glm::vec3& p) const {
  const glm::vec3 scale = renderer_.scale();
  const double gx = -p.x / scale.x, gy = p.z / scale.y;
  const TWindowBounds bounds = source_().Bounds();
  // Outside the source's loaded window there is no bed, so the result is nothing rather than a
  // renderer height.
  if (gx < bounds.Left || gx > bounds.Right || gy < bounds.Bottom || gy > bounds.Top) return std::nullopt;
  return renderer_.sceneHeightAt(p);
}

std::optional<glm::vec3> TSourceMarkTerrain::Pick(int x, int y) const { return renderer_.rayCastIntersect(rayAt_(x, y)); }

std::optional<glm::vec3> TSourceMarkTerrain::PointOnPlane(int x, int y, float height) const {
  const scene::Ray ray = rayAt_(x, y);
  // A ray nearly parallel to the plane never meets it, and a meeting behind the ray's origin
  // (along <= 0) is no point either.
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  const float along = (height - ray.origin.y) / ray.direction.y;
  if (along <= 0.0f) return std::nullopt;
  return ray.at(along);
}

}  // namespace velmara
