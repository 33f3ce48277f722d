#pragma once
// Soundings as a boat's sounder takes them over a known bed: parallel lines of pings across a
// block of a window's cells, with sounder noise and an occasional spike.
#include <cstdint>
#include <functional>
#include <vector>

#include "relief/soundings/SoundingGrid.h"

namespace velmara::test {

struct TBoatRunPlan {
  int FirstCell = 0, LastCell = 0;  // the block covered: cells First ... Last on both axes
  double LineSpacing = 2.0;         // cells between lines (which run east-west)
  double PingSpacing = 0.4;         // cells between pings along a line
  double Noise = 0.3;               // metres, the sounder's standard deviation
  double SpikeShare = 0.0;          // share of pings that are spikes of 5 ... 15 m up or down
  unsigned Seed = 1;
};

struct TBoatRun {
  std::vector<TGridSounding> Soundings;  // Id = the sounding's index + 1
  std::vector<int64_t> SpikeIds;         // sorted
};

// The bed is given as metres (positive up) of a fractional window cell.
TBoatRun RunBoat(const TRasterWindow& window, const TBoatRunPlan& plan, const std::function<double(double, double)>& bed);

// A bed of hills, -30 m on average, rising at most `height` / 40 m a cell.
std::function<double(double, double)> HillyBed(double height);

}  // namespace velmara::test
