#pragma once
// What the mark manager and the mark editing ask of the chart's terrain, in scene coordinates:
// the scene point of a position and back, the bed under a scene point, and the terrain point or the
// point on a level under a pixel of the view. The chart gives one over its height source, terrain renderer and viewer;
// tests give one over a bed of their own. Heights come from the source's interpolated height,
// which takes the source's shared lock itself.

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velmara {

struct TMarkPosition {
  double Lat = 0.0, Lng = 0.0;
};

class TMarkTerrain {
public:
  virtual ~TMarkTerrain() = default;

  // The scene point (y 0) of a position, and the position of a scene point.
  virtual glm::vec3 ScenePoint(double lat, double lng) const = 0;
  virtual TMarkPosition Position(const glm::vec3& scenePoint) const = 0;
  // The scene height of the bed under a scene point; none outside the loaded map.
  virtual std::optional<float> BedHeight(const glm::vec3& scenePoint) const = 0;
  // The terrain point under a view pixel (from the top-left corner); none when nothing is hit.
  virtual std::optional<glm::vec3> Pick(int x, int y) const = 0;
  // The point under a view pixel on the horizontal plane at a scene height; none when the view's
  // ray runs parallel to it or away from it.
  virtual std::optional<glm::vec3> PointOnPlane(int x, int y, float height) const = 0;
};

// The lake state: sea or a lake, and the level of the water surface in metres above the sea's
// reference level (0 at sea, the lake's altitude on a lake). The chart holds one, which the lake
// set-up changes and everything that measures from the surface reads when it needs it.
struct TWaterLevel {
  bool LakeMode = false;
  double LakeAltitude = 0.0;
  std::string LakeName;
  int32_t LakeId = -1;  // the stored lake it came from; -1 at sea
  double Altitude() const { return LakeMode ? LakeAltitude : 0.0; }
  void Activate(int32_t lakeId, const std::string& name, double altitude) {
    LakeMode = true;
    LakeId = lakeId;
    LakeName = name;
    LakeAltitude = altitude;
  }
  // Back to sea level, whatever lake was active.
  void ReturnToSea() { *this = TWaterLevel{}; }
};

}  // namespace velmara
