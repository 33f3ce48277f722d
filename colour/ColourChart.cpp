/*
 * Builds the palette editor's colour chart pixel by pixel from HSL arithmetic, and cuts a list of
 * picked colours into preview bands. Pixels maps each pixel to its block. BlockColour clamps the
 * block and then makes a grey or converts a hue and lightness through FromHsl. Channel turns each
 * 0 … 1 value into a byte.
 */
#include "colour/ColourChart.h"

#include "colour/PaletteFiles.h"

#include <algorithm>
#include <cmath>

namespace velmara {
namespace {

// Clamps to 0 … 1 before scaling, so sums slightly out of range still give 0 … 255.
uint8_t Channel(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// Hue in degrees, saturation and lightness 0 … 1.
TRgb FromHsl(double hue, double saturation, double lightness) {
  // Standard HSL to RGB: chroma first, then the second-largest component x from the hue's 60°
  // sector. For BlockColour(0, 0), hue 0 and lightness 0.9 give chroma 0.2 and x 0, and adding m =
  // 0.8 gives 255, 204, 204.
  const double chroma = (1.0 - std::abs(2.0 * lightness - 1.0)) * saturation;
  const double sector = hue / 60.0;
  const double x = chroma * (1.0 - std::abs(std::fmod(sector, 2.0) - 1.0));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(sector) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  const double m = lightness - chroma / 2.0;
  return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

}  // namespace

TRgb TColourChart::BlockColour(int column, int row) {
  column = std::clamp(column, 0, Columns - 1);
  row = std::clamp(row, 0, Rows - 1);
  if (row == ColourRows) {
    // Greys fade from white in column 0 to black in column 17.
    const uint8_t grey = Channel(1.0 - static_cast<double>(column) / (Columns - 1));
    return {grey, grey, grey};
  }
  // Rows 0 … 8 give lightness 0.9 down to 0.1, at full saturation.
  return FromHsl(column * 20.0, 1.0, 0.9 - row * 0.1);
}

// Integer division puts 20 pixels in each block; BlockColour's clamp handles pixels beyond the
// edges.
TRgb TColourChart::Pixel(int x, int y) { return BlockColour(x / Block, y / Block); }

std::vector<TRgb> TColourChart::Pixels() {
  std::vector<TRgb> pixels;
  pixels.reserve(static_cast<std::size_t>(Width) * Height);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) pixels.push_back(Pixel(x, y));
  return pixels;
}

std::vector<TPreviewBand> PreviewBands(const TPaletteColours& colours, int height, bool continuous) {
  std::vector<TPreviewBand> bands;
  const int count = colours.Count();
  if (count < 1) return bands;
  // Each band is a rounded equal share: height 300 with 4 colours gives bands 0–75, 75–150,
  // 150–225 and 225–300.
  const int a = static_cast<int>(std::nearbyint(static_cast<double>(height) / count));
  const bool smooth = continuous && count != 1;
  for (int b = 1; b <= count; ++b)
    bands.push_back({a * (b - 1), a * b, colours.Entry(smooth ? b - 1 : b), colours.Entry(b)});
  return bands;
}

}  // namespace velmara
