/*
 * Keeps each selectable camera's start pose so that it can be put back, and looks up view
 * distances per camera resolution for the cameras and the terrain renderer. Register has to run
 * first; until then Pose and Restore give the default TCameraPose.
 */
#include "app/scene/CameraTables.h"

#include "app/logic/MouseNavigation.h"
#include "scene/camera/Camera.h"

#include <algorithm>
#include <stdexcept>

namespace velmara {

TCameraPose TCameraDefaults::PoseOf(const scene::Camera& camera) {
  return {camera.position(), camera.direction(), camera.up(), camera.sceneScale(), camera.focalLength()};
}

void TCameraDefaults::Register(const std::array<scene::Camera*, Count>& cameras) {
  for (int i = 0; i < Count; ++i)
    if (cameras[i]) poses_[i] = PoseOf(*cameras[i]);
  registered_ = true;
}

const TCameraPose& TCameraDefaults::Pose(int number) const {
  if (number < 1 || number > Count) throw std::out_of_range("TCameraDefaults::Pose(): camera number out of range");
  // Selector numbers start at 1, slots at 0.
  return poses_[number - 1];
}

void TCameraDefaults::Restore(scene::Camera& camera, int number) const {
  const TCameraPose& pose = Pose(number);
  camera.setPosition(pose.Position);
  camera.setDirection(pose.Direction);
  camera.setUp(pose.Up);
  camera.setSceneScale(pose.SceneScale);
  camera.setFocalLength(pose.FocalLength);
}

float TDepthOfViewTable::DepthOfView(Row row, int camRes) {
  static constexpr float kDepths[3][3] = {{4000, 4000, 4000}, {4000, 4000, 4000}, {2048, 2048, 2048}};
  // Example: Sky at resolution 5 clamps to 2 and reads 4000; Other at 3 reads 2048.
  return kDepths[static_cast<int>(row)][Clamp(camRes) - 1];
}

float TDepthOfViewTable::QualityDistance(int camRes) {
  switch (Clamp(camRes)) {
    // Resolution 1 gives the farthest distance (1024) and 3 the nearest (200); 2, and anything
    // clamped to it, gives 400.
    case 1: return 1024.0f;
    case 3: return 200.0f;
    default: return 400.0f;
  }
}

int TDepthOfViewTable::LodPrecision(int camRes) { return Clamp(camRes) == 3 ? 200 : 100; }

void PointCameraNorth(scene::Camera& camera) {
  // Without a target there is nothing to turn about, so the camera is left as it is.
  if (!camera.target()) return;
  const double heading = CompassHeading(camera.lookPoint() - camera.absolutePosition());
  camera.moveAroundTarget(0.0f, static_cast<float>(heading));
}

float BoatScaleFactor(bool skyCameraCurrent, float skyDistanceToTarget) {
  if (!skyCameraCurrent) return 1.0f;
  // Example: a sky camera 152.3116 from its target gives a factor of 2; anything nearer than
  // 76.1558 stays at 1.
  return std::max(1.0f, skyDistanceToTarget / 76.1558f);
}

}  // namespace velmara
