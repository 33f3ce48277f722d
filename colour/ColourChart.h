#pragma once
// The colour chart of the palette editor, made in code so that every pixel's colour is known:
// blocks of solid colour, hues across (red on the left round to violet on the right), light to
// dark down, and a row of greys from white to black at the bottom.

#include "colour/DepthPalette.h"

#include <vector>

namespace velmara {

struct TColourChart {
  static constexpr int Columns = 18;     // a hue every 20°
  static constexpr int ColourRows = 9;   // lightness 90 % … 10 %
  static constexpr int Rows = ColourRows + 1;
  static constexpr int Block = 20;       // pixels a block
  static constexpr int Width = Columns * Block;
  static constexpr int Height = Rows * Block;

  // The colour of a block: column 0 … 17, row 0 … 9 (row 9 the greys).
  static TRgb BlockColour(int column, int row);
  // The colour at a pixel of the chart; pixels outside it take the nearest block.
  static TRgb Pixel(int x, int y);
  // The whole chart, row after row, Width × Height pixels.
  static std::vector<TRgb> Pixels();
};

// The bands of the preview of picked colours: band b (1 … count, top first) covers rows
// top … bottom − 1 and runs from `top` (its upper colour) to `bottom` (the colour picked b-th).
// Continuous, each band starts with the colour before it, so the scale runs smoothly from the
// first colour down to the last, the top band flat; otherwise, or with one colour, every band is
// flat.
struct TPreviewBand {
  int top = 0;
  int bottom = 0;
  TRgb upper;
  TRgb lower;
};
class TPaletteColours;
std::vector<TPreviewBand> PreviewBands(const TPaletteColours& colours, int height, bool continuous);

}  // namespace velmara
