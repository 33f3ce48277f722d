#include "views/BearingTool.h"

#include "app/logic/MouseNavigation.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

// The scene's horizontal frame: +Z north, +X west; one unit a metre here.
TEST(BearingTool, ReadsRangeAndCompassBearingFromTheOrigin) {
  struct Case {
    const char* where;
    glm::vec3 offset;  // anchor − origin
    const char* text;
  };
  const Case cases[] = {
      {"1000 m east", {-1000, 0, 0}, "Range: 1,000.0 m\nBearing: 90"},
      {"north", {0, 0, 500}, "Range: 500.0 m\nBearing: 0"},
      {"south", {0, 0, -500}, "Range: 500.0 m\nBearing: 180"},
      {"west", {500, 0, 0}, "Range: 500.0 m\nBearing: 270"},
      {"a hair west of north reads 0, not 360", {0.001f, 0, 500}, "Range: 500.0 m\nBearing: 0"},
      {"two miles south-west", {2619.1f, 0, -2619.1f}, "Range: 2.00 nm\nBearing: 225"},
  };
  for (const Case& c : cases) {
    const double range = glm::length(glm::vec2(c.offset.x, c.offset.z));
    EXPECT_EQ(BearingToolText(range, CompassHeading(c.offset)), c.text) << c.where;
  }
}

TEST(BearingTool, HidesBeyondTheLoadedMap) {
  // 5 m cells, 1024 across.
  EXPECT_TRUE(BearingReading(5120.0, 10.0, 5 * 1024.0));
  EXPECT_FALSE(BearingReading(5120.1, 10.0, 5 * 1024.0));
  EXPECT_FALSE(BearingReading(std::nan(""), 10.0, 5 * 1024.0));
}

TEST(BearingTool, AnchorKeepsTheBoatsHeightUnlessAHillRisesAboveIt) {
  struct Case {
    const char* where;
    float terrain;
    float anchor;
  };
  // The boat floats at 0; a vertical scale of 2 units a metre.
  const Case cases[] = {
      {"a trench keeps the boat's height", -80.0f, 0.0f},
      {"a hill is topped by one unit", 30.0f, 31.0f},
      {"terrain less than half a metre up counts as level", 0.8f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BearingAnchorHeight(0.0f, c.terrain, 2.0f), c.anchor) << c.where;
}

TEST(BearingTool, TextSitsRightOfAndAboveTheAnchor) {
  // Window pixels have y up; the text's corner is measured from the top.
  EXPECT_EQ(BearingTextCorner({100.0f, 300.0f, 0.5f}, 600.0f), glm::vec2(116.0f, 255.0f));
  EXPECT_EQ(BearingTextAnchor({5, 5, 5}, true), glm::vec3(4.0f, 4.4f, 5.0f));
  EXPECT_EQ(BearingTextAnchor({5, 5, 5}, false), glm::vec3(5.0f));
}

}  // namespace
}  // namespace velmara
