#pragma once
// The 24 × 24 pictures of plotter marks on a white ground (white is drawn transparent): for the
// Keelplot plotter a symbol of our own for each of its codes 0 … 37 (codes above 37 draw symbol 0),
// tinted with the mark's colour; for other plotters the code as a character in bold.

#include "scene/material/Image.h"

#include <cstdint>

namespace velmara {

inline constexpr int PlotterSymbolCount = 38;
inline constexpr int PlotterSymbolSize = 24;

// `colour`: 0x00BBGGRR as the plotter stores it.
scene::Image PlotterSymbolPicture(int code, int32_t colour);
scene::Image PlotterCharacterPicture(int code, int32_t colour);

}  // namespace velmara
