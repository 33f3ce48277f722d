// The chart as the sky camera draws it after "Follow Boat" has put the camera back (turned round
// its target first, as the program starts): a gap in the bed a tile north of the boat shows above
// the boat in the picture, one east of it to its right. Pixels of an offscreen frame, the main
// scene's own terrain placement and camera.

#include "app/scene/CameraTables.h"
#include "app/scene/MainScene.h"
#include "scene/Viewer.h"
#include "scene/render/OffscreenFramebuffer.h"
#include "tests/scene/SyntheticHeights.h"
#include "tests/support/EglContext.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

constexpr int kWidth = 320, kHeight = 256;
constexpr std::uint32_t kBackground = 0xFF00FFFFu;

TEST(ChartOnScreen, ABedGapNorthOfTheBoatIsDrawnAboveItAndOneEastToItsRight) {
  test::EglContext context;
  ASSERT_TRUE(context.valid()) << context.error();
  const struct {
    const char* name;
    int tileX, tileY;  // the tile (32 cells) left without data; the boat stands in tile (0, 0)
    float dx, dy;      // where it should lie from the boat in the picture, right and up
  } gaps[] = {{"north", 0, 1, 0, 1}, {"east", 1, 0, 1, 0}, {"south", 0, -1, 0, -1}, {"west", -1, 0, -1, 0}};
  for (const auto& gap : gaps) {
    scene::OffscreenFramebuffer target(kWidth, kHeight);
    ASSERT_TRUE(target.complete());
    test::SyntheticHeights bed(-256, -256, 512, [](int, int) { return -200; });
    bed.noDataAt = [&](int x, int y) { return x == gap.tileX * 32 && y == gap.tileY * 32; };
    TMainScene scene([](const std::string&) { return std::shared_ptr<const scene::Image>(); });
    scene.TerrainRenderer1->setHeightDataSource(&bed);
    // The bed alone on a plain background.
    for (const auto& child : scene.Scene.root().children())
      if (child.get() != scene.TerrainRenderer1 && child.get() != scene.SkyCube) child->setVisible(false);
    // The boat in the middle of its tile; the camera turned as at start-up, then put back.
    const glm::vec3 boat = scene.TerrainRenderer1->gridToScene({16, 16, -200});
    scene.BoatCube->setPosition(boat);
    scene.SkyCube->setPosition(boat);
    TCameraDefaults defaults;
    defaults.Register(scene.Cameras());
    scene.SkyCamera->moveAroundTarget(0.0f, 40.0f);
    defaults.Restore(*scene.SkyCamera, 2);

    scene::Viewer viewer(scene.Scene);
    viewer.setCamera(scene.SkyCamera);
    viewer.setBackgroundColour(scene::Colour(1, 0, 1, 1));
    viewer.render(target.target());
    const scene::Image image = viewer.grabImage();
    for (const std::string& error : viewer.renderErrors()) ADD_FAILURE() << error;

    // The middle of the gap's pixels, against the boat's place; window y counts up.
    double sx = 0, sy = 0;
    int count = 0;
    for (int row = 0; row < kHeight; ++row)
      for (int x = 0; x < kWidth; ++x)
        if (image.pixel(x, row) == kBackground) sx += x, sy += kHeight - 1 - row, ++count;
    ASSERT_GT(count, 100) << gap.name << ": the gap is not in the picture";
    const glm::vec3 at = viewer.sceneToScreen(boat);
    const glm::vec2 towards = glm::normalize(glm::vec2(static_cast<float>(sx / count) - at.x, static_cast<float>(sy / count) - at.y));
    EXPECT_GT(glm::dot(towards, glm::vec2(gap.dx, gap.dy)), 0.95f) << gap.name << " gap drawn towards " << towards.x << "," << towards.y;
    viewer.releaseGlResources();
  }
}

}  // namespace
}  // namespace velmara
