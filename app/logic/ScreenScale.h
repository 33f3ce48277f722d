#pragma once
// How the main window fits the screen it starts on: the window was designed for 1024 × 768; a
// smaller window shrinks its controls to its share of that, a larger one keeps them as designed.

namespace velmara {

// min(round(width / 1024 × 100), round(height / 768 × 100)), at most 100.
int ScreenScalePercent(int width, int height);

// A window at most 800 pixels wide uses the small font for its status texts.
inline constexpr int kSmallScreenWidth = 800;
inline constexpr int kSmallStatusFontHeight = 10;
inline bool SmallScreen(int width) { return width <= kSmallScreenWidth; }

}  // namespace velmara
