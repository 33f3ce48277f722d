#pragma once
// The boat's own soundings as a grid over a load's window: cleaned of spikes by curvix's filter,
// a cell the weighted mean of the soundings in it, small gaps between tracks filled from the cells
// around them. Heights are metres above the chart datum, positive up (a bed 20 m down is -20).
//
// Plain functions without shared state: they may run on any thread, several at once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "terrain/RasterWindow.h"

namespace velmara {

struct TGridSounding {
  double Lat = 0, Lon = 0;    // degrees, at the transducer
  float Depth = 0;            // metres below the surface, positive down
  std::optional<float> Tide;  // metres above the datum when a valid tide was in force
  float Weight = 1;           // the sounding's trust, relative; <= 0 leaves it out
  int64_t Id = 0;             // the caller's number, given back when the sounding is rejected
};

// The height of the bed a sounding measured: reduced by the tide when there was a valid one.
float BedHeight(const TGridSounding& sounding);

struct TSoundingGridSettings {
  // Cells without a sounding within this many cells of a sounded one are filled from those
  // around them; farther ones have no value.
  int FillCells = 3;
  bool Clean = true;
  // The cleaning filter's neighbourhood: a circle that holds about SearchSoundings soundings
  // where the boat has sounded, no larger than SearchCells cells and no smaller than
  // MinSearchMetres.
  float SearchSoundings = 30;
  float SearchCells = 4;
  float MinSearchMetres = 5;
  // A sounding off the bed its neighbours make by less than this is never rejected: metres, or
  // this share of the soundings' median depth when that is more (a sounder's error grows with it).
  float MinThresholdMetres = 1.0f;
  float MinThresholdShare = 0.02f;
  // The filter stops once every sounding lies this close to its neighbours' bed (metres).
  float Tolerance = 0.5f;
  // Rejected: off by more than this percentage of the largest offsets of the batch.
  float ThresholdPercent = 50;
  // The weight of the farthest neighbour against the nearest.
  float FarWeight = 0.5f;
};

struct TSoundingGrid {
  int GridSize = 0;
  // GridSize × GridSize heights, [i * GridSize + j], i east and j north as the raster's cells;
  // NaN where no sounding gives a value.
  std::vector<float> Metres;
  std::size_t Used = 0;         // soundings gridded
  std::size_t Outside = 0;      // soundings outside the window, or without a usable value
  std::size_t CellsSounded = 0;
  std::size_t CellsFilled = 0;  // cells filled from the sounded cells around them
  bool Cleaned = false;         // false when the filter did not run (switched off, or no memory)
  // The numbers of the soundings the filter rejected, to be marked in the store.
  std::vector<int64_t> RejectedIds;
};

TSoundingGrid GridSoundings(const TRasterWindow& window, const std::vector<TGridSounding>& soundings,
                            const TSoundingGridSettings& settings = {});

}  // namespace velmara
