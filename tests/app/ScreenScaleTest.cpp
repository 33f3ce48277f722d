// The share of the designed 1024 × 768 layout a window gets, and when the status texts go small.
#include "app/logic/ScreenScale.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

// The percent is the tighter of width/1024 and height/768, rounded and capped at 100: 640 × 1024
// gives 62.5, which becomes 63, and 800 × 599 gives 78.0, which becomes 78. SmallScreen looks at
// the width alone and is true up to 800.
TEST(ScreenScale, SmallWindowsShrinkByTheirTighterSideAndLargeOnesKeepTheDesign) {
  const struct {
    const char* name;
    int width, height, percent;
    bool small;
  } cases[] = {
      {"800 x 600 work area, one pixel less high", 800, 599, 78, true},
      {"800 x 600", 800, 600, 78, true},
      {"the design", 1024, 768, 100, false},
      {"a wide short screen: the height decides", 1366, 600, 78, false},
      {"a narrow tall screen: the width decides", 640, 1024, 63, true},
      {"full HD keeps the design", 1920, 1079, 100, false},
      {"99.5 % rounds to 100", 1019, 768, 100, false},
      {"801 pixels is not small", 801, 600, 78, false},
  };
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    EXPECT_EQ(ScreenScalePercent(with.width, with.height), with.percent);
    EXPECT_EQ(SmallScreen(with.width), with.small);
  }
}

}  // namespace
}  // namespace velmara
