/*
 * Maps a click on the terrain in the current edit mode to a mark, a new line or one more node, and
 * reports the outcome. It also works out where a dragged selection may go, and converts between
 * heights and the depth slider in both directions. The same plot-combo indexing is used in both
 * directions, and the bearing and range labels are formatted here.
 */
#include "marks/MarkPlacing.h"

#include "base/Geodesy.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace velmara {

TPlaceResult PlaceOnTerrain(TMarksLines& marks, int x, int y, bool shift, int32_t lineKey, TMarkRecord& rec) {
  // In every placing mode the terrain is picked first. A miss returns Nothing and keeps the mode,
  // so the next click tries again.
  switch (marks.EditMode) {
    case emPlaceMark:
      if (!marks.PickTerrain(x, y)) return TPlaceResult::Nothing;
      return marks.CreateMark(x, y, rec) ? TPlaceResult::MarkCreated : TPlaceResult::Failed;
    case emStartLine:
      if (!marks.PickTerrain(x, y)) return TPlaceResult::Nothing;
      return marks.CreateLine(x, y, rec) ? TPlaceResult::LineStarted : TPlaceResult::Failed;
    case emExtendLine:
      if (!marks.PickTerrain(x, y)) return TPlaceResult::Nothing;
      // A failed node leaves the mode at emExtendLine.
      if (!marks.AddPipeNode(lineKey, x, y)) return TPlaceResult::Failed;
      if (shift) return TPlaceResult::LineExtended;
      marks.EditMode = emIdle;
      return TPlaceResult::LineEnded;
    default:
      return TPlaceResult::Nothing;
  }
}

std::optional<glm::vec3> DragTarget(const TMarksLines& marks, const TMarkTerrain& terrain, const TWaterLevel& water,
                                    const glm::vec3& position, const glm::vec3& anchor, const glm::vec3& cursor) {
  // Moving by the cursor's offset from the anchor keeps the grabbed point under the cursor. For
  // example, position (10,5,10), anchor (12,5,10) and cursor (15,5,10) give (13,5,10).
  glm::vec3 target = position + (cursor - anchor);
  const std::optional<float> bed = terrain.BedHeight(target);
  // No bed height means the point is outside the loaded map; that and a point under the bed are
  // refused.
  if (!bed || target.y < *bed) return std::nullopt;
  const float ceiling = marks.MetresToScene(water.Altitude() + 100.0);
  // The ceiling is 100 m above the water's altitude, converted to scene units.
  target.y = std::min(target.y, ceiling);
  return target;
}

TDepthSlider DepthSliderFor(int bedDepth, int height, double lakeAltitude) {
  TDepthSlider slider;
  slider.Max = bedDepth;
  // Example: bed depth 300, height 150 and lake altitude 0 give value 50 (50 + 150 + 100 + 0 =
  // 300), Min −100 and Step 10.
  slider.Value = static_cast<int>(std::lround(bedDepth - height - 100 - lakeAltitude));
  // The minimum goes below −100 − lake altitude only when the value itself does.
  slider.Min = std::min(static_cast<int>(std::lround(-lakeAltitude)) - 100, slider.Value);
  slider.Step = bedDepth <= 100 ? 1 : 10;
  return slider;
}

// This undoes DepthSliderFor. For value 50, max 300 and lake altitude 0 it gives −150, which is
// 150 m below the reference level.
double SliderHeight(int value, int max, double lakeAltitude) { return lakeAltitude + 100.0 + value - max; }

std::vector<TPlotChoice> PlotChoices(const std::vector<std::string>& plotList) {
  std::vector<TPlotChoice> plots;
  for (const std::string& item : plotList) {
    const std::size_t equals = item.find('=');
    const std::optional<long long> key = ParseInteger(item.substr(0, equals));
    // An entry without '=' or with a key that is not an integer is skipped, so later plots move up
    // one index.
    if (equals == std::string::npos || !key) continue;
    plots.push_back({static_cast<int32_t>(*key), item.substr(equals + 1)});
  }
  return plots;
}

int32_t PlotFilterOf(int index, const std::vector<TPlotChoice>& plots) {
  if (index == 1) return kNoPlots;
  if (index >= 2 && static_cast<std::size_t>(index - 2) < plots.size()) return plots[static_cast<std::size_t>(index - 2)].Key;
  // Index 0, negative indices and indices past the plots all mean every plot.
  return kAllPlots;
}

int PlotIndexOf(int32_t filter, const std::vector<TPlotChoice>& plots) {
  if (filter == kNoPlots) return 1;
  for (std::size_t i = 0; i < plots.size(); ++i)
    if (plots[i].Key == filter) return static_cast<int>(i) + 2;
  return 0;
}

std::string RangeLabel(std::optional<double> metres) { return "Range: " + (metres ? DistanceText(*metres) : std::string()); }

std::string BearingLabel(std::optional<double> degrees) {
  if (!degrees) return "Bearing: ";
  // A negative bearing is turned by a full circle: −45 becomes 315.
  double value = *degrees < 0 ? *degrees + 360.0 : *degrees;
  std::string text = FormatFloat(value, "0");
  // A bearing just under 360, such as 359.6, rounds to "360" and is shown as 0.
  if (text == "360") text = "0";
  return "Bearing: " + text;
}

}  // namespace velmara
