#pragma once
// The chart's marks and lines flagged "Display On Plotter", written into the chart's half of the
// plotter blocks: every slot cleared first (so a mark flagged, then deleted, leaves the plotter),
// then the flagged entries in table order, then the system-changed flag last, for the plotter to
// read once it sees it. The plotter takes 32 marks and 32 lines of 100 nodes.

#include "link/PlotterBlocks.h"
#include "marks/MarkTable.h"

namespace velmara {

struct TPlotterWriteResult {
  int written = 0;
  int leftOut = 0;  // flagged entries beyond the plotter's slots
};

// Types 1, 2, 3, 6 and 7 with their symbol, colour and name; 4, 5 and 8 … 10 position and depth
// only; others are not written.
TPlotterWriteResult WritePlotterMarks(TPlotterMarks& block, const TMarkTable& marks, bool clearOnly);
// Lines and tracks (100 … 102): colour, the entry's position, then its nodes in table order.
TPlotterWriteResult WritePlotterLines(TPlotterLines& block, const TMarkTable& marks, const TLineNodeTable& nodes, bool clearOnly);

inline constexpr const char* PlotterMarksFullMessage = "The plotter takes at most 32 marks";
inline constexpr const char* PlotterLinesFullMessage = "The plotter takes at most 32 lines";

}  // namespace velmara
