#pragma once
// The display settings the marks and lines are drawn with.

namespace velmara {

struct TMarkDisplay {
  int MarkHeight = 200;  // metres above the bed of new marks
  int LineHeight = 200;  // metres above the bed of new lines
  int PipeRadius = 2;    // tenths of a scene unit
  float MarkScale = 2.0f;
  int TrackLineWidth = 1;
  bool InshoreMode = false;

  int HeightScale() const { return InshoreMode ? 10 : 1; }
  // Mark and line heights outside 5 … 3800 m go back to the default of the operating scale.
  void Validate() {
    const int fallback = InshoreMode ? 50 : 200;
    if (MarkHeight < 5 || MarkHeight > 3800) MarkHeight = fallback;
    if (LineHeight < 5 || LineHeight > 3800) LineHeight = fallback;
  }
  static TMarkDisplay Defaults(bool inshore) {
    TMarkDisplay display;
    display.InshoreMode = inshore;
    display.MarkHeight = display.LineHeight = inshore ? 50 : 200;
    return display;
  }
};

}  // namespace velmara
