#pragma once
// The rules of placing and editing marks and lines in the view that need no window: a click on
// the terrain in each edit mode, dragging a selection, the depth slider, and the range and bearing
// texts of the mark editor. The view's mouse handling (app/view/MarkEditing) calls these.

#include "marks/uMarksLines.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace velmara {

// What a click on the terrain did.
enum class TPlaceResult {
  Nothing,      // idle, or nothing hit: the mode is kept so the next click tries again
  MarkCreated,  // the new mark is `rec`
  LineStarted,  // `rec` is the new line, now being drawn
  LineExtended, // a node was added; the line goes on while Shift is held
  LineEnded,    // a node was added without Shift: the line is finished
  Failed,       // the mark manager said why
};

// Step 3 of a click: in mode 1 a mark, in mode 3 a line, in mode 4 one more node of `lineKey`
// (the mode goes back to 0 unless Shift is held).
TPlaceResult PlaceOnTerrain(TMarksLines& marks, int x, int y, bool shift, int32_t lineKey, TMarkRecord& rec);

// Dragging a selection: the position for the cursor's point on the selection's level, or none when
// the move is refused (outside the loaded map, or below the bed there). More than 100 m above the
// water surface is clamped to that height.
std::optional<glm::vec3> DragTarget(const TMarksLines& marks, const TMarkTerrain& terrain, const TWaterLevel& water,
                                    const glm::vec3& position, const glm::vec3& anchor, const glm::vec3& cursor);

// The depth slider of the mark editor: from −100 m above the water surface (below the bed if the
// object lies deeper) to the bed's depth, the value counted so that value + depth + 100 + lake
// altitude = bed depth for every object, at sea and on a lake.
struct TDepthSlider {
  int Min = -100, Max = 0, Value = 0, Step = 1;
};
// `bedDepth` and `height` metres below the sea's reference level (positive down).
TDepthSlider DepthSliderFor(int bedDepth, int height, double lakeAltitude);
// The height (metres above the reference level) a slider value stands for.
double SliderHeight(int value, int max, double lakeAltitude);

// The plots combo: "All Plots", "No Plots", then the plots of the plot list ("key=description")
// in order. An index gives the filter (none or 0: all plots, 1: none, n >= 2: the key of plot
// n − 2), and a filter its index (all plots for a plot no longer listed).
struct TPlotChoice {
  int32_t Key = 0;
  std::string Description;
};
std::vector<TPlotChoice> PlotChoices(const std::vector<std::string>& plotList);
int32_t PlotFilterOf(int index, const std::vector<TPlotChoice>& plots);
int PlotIndexOf(int32_t filter, const std::vector<TPlotChoice>& plots);

// "Range: 1.00 nm" / "Range: 512.3 m" and "Bearing: 45" from the boat to a position; with nothing
// to measure, "Range: " and "Bearing: ".
std::string RangeLabel(std::optional<double> metres);
std::string BearingLabel(std::optional<double> degrees);

}  // namespace velmara
