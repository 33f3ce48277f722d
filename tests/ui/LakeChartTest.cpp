// The chart on a lake 250 m above the sea, over a bed that lies 100 to 350 m above the sea: a load
// takes the lake's surface as the water level (contours, land texture and strip), the sea plane
// lies on it, the status texts are the lake's in green; back at sea all of it is the sea's again.

#include "app/view/StatusLamps.h"
#include "app/view/TerrainCommands.h"
#include "marks/LakeRules.h"

#include "tests/ui/ChartWindowTest.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <memory>

namespace velmara {
namespace {

class LakeChartTest : public test::ChartWindowTest {
protected:
  // Inshore: heights in decimetres.
  static void SetUpTestSuite() {
    TChartTerrainSettings settings;
    settings.Inshore = true;
    StartTerrain(test::RollingBed(1024, 11, 1000, 3500), settings);
  }
  static void TearDownTestSuite() {
    lake_.ReturnToSea();
    StopTerrain();
  }
  void SetUp() override {
    ChartWindowTest::SetUp();
    commands_ = std::make_unique<TTerrainCommands>(*scene_, *view_, controls_, *terrain_);
  }
  void TearDown() override {
    commands_.reset();
    ChartWindowTest::TearDown();
  }
  // A reload handed over as the frame loop hands it over.
  void Reload() {
    terrain_->Source().Reload();
    ASSERT_TRUE(QTest::qWaitFor([] { return terrain_->ProcessHeightChange(); }, 30000));
  }
  QString Label(const char* name) const { return controls_.Get<QLabel>(name)->text(); }

  std::unique_ptr<TTerrainCommands> commands_;
};

TEST_F(LakeChartTest, ALoadOnALakeTakesItsSurfaceAndSeaTakesItBack) {
  lake_.Activate(4, "Taupo", 250);
  Reload();
  const scene::TerrainRenderer& renderer = *scene_->TerrainRenderer1;
  EXPECT_EQ(renderer.settings().waterLevel, 2500.0f) << "the lake's surface in decimetres";
  const float surface = terrain_->WaterSurfaceHeight();
  EXPECT_FLOAT_EQ(surface, 2500.0f / 128.0f * renderer.scale().z);
  EXPECT_FLOAT_EQ(scene_->SeaPlane->position().y, surface);
  EXPECT_EQ(terrain_->AltText(), "Mode: Lake  Alt: 250m");
  commands_->StatusTexts(false, false);
  EXPECT_EQ(Label("txtAlt"), "Mode: Lake  Alt: 250m");
  EXPECT_EQ(Label("txtLake"), "Lake: Taupo");
  EXPECT_EQ(controls_.Get<QLabel>("txtLake")->styleSheet(), StatusTextStyle(true, false)) << "green";
  // Part of the bed lies above the lake and part below: the renderer's lines stop at the surface.
  const THeightRange range = terrain_->Source().HeightRangeAround();
  EXPECT_LT(range.Min, 2500);
  EXPECT_GT(range.Max, 2500);

  lake_.ReturnToSea();
  Reload();
  EXPECT_EQ(renderer.settings().waterLevel, 0.0f);
  EXPECT_FLOAT_EQ(scene_->SeaPlane->position().y, 0.0f);
  commands_->StatusTexts(false, true);
  EXPECT_EQ(Label("txtAlt"), "Mode: Sea  Alt: Sealevel");
  EXPECT_EQ(Label("txtLake"), "Rough Sea Mode: On");
}

}  // namespace
}  // namespace velmara
