#pragma once
// The marks' terrain over a height source and the terrain renderer that draws it: positions
// through the source's grid and the renderer's scale, the bed from the source's interpolated
// heights inside its loaded window, and picks along the rays a view gives for its pixels.

#include "marks/MarkTerrain.h"
#include "scene/camera/Ray.h"

#include <functional>

namespace velmara {

class TPGSBitmapHDS;
namespace scene {
class TerrainRenderer;
}

class TSourceMarkTerrain : public TMarkTerrain {
public:
  // `source` gives the current height source; `rayAt` the view's ray through a pixel counted from
  // the top-left corner.
  TSourceMarkTerrain(std::function<TPGSBitmapHDS&()> source, const scene::TerrainRenderer& renderer,
                     std::function<scene::Ray(int x, int y)> rayAt)
      : source_(std::move(source)), renderer_(renderer), rayAt_(std::move(rayAt)) {}

  glm::vec3 ScenePoint(double lat, double lng) const override;
  TMarkPosition Position(const glm::vec3& scenePoint) const override;
  std::optional<float> BedHeight(const glm::vec3& scenePoint) const override;
  std::optional<glm::vec3> Pick(int x, int y) const override;
  std::optional<glm::vec3> PointOnPlane(int x, int y, float height) const override;

private:
  std::function<TPGSBitmapHDS&()> source_;
  const scene::TerrainRenderer& renderer_;
  std::function<scene::Ray(int x, int y)> rayAt_;
};

}  // namespace velmara
