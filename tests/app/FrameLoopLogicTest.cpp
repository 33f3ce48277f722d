// The frame loop's movement, zoom, paging, heading and depth-text rules.

#include "app/logic/FrameLoopLogic.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

TEST(FrameLoopLogic, ShiftMovesTwelveTimesAsFarAndTheSkyCameraATenth) {
  // For the same first argument, Shift multiplies k by 12 and raises the step from 0.2 to 0.8.
  const TMoveSpeed slow = MoveSpeed(0.02, false, false), fast = MoveSpeed(0.02, true, false);
  EXPECT_DOUBLE_EQ(fast.k / slow.k, 12.0);
  EXPECT_DOUBLE_EQ(slow.step, 0.2);
  EXPECT_DOUBLE_EQ(fast.step, 0.8);
  // The third flag gives its own k of 0.05.
  EXPECT_DOUBLE_EQ(MoveSpeed(0.02, false, true).k, 0.05);
}

TEST(FrameLoopLogic, ZoomUsesSceneScaleThenFocalLength) {
  struct Case {
    TZoom before;
    bool in;
    float scale, focal;
  };
  // Zooming in raises a scale above 1, or a scale of 1 at focal length 50, by one; otherwise it
  // lengthens the focal length by 2. Zooming out lowers a scale above 1 by one, then shortens the
  // focal length by 2, stopping at 22.
  const Case cases[] = {
      {{1, 50}, true, 2, 50},  {{1, 40}, true, 1, 42}, {{3, 40}, true, 4, 40},
      {{2, 50}, false, 1, 50}, {{1, 50}, false, 1, 48}, {{1, 22}, false, 1, 22},  // at 22 and scale 1 nothing
  };
  for (const Case& c : cases) {
    const TZoom after = c.in ? ZoomIn(c.before) : ZoomOut(c.before);
    EXPECT_EQ(after.sceneScale, c.scale);
    EXPECT_EQ(after.focalLength, c.focal);
  }
}

TEST(FrameLoopLogic, PagingLimits) {
  // The sky camera pages no nearer than 3 and no farther than 900. Near 76 a page brings the
  // camera in by a factor of 0.9 and sets the depth of view to the 4000 passed in. At 600 the
  // depth of view stays as it is.
  EXPECT_FALSE(SkyPageUp(3.0f, 1024, 4000).factor) << "no closer than 3";
  EXPECT_EQ(*SkyPageUp(76.0f, 1024, 4000).factor, 0.9f);
  EXPECT_EQ(*SkyPageUp(76.0f, 1024, 4000).depthOfView, 4000.0f);
  EXPECT_FALSE(SkyPageUp(600.0f, 1024, 4000).depthOfView);
  EXPECT_FALSE(SkyPageDown(900.0f, 4000, 4000).factor) << "no farther than 900";
  EXPECT_EQ(*SkyPageDown(600.0f, 1024, 4000).depthOfView, 4000.0f);
  // The height offset steps by 0.5 and never goes below 0.5; paging down at 14000 leaves it there.
  EXPECT_EQ(HeightOffsetPageUp(0.5f), 0.5f);
  EXPECT_EQ(HeightOffsetPageUp(2.0f), 1.5f);
  EXPECT_EQ(HeightOffsetPageDown(14000.0f), 14000.0f);
  EXPECT_EQ(HeightOffsetPageDown(1.0f), 1.5f);
}

TEST(FrameLoopLogic, ArrowsMoveTheAnchorWhereTheCameraLooksAndTheBoatAlongItsCourse) {
  // The sky camera 30 south of its anchor looks north: Up moves the anchor north (+Z).
  EXPECT_EQ(SkyAnchorMove(TArrow::Up, {0, -30}, 0.1), glm::vec3(0, 0, 3));
  EXPECT_EQ(SkyAnchorMove(TArrow::Left, {0, -30}, 0.1), glm::vec3(3, 0, 0)) << "left is west, +X";
  // A boat heading north (+Z): Down backs it south, Right moves it east (−X).
  EXPECT_EQ(BoatMove(TArrow::Down, {0, 1}, 0.5), glm::vec3(0, 0, -0.5f));
  EXPECT_EQ(BoatMove(TArrow::Right, {0, 1}, 0.5), glm::vec3(-0.5f, 0, 0));
}

TEST(FrameLoopLogic, RoamFlightFollowsTheButtonsAndTurnsTowardsTheMouse) {
  const struct {
    const char* name;
    bool left, right;
    double advance;
  } buttons[] = {{"left forward", true, false, 0.2}, {"both eight times as fast", true, true, 1.6},
                 {"right back", false, true, -0.2}, {"none still", false, false, 0.0}};
  // Both buttons together advance eight times the step.
  for (const auto& row : buttons) EXPECT_DOUBLE_EQ(RoamAdvance(row.left, row.right, 0.2), row.advance) << row.name;
  // The mouse 40 pixels right of and 8 above the centre: turn right (negative), pitch up.
  const TRoamTurn turn = RoamTurn({400, 300}, {440, 292});
  EXPECT_FLOAT_EQ(turn.turn, -10.0f);
  EXPECT_FLOAT_EQ(turn.pitch, 2.0f);
  EXPECT_EQ(RoamTurn({400, 300}, {400, 300}).turn, 0.0f) << "a mouse at the centre leaves the camera";
}

TEST(FrameLoopLogic, TheBoatFloatsOverTheBedAndRidesOnLand) {
  // The boat stands on the higher of the bed and the water surface, with the offset added: a bed
  // of 35 over a lake at 30 with an offset of 0.5 gives 35.5.
  EXPECT_EQ(BoatHeightOver(-35.0f, 0.0f, 0.0f), 0.0f) << "over the sea bed: on the surface";
  EXPECT_EQ(BoatHeightOver(4.0f, 0.0f, 0.0f), 4.0f) << "aground: on the land";
  EXPECT_EQ(BoatHeightOver(-35.0f, 0.5f, 0.0f), 0.5f);
  EXPECT_EQ(BoatHeightOver(20.0f, 0.0f, 30.0f), 30.0f) << "on a lake above the sea: on the lake surface";
  EXPECT_EQ(BoatHeightOver(35.0f, 0.5f, 30.0f), 35.5f) << "on the shore above the lake";
}

TEST(FrameLoopLogic, CourseMadeGoodOnceTheVesselMovedACell) {
  // A move of about 0.58 cells is under one cell, so there is no course yet.
  EXPECT_FALSE(CourseMadeGood({100, 100}, {100.5f, 100.3f})) << "less than a cell: no course yet";
  // 60 degrees: east-north-east, 2 cells.
  EXPECT_NEAR(*CourseMadeGood({100, 100}, {100 + 2 * 0.8660254f, 101}), 60.0, 1e-3);
  EXPECT_NEAR(*CourseMadeGood({100, 100}, {100, 98}), 180.0, 1e-9);
  EXPECT_NEAR(*CourseMadeGood({100, 100}, {98, 100}), 270.0, 1e-9);
}

TEST(FrameLoopLogic, HeadingsAndDepthTexts) {
  EXPECT_NEAR(SceneHeading({0, 0, 1}), 0.0, 1e-9);
  EXPECT_NEAR(SceneHeading({-1, 0, 0}), 90.0, 1e-9);
  // The same convention as the compass heading, with the vertical part ignored.
  EXPECT_NEAR(SceneHeading({0, -5, -1}), 180.0, 1e-9);
  EXPECT_NEAR(SceneHeading({1, 0, 0}), 270.0, 1e-9);
  EXPECT_EQ(HeadingText(20.0), "20.0\u00BAT");
  // The flag switches between a whole number and one decimal: 9.95 shows as 10 without it and as
  // 9.9 with it.
  EXPECT_EQ(BoatDepthText(9.95, TDepthUnit::Metres, false), "Model depth at boat: 10 m");
  EXPECT_EQ(BoatDepthText(9.95, TDepthUnit::Metres, true), "Model depth at boat: 9.9 m");
  // 10 m converts to 32.8 ft, to one decimal.
  EXPECT_EQ(ModelDepthLine(10.0, TDepthUnit::Feet), "32.8 ft");
}

}  // namespace
}  // namespace velmara
