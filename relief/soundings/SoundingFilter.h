#pragma once
// The gridder's use of curvix's cleaning filter: the soundings placed in the window, handed to the
// filter in its own coordinates with parameters for a boat's sounder, and its verdict read back.
// The benchmark times the filter's passes on the same records.
#include <cstddef>
#include <vector>

#include "curvix/curvix.h"
#include "relief/soundings/SoundingGrid.h"

namespace velmara {

// A sounding placed in the window: its fractional cell, its bed height and weight.
struct TPlacedSounding {
  double x = 0, y = 0;
  float height = 0, weight = 0;
  std::size_t cell = 0;   // i * GridSize + j of the cell it falls in
  std::size_t input = 0;  // its index in the soundings given
};

// The usable soundings inside the window; `outside` counts the others (outside it, or without a
// depth or a weight).
std::vector<TPlacedSounding> PlaceSoundings(const TRasterWindow& window, const std::vector<TGridSounding>& soundings,
                                            std::size_t& outside);

// The filter's input for the placed soundings: records 0 ... n-1 are the soundings (Id = index + 1),
// two inactive records follow; the parameters in the filter's units.
struct TFilterRun {
  std::vector<curvix_sounding> Records;
  double Unit = 1;  // metres a plane unit
  float Radius = 0, Tolerance = 0, MinThreshold = 0, WeightAtMinZ = 1, WeightAtMaxZ = 1, FarWeight = 0,
        ThresholdPercent = 0;
  int32_t MeanOnly = 0;
};

TFilterRun PrepareFilter(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed,
                         const TSoundingGridSettings& settings);

// Sets rejected[k] for the placed soundings the filter rejected, leaving out those it only could
// not judge; false (nothing set) when the filter could not run.
bool RunFilter(const TRasterWindow& window, const std::vector<TPlacedSounding>& placed,
               const TSoundingGridSettings& settings, std::vector<char>& rejected);

}  // namespace velmara
