#pragma once
// The plotter's side of the plotter link for tests and demonstrations: owns the blocks TVP_Data,
// TVP_Marks and TVP_Lines with their mutexes, takes text commands that put marks, lines, a view
// and a cursor on "the plotter", and describes what the chart wrote into its half of the blocks.

#include "link/PlotterBlocks.h"
#include "platform/SharedMemory.h"

#include <functional>
#include <string>
#include <vector>

namespace velmara::plottersim {

class PlotterSim {
public:
  // Throws std::system_error when a block cannot be created; `replaceExisting` removes blocks a
  // killed simulator left behind.
  explicit PlotterSim(bool replaceExisting);

  // One command line: "mark SLOT LAT LON SYMBOL COLOUR NAME", "clear-mark SLOT",
  // "line SLOT COLOUR LAT,LON …", "clear-line SLOT", "view LAT LON LAT LON", "cursor LAT LON",
  // "cursor-off". Slots count from 1. The cursor goes to the chart through `sendCursor`. Returns
  // an error text, empty when the command was done.
  std::string Command(const std::string& line, const std::function<void(int64_t, int64_t)>& sendCursor);

  // When the chart set its system-changed flag: one line for each of its marks and lines
  // ("chart-mark SLOT LAT LON SYMBOL COLOUR NAME DEPTH", "chart-line SLOT COLOUR NODES FIRST LAST")
  // and "chart-done", the flags cleared; nothing otherwise.
  std::vector<std::string> TakeChartObjects();

private:
  template <typename Record, typename Change>
  void Write(platform::SharedBlockOwner& block, Change change);

  platform::SharedBlockOwner data_, marks_, lines_;
};

}  // namespace velmara::plottersim
