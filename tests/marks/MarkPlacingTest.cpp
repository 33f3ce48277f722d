// Clicks on the terrain in each edit mode, drags, the depth slider and the editor's range and
// bearing texts, over the banded bed.
#include "marks/MarkPlacing.h"
#include "scene/objects/Pipe.h"
#include "tests/marks/MarksLinesFixture.h"

namespace velmara::test {
namespace {

TEST_F(MarksLinesTest, ALineOfThreeClicksGoesOnWhileShiftIsHeldAndEndsWithoutIt) {
  const struct {
    const char* name;
    bool shiftOnSecond;
    std::size_t storedNodes;
  } cases[] = {{"Shift on the second click: three clicks", true, 2}, {"no Shift: ends after the second", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ml->EditMode = emStartLine;
    TMarkRecord line;
    // The first click in `emStartLine` starts the line at the centre of the 300 m band and
    // switches to `emExtendLine`; -1 means there is no line key yet.
    ASSERT_EQ(PlaceOnTerrain(*ml, TBandedBed::k300m, 100, false, -1, line), TPlaceResult::LineStarted);
    EXPECT_EQ(ml->EditMode, emExtendLine);
    TMarkRecord unused;
    // With Shift held, the second click adds a node and the line goes on; without Shift, the click
    // adds its last node and ends the line.
    EXPECT_EQ(PlaceOnTerrain(*ml, TBandedBed::k300m + 20, 100, c.shiftOnSecond, line.Key, unused),
              c.shiftOnSecond ? TPlaceResult::LineExtended : TPlaceResult::LineEnded);
    // The third click: a further node while the line goes on, else nothing (the mode is idle).
    const TPlaceResult third = PlaceOnTerrain(*ml, TBandedBed::k300m + 20, 130, false, line.Key, unused);
    // Once the line has ended the mode is idle, so a further click places nothing.
    EXPECT_EQ(third, c.shiftOnSecond ? TPlaceResult::LineEnded : TPlaceResult::Nothing);
    EXPECT_EQ(ml->EditMode, emIdle);
    // The starting click stores no node row; each later click that adds a node stores one, giving
    // 2 or 1.
    EXPECT_EQ(dm->ReadLineNodes(line.Key).size(), c.storedNodes);
  }
}

TEST_F(MarksLinesTest, AClickThatHitsNoTerrainKeepsTheModeForTheNextClick) {
  for (const int mode : {emPlaceMark, emStartLine}) {
    ml->EditMode = mode;
    TMarkRecord rec;
    // Pick turns pixel x = -10 into grid x -10, below the grid's 0, so no bed is found and nothing
    // is placed.
    EXPECT_EQ(PlaceOnTerrain(*ml, -10, 100, false, -1, rec), TPlaceResult::Nothing);
    // The mode stays as it was, so the next click can still place.
    EXPECT_EQ(ml->EditMode, mode);
  }
  EXPECT_TRUE(ml->Objects().empty());
}

TEST_F(MarksLinesTest, ADropAtTheBoatOver300mStandsMarkHeightAboveTheBedOrAtTheSurface) {
  const struct {
    const char* name;
    int markHeight;
    double metres;
  } cases[] = {{"MarkHeight 200", 200, -100}, {"MarkHeight 350: at the surface", 350, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make(false, c.markHeight);
    ml->CurrentType = mtFish;
    ml->CurrentColour = 0xFF0000;
    // The boat stands on the bed at grid (250, 300) in the 300 m band. With the final `true`, that
    // point is used for the mark. Worked: 200 m above a 300 m bed gives -100 m; 350 m would rise
    // above the surface, so the mark stops at 0.
    const glm::vec3 boat(-TBandedBed::k300m, *bed.BedHeight({-TBandedBed::k300m, 0, 300}), 300);
    TMarkRecord rec;
    ASSERT_TRUE(ml->CreateMark(0, 0, rec, boat, true));
    EXPECT_NEAR(MetresOf(*ml->LastCreated()), c.metres, 1e-3);
    EXPECT_EQ(rec.MarkType, mtFish);
    EXPECT_EQ(rec.Colour, 0xFF0000);
  }
}

TEST_F(MarksLinesTest, ADragIntoTheBedOrOffTheMapIsRefusedAndHighUpIsClamped) {
  const struct {
    const char* name;
    double lakeAltitude;
    double fromMetres;  // the selection's height
    int toGx;
    bool refused;
    double toMetres;
  } cases[] = {
      {"over a deeper bed", 0, -100, TBandedBed::k300m, false, -100},
      {"into the 40 m bed", 0, -100, TBandedBed::k40m, true, 0},
      {"off the map", 0, -100, 1200, true, 0},
      {"over land, above it", 0, 20, TBandedBed::kLand, false, 20},
      {"150 m above the sea: clamped to 100", 0, 150, TBandedBed::k300m, false, 100},
      {"on a lake 60 m up: clamped to 160", 60, 200, TBandedBed::k300m, false, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lake mode is on only in the case with a lake altitude.
    water.LakeMode = c.lakeAltitude != 0;
    water.LakeAltitude = c.lakeAltitude;
    const glm::vec3 position(-TBandedBed::k150m, ml->MetresToScene(c.fromMetres), 500);
    // The anchor is 3 cells into the 150 m band at the object's level, and the cursor is 3 cells
    // into the target band and 10 further in y. The move is therefore cursor minus anchor, added
    // to the position: x = -150 - (toGx - 150) = -toGx, and z = 500 + 10 = 510.
    const glm::vec3 anchor = *bed.PointOnPlane(TBandedBed::k150m + 3, 500, position.y);
    const glm::vec3 cursor = *bed.PointOnPlane(c.toGx + 3, 510, position.y);
    const std::optional<glm::vec3> target = DragTarget(*ml, bed, water, position, anchor, cursor);
    // Refused cases: -100 m lies under the 40 m bed, at -40; grid x 1200 lies off the 0 to 1000
    // grid, where there is no bed.
    ASSERT_EQ(!target, c.refused);
    if (!target) continue;
    EXPECT_NEAR(target->x, -c.toGx, 1e-3);
    EXPECT_NEAR(target->z, 510, 1e-3);
    // The height is kept unless it is too high. The ceiling is 100 m above the water: 150 becomes
    // 100 at sea, and 200 becomes 160 on a lake 60 m up.
    EXPECT_NEAR(ml->SceneToMetres(target->y), c.toMetres, 1e-3);
  }
}

// Setting the slider to the value it shows must leave the object where it is, at sea and on a lake.
TEST(DepthSlider, TheValueOfAnObjectGivesBackItsOwnHeight) {
  // `bedDepth` and `height` count downward, so -80 is 80 m above the reference level. On the lake
  // case, Min of -220 is 120 + 100 above the sea.
  const struct {
    const char* name;
    int bedDepth, height;
    double lakeAltitude;
    int min, step;
  } cases[] = {
      {"bed 50 m, mark at 30 m", 50, 30, 0, -100, 1},
      {"bed 300 m, mark at 100 m", 300, 100, 0, -100, 10},
      {"mark 80 m above the sea", 50, -80, 0, -100, 1},
      {"lake 120 m up, bed 40 m below it", -80, -100, 120, -220, 1},
      {"mark below the bed", 50, 70, 0, -120, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The slider's Max is the bed depth itself, its step is 10 on the 300 m bed, and it starts at
    // the object's own value.
    const TDepthSlider slider = DepthSliderFor(c.bedDepth, c.height, c.lakeAltitude);
    EXPECT_EQ(slider.Max, c.bedDepth);
    EXPECT_EQ(slider.Min, c.min);
    EXPECT_EQ(slider.Step, c.step);
    EXPECT_LE(slider.Min, slider.Value);
    // Turning the shown value back through `SliderHeight` must give the object's height in metres
    // above the reference level, -height, in every case, including a mark below the bed.
    EXPECT_DOUBLE_EQ(SliderHeight(slider.Value, slider.Max, c.lakeAltitude), -c.height);
    // One step up raises it by a metre.
    EXPECT_DOUBLE_EQ(SliderHeight(slider.Value + 1, slider.Max, c.lakeAltitude), -c.height + 1);
  }
}

TEST(MarkEditorLabels, RangeAndBearingReadAsTheSkipperExpects) {
  // Worked: 512.34 m is shown in metres with one decimal; 4630 m (2.5 × 1852) is shown in nautical
  // miles with two decimals.
  EXPECT_EQ(RangeLabel(512.34), "Range: 512.3 m");
  EXPECT_EQ(RangeLabel(1852.0 * 2.5), "Range: 2.50 nm");
  // With no value only the label's prefix is shown.
  EXPECT_EQ(RangeLabel(std::nullopt), "Range: ");
  EXPECT_EQ(BearingLabel(45.4), "Bearing: 45");
  // Bearings are rounded to whole degrees in 0 to 359: -90 wraps to 270, and 359.7 rounds to 360
  // and wraps to 0.
  EXPECT_EQ(BearingLabel(-90.0), "Bearing: 270");
  EXPECT_EQ(BearingLabel(359.7), "Bearing: 0");
  EXPECT_EQ(BearingLabel(std::nullopt), "Bearing: ");
}

TEST(PlotsCombo, IndexAndFilterGoBothWays) {
  // Each entry is split at its first '=' into key and description, so "Hake=deep" stays whole;
  // "bad" has no '=' and is dropped.
  const std::vector<TPlotChoice> plots = PlotChoices({"1=Main", "3=Hake=deep", "bad", "7=Reef"});
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(plots[1].Description, "Hake=deep");
  const struct {
    const char* name;
    int index;
    int32_t filter;
  } cases[] = {{"All Plots", 0, kAllPlots}, {"No Plots", 1, kNoPlots}, {"Main", 2, 1}, {"Hake", 3, 3}, {"Reef", 4, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlotFilterOf(c.index, plots), c.filter);
    EXPECT_EQ(PlotIndexOf(c.filter, plots), c.index);
  }
  EXPECT_EQ(PlotFilterOf(-1, plots), kAllPlots) << "nothing chosen";
  // A filter whose plot is no longer listed falls back to index 0, All Plots.
  EXPECT_EQ(PlotIndexOf(5, plots), 0) << "a plot no longer listed";
}

}  // namespace
}  // namespace velmara::test
