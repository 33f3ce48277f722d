// The arithmetic of the cameras: lens zoom, zoom factors, pans, the boat scale, compass headings,
// point-north, the defaults table and the depth of view per camera resolution.

#include "app/scene/CameraTables.h"
#include "app/scene/MainScene.h"
#include "app/logic/MouseNavigation.h"
#include "base/Geodesy.h"
#include "scene/camera/ViewTransform.h"
#include "scene/objects/Dummy.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

// `lens` is {SceneScale, FocalLength}; `f` is the zoom factor, above 1 to zoom in.
struct LensCase {
  const char* name;
  TLens lens;
  float f;
  TLens expected;
};

class ZoomLensTest : public ::testing::TestWithParam<LensCase> {};

TEST_P(ZoomLensTest, ChangesScaleOrFocalLength) {
  const LensCase& c = GetParam();
  const TLens zoomed = ZoomLens(c.lens, c.f);
  EXPECT_FLOAT_EQ(zoomed.SceneScale, c.expected.SceneScale);
  EXPECT_FLOAT_EQ(zoomed.FocalLength, c.expected.FocalLength);
}

// The cases pin down the rules. Zooming in at focal length 50, or with a scale above 1, multiplies
// the scale; at 22 with scale 1 it lengthens the focal length (22 × 1.2 = 26.4). Zooming out with
// a scale above 1 multiplies the scale (1.2 × 0.8 = 0.96), and at scale 1 and focal length 50
// shortens the focal length to 40. At 22 with a scale at or below 1 nothing changes.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomLensTest,
                         ::testing::Values(LensCase{"in_normal_lens_scales", {1, 50}, 1.2f, {1.2f, 50}},
                                           LensCase{"in_wide_lens_lengthens", {1, 22}, 1.2f, {1, 26.4f}},
                                           LensCase{"in_scaled_wide_lens_scales", {1.5f, 22}, 1.2f, {1.8f, 22}},
                                           LensCase{"out_at_widest_changes_nothing", {1, 22}, 0.8f, {1, 22}},
                                           LensCase{"out_scaled_unscales", {1.2f, 50}, 0.8f, {0.96f, 50}},
                                           LensCase{"out_unscaled_shortens", {1, 50}, 0.8f, {1, 40}},
                                           LensCase{"out_below_one_keeps_scale", {0.9f, 22}, 0.8f, {0.9f, 22}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseDrag, LeftTurnsEvenWithCtrlAndCtrlWithTheRightPans) {
  const struct {
    const char* name;
    bool left, middle, right, ctrl;
    TMouseDrag drag;
  } rows[] = {{"left", true, false, false, false, TMouseDrag::Turn},   {"Ctrl left", true, false, false, true, TMouseDrag::Turn},
              {"middle", false, true, false, false, TMouseDrag::Pan},  {"Ctrl right", false, false, true, true, TMouseDrag::Pan},
              {"right", false, false, true, false, TMouseDrag::Zoom},  {"none", false, false, false, false, TMouseDrag::None},
              {"Ctrl alone", false, false, false, true, TMouseDrag::None}};
  // The left button turns whatever Ctrl says; Ctrl turns only the right button into a pan, and
  // Ctrl on its own does nothing.
  for (const auto& row : rows) EXPECT_EQ(MouseDrag(row.left, row.middle, row.right, row.ctrl), row.drag) << row.name;
}

TEST(MouseZoom, DraggingUpZoomsOtherCamerasInAndTakesTheSkyCameraNearer) {
  const TMouseDelta up{0, 100};  // last y − y
  // The same 100-pixel upward drag zooms other cameras by 1.2 but gives the sky camera 0.8, a
  // smaller distance.
  EXPECT_FLOAT_EQ(ZoomFactor(false, up), 1.2f);
  EXPECT_FLOAT_EQ(ZoomFactor(true, up), 0.8f);
  // The specified drag: 100 px up at focal length 50, scale 1 gives scale 1.2; down at 22 nothing.
  EXPECT_EQ(ZoomLens({1, 50}, ZoomFactor(false, up)), (TLens{1.2f, 50}));
  EXPECT_EQ(ZoomLens({1, 22}, ZoomFactor(false, {0, -100})), (TLens{1, 22}));
}

TEST(MouseZoom, SkyCameraStaysBetweenItsLimits) {
  const struct {
    float distance, f;
    bool allowed;
  } cases[] = {{100, 1.1f, true}, {256, 1.1f, false}, {255, 1.1f, true}, {100, 0.9f, true}, {3, 0.9f, false}, {3.5f, 0.9f, true}, {100, 1.0f, false}};
  for (const auto& c : cases) EXPECT_EQ(SkyZoomAllowed(c.distance, c.f), c.allowed) << c.distance << " × " << c.f;
}

TEST(MousePan, SkyAnchorMovesInTheCamerasFrameOverSeventy) {
  // The camera's offset from its anchor: 70 up and 30 south.
  const glm::vec3 c(0, 70, -30);
  // A 70-pixel drag moves the anchor by the camera's horizontal distance of 30: upwards along the
  // camera's horizontal heading, sideways across it.
  const glm::vec3 up = SkyPanOffset({0, 70}, c), side = SkyPanOffset({70, 0}, c);
  EXPECT_FLOAT_EQ(up.x, 0);
  EXPECT_FLOAT_EQ(up.z, -30);
  EXPECT_FLOAT_EQ(side.x, -30);
  EXPECT_FLOAT_EQ(side.z, 0);
  EXPECT_FLOAT_EQ(up.y + side.y, 0);
}

TEST(MousePan, BoatMovesAlongAndAcrossItsDirection) {
  const glm::vec3 north(0, 0, 1);
  EXPECT_EQ(BoatPanOffset({0, 10}, north), glm::vec3(0, 0, 10));
  EXPECT_EQ(BoatPanOffset({10, 0}, north), glm::vec3(10, 0, 0));
  const glm::vec3 west(1, 0, 0);
  // The drag's y goes along the boat's direction d and its x along (d.z, 0, −d.x). Facing west (1,
  // 0, 0), {3, 10} gives (10, 0, −3).
  EXPECT_EQ(BoatPanOffset({3, 10}, west), glm::vec3(10, 0, -3));
}

TEST(BoatScale, FollowsTheSkyCamerasDistanceOnly) {
  // Only for the sky camera is the factor distance / 76.1558; 300 gives about 3.94. Nearer
  // distances give 1, and other cameras always get 1.
  EXPECT_NEAR(BoatScaleFactor(true, 300), 300 / 76.1558, 1e-5);
  EXPECT_NEAR(BoatScaleFactor(true, 300), 3.94, 0.005);
  EXPECT_FLOAT_EQ(BoatScaleFactor(true, 50), 1);
  EXPECT_FLOAT_EQ(BoatScaleFactor(false, 300), 1);
}

TEST(CompassHeading, OfHorizontalSceneVectors) {
  const struct {
    glm::vec3 v;
    double heading;
  } cases[] = {{{0, 0, 1}, 0}, {{-1, 0, 0}, 90}, {{0, 0, -1}, 180}, {{1, 0, 0}, 270}, {{-1, 5, 1}, 45}, {{1e-9f, 0, 1}, 360 - 5.7e-8}};
  for (const auto& c : cases) EXPECT_NEAR(CompassHeading(c.v), c.heading, 1e-6) << c.v.x << "," << c.v.z;
  // Even a vanishingly small westward part never rounds the heading up to 360.
  EXPECT_LT(CompassHeading({1e-12f, 0, 1}), 360.0);
}

TEST(TrawlBearing, FromTheBoatToTheNetAtTheFourCardinalPoints) {
  // Scene +X is west, +Z north; the boat stands away from the origin and above the net.
  const glm::vec3 boat(-200, 3, 50);
  const struct {
    const char* name;
    glm::vec3 net;
    double bearing;
  } cases[] = {{"net north", {-200, -40, 75}, 0},
               {"net east", {-225, -40, 50}, 90},
               {"net south", {-200, -40, 25}, 180},
               {"net west, behind an eastbound boat", {-175, -40, 50}, 270}};
  for (const auto& c : cases) EXPECT_NEAR(TrawlBearing(boat, c.net), c.bearing, 1e-6) << c.name;
}

TEST(PointNorth, LeavesTheCameraLookingNorthAtTheSameDistance) {
  for (const glm::vec3 start : {glm::vec3(10, 5, 0), glm::vec3(-3, 2, -4), glm::vec3(0, 70, 30), glm::vec3(7, 1, 7)}) {
    // The camera is a child of an anchor that is away from the scene origin, so the turn must work
    // in the anchor's frame.
    scene::Dummy anchor;
    anchor.setPosition({100, 0, -50});
    auto& camera = anchor.emplaceChild<scene::Camera>("camera");
    camera.setTarget(&anchor);
    camera.setPosition(start);
    const float distance = camera.distanceToTarget();
    PointCameraNorth(camera);
    const glm::vec3 look = camera.lookPoint() - camera.absolutePosition();
    EXPECT_NEAR(CompassHeading(look), 0.0, 0.01) << start.x << "," << start.z;
    EXPECT_NEAR(camera.distanceToTarget(), distance, 1e-3);
    // `position()` is relative to the anchor, so the unchanged y shows the camera turned about the
    // anchor rather than moving up or down.
    EXPECT_NEAR(camera.position().y, start.y, 1e-3) << "a turn keeps the height";
  }
}

TEST(DepthOfView, PerCameraAndResolution) {
  using Row = TDepthOfViewTable::Row;
  // The depth of view depends only on the camera row, never on the resolution, for resolutions 1
  // to 3.
  for (int res = 1; res <= 3; ++res) {
    EXPECT_FLOAT_EQ(TDepthOfViewTable::DepthOfView(Row::FollowBoat, res), 4000);
    EXPECT_FLOAT_EQ(TDepthOfViewTable::DepthOfView(Row::Sky, res), 4000);
    EXPECT_FLOAT_EQ(TDepthOfViewTable::DepthOfView(Row::Other, res), 2048);
  }
  const struct {
    int camRes;
    float quality;
    int precision;
  } ranges[] = {{1, 1024, 100}, {2, 400, 100}, {3, 200, 200}, {0, 400, 100}};
  for (const auto& r : ranges) {
    EXPECT_FLOAT_EQ(TDepthOfViewTable::QualityDistance(r.camRes), r.quality) << r.camRes;
    EXPECT_EQ(TDepthOfViewTable::LodPrecision(r.camRes), r.precision) << r.camRes;
  }
}

class SceneCameras : public ::testing::Test {
protected:
  TMainScene scene_{[](const std::string&) { return std::shared_ptr<const scene::Image>(); }};
};

TEST_F(SceneCameras, CameraResolutionSetsEveryCameraAndTheRenderer) {
  scene_.ApplyCameraResolution(3);
  // The fishing camera gets the 4000 depth of view, like the sky camera; the six other cameras
  // listed below get 2048.
  EXPECT_FLOAT_EQ(scene_.FishingCamera->depthOfView(), 4000);
  EXPECT_FLOAT_EQ(scene_.SkyCamera->depthOfView(), 4000);
  for (scene::Camera* c : {scene_.FromBoatCamera, scene_.UnderBoatCamera, scene_.BehindCamera, scene_.NetCamera, scene_.AtBottomCamera,
                           scene_.GLCameraRoam})
    EXPECT_FLOAT_EQ(c->depthOfView(), 2048) << c->name();
  EXPECT_EQ(scene_.TerrainRenderer1->settings().camRes, 3);
  EXPECT_FLOAT_EQ(scene_.TerrainRenderer1->settings().qualityDistance, 200);
  EXPECT_EQ(scene_.TerrainRenderer1->settings().lodPrecision, 200);
}

TEST_F(SceneCameras, DefaultsTableRestoresEachCamera) {
  TCameraDefaults defaults;
  defaults.Register(scene_.Cameras());
  // Pose indices name cameras: 2 is the sky camera. Index 8 throws, as checked at the end.
  const TCameraPose sky = defaults.Pose(2);
  EXPECT_EQ(sky.Position, glm::vec3(0, 70, -30));
  EXPECT_FLOAT_EQ(sky.FocalLength, 50);
  EXPECT_FLOAT_EQ(defaults.Pose(1).FocalLength, 60);
  EXPECT_FLOAT_EQ(defaults.Pose(6).FocalLength, 35);
  EXPECT_EQ(defaults.Pose(3).Direction, glm::vec3(0, 0, 1));

  scene::Camera& camera = *scene_.SkyCamera;
  camera.moveAroundTarget(20, 40);
  camera.adjustDistanceToTarget(2.0f);
  camera.setFocalLength(80);
  camera.setSceneScale(1.5f);
  // Restore undoes the turn, the distance change, the focal length and the scene scale together;
  // the scale returns to 1.
  defaults.Restore(camera, 2);
  EXPECT_NEAR(glm::distance(camera.position(), sky.Position), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(camera.focalLength(), 50);
  EXPECT_FLOAT_EQ(camera.sceneScale(), 1);
  EXPECT_THROW(defaults.Pose(8), std::out_of_range);
}

// What the sky camera shows once "Follow Boat" (or the selector) has put it back, however it was
// turned before: north at the top of the picture and east to the right, with the boat's bow where
// its heading says. A camera put back with its old up would show the chart rolled about the view.
TEST_F(SceneCameras, TheSkyCameraPutBackShowsNorthUpAndEastRight) {
  TCameraDefaults defaults;
  defaults.Register(scene_.Cameras());
  scene::Camera& camera = *scene_.SkyCamera;
  const struct {
    const char* name;
    float pitch, turn;
  } before[] = {{"never turned", 0, 0}, {"turned at start-up", 0, 40}, {"turned by the mouse", 20, 40}, {"orbited", 0, 200}, {"pitched down", -30, 0}};
  const scene::Viewport viewport{0, 0, 1280, 1024};
  for (const auto& b : before) {
    camera.moveAroundTarget(b.pitch, b.turn);
    defaults.Restore(camera, 2);
    // The boat somewhere on the chart, the sky camera's anchor on it.
    const glm::vec3 boat(-300, 2, 120);
    scene_.BoatCube->setPosition(boat);
    scene_.SkyCube->setPosition(boat);
    const scene::ViewTransform view = camera.viewTransform(viewport);
    EXPECT_NEAR(CompassHeading(camera.lookPoint() - camera.absolutePosition()), 0.0, 1e-3) << b.name;
    // Window points count up from the bottom-left corner.
    const glm::vec3 centre = view.project(boat);
    const struct {
      const char* name;
      double heading;
      float dx, dy;  // the screen direction expected
    } ways[] = {{"north", 0, 0, 1}, {"east", 90, 1, 0}, {"south", 180, 0, -1}, {"west", 270, -1, 0}};
    for (const auto& w : ways) {
      const SceneDirection d = DirectionFromHeading(w.heading);
      const glm::vec3 at = view.project(boat + 10.0f * glm::vec3(static_cast<float>(d.x), 0.0f, static_cast<float>(d.z)));
      const glm::vec2 screen = glm::normalize(glm::vec2(at - centre));
      // A dot product above 0.99 allows about 8 degrees between the drawn direction and the
      // expected one.
      EXPECT_GT(glm::dot(screen, glm::vec2(w.dx, w.dy)), 0.99f) << b.name << ": " << w.name << " drawn towards " << screen.x << "," << screen.y;
      // The bow of a boat on that heading points the same way.
      scene_.BoatCube->setDirection({static_cast<float>(d.x), 0.0f, static_cast<float>(d.z)});
      // The local point (0, 0, 3) is ahead of the boat's centre along its direction, so it marks
      // the bow.
      const glm::vec3 bow = view.project(scene_.BoatCube->localToAbsolute({0, 0, 3}));
      EXPECT_GT(glm::dot(glm::normalize(glm::vec2(bow - centre)), glm::vec2(w.dx, w.dy)), 0.99f) << b.name << ": boat heading " << w.heading;
    }
  }
}

}  // namespace
}  // namespace velmara
