#pragma once
// Values of a square grid carried into its empty cells from the cells with values around them.
#include <cstddef>
#include <functional>
#include <vector>

namespace velmara {

// For every cell of the gridSize × gridSize grid (indexed [i * gridSize + j]) that has no value
// (NaN) but a cell with a value within `radius` cells (centre to centre), calls
// reach(index, value, distance): `value` is the mean of the values within the radius weighted by
// 1 / distance², `distance` that of the nearest of them (at least 1). The grid is only read.
void SpreadIntoGaps(const std::vector<float>& values, int gridSize, int radius,
                    const std::function<void(std::size_t index, float value, float distance)>& reach);

}  // namespace velmara
