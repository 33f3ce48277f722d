/*
 * Example: an 800 × 600 window gives min(78, 78, 100) = 78 percent; any window at least 1024 × 768
 * gives 100.
 */
#include "app/logic/ScreenScale.h"

#include <algorithm>
#include <cmath>

namespace velmara {

int ScreenScalePercent(int width, int height) {
  const auto share = [](int pixels, int design) { return static_cast<int>(std::lround(pixels * 100.0 / design)); };
  return std::min({share(width, 1024), share(height, 768), 100});
}

}  // namespace velmara
