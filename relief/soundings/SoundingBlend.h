#pragma once
// The soundings' grid laid over a background relief so that no step shows where the soundings
// end: outside the sounded cells the background is lifted or lowered by the soundings' offset from
// it at their edge, an offset that fades to nothing over a few cells.
#include <vector>

#include "relief/soundings/SoundingGrid.h"

namespace velmara {

// `background`: heights in the soundings' layout (GridSize × GridSize, [i * GridSize + j], metres
// positive up), NaN where there is no background. A sounded cell keeps its sounding; a cell
// without one takes the background, shifted within `blendCells` of the sounded cells; where there
// is no background the soundings stand alone, and where there is neither the cell stays NaN.
// A background of another size than the grid is no background.
std::vector<float> BlendOver(const TSoundingGrid& soundings, const std::vector<float>& background, int blendCells = 8);

}  // namespace velmara
