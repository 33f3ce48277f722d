#pragma once
// The chart's terrain as the marks see it: positions through the height source's grid, the bed
// from the source's interpolated heights inside the loaded window, and picks through the 3D
// view's camera and the terrain renderer.

#include "marks/MarkTerrain.h"

namespace velmara {

class TChartTerrain;
class TMainScene;
class TSceneView;

class TChartMarkTerrain : public TMarkTerrain {
public:
  TChartMarkTerrain(TChartTerrain& terrain, TMainScene& scene, TSceneView& view) : terrain_(terrain), scene_(scene), view_(view) {}

  glm::vec3 ScenePoint(double lat, double lng) const override;
  TMarkPosition Position(const glm::vec3& scenePoint) const override;
  std::optional<float> BedHeight(const glm::vec3& scenePoint) const override;
  std::optional<glm::vec3> Pick(int x, int y) const override;
  std::optional<glm::vec3> PointOnPlane(int x, int y, float height) const override;

private:
  TChartTerrain& terrain_;
  TMainScene& scene_;
  TSceneView& view_;
};

}  // namespace velmara
