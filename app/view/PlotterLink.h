#pragma once
// The chart beside a chart plotter: the plotter's marks and lines shown in the 3D view, the
// skipper's marks and lines flagged "Display On Plotter" handed to the plotter, the cursor both
// ways, the boat's position sent, "Goto Plotter" and the plotter options. All through the plotter
// blocks (under their mutexes, through TShipData) and the plotter's window messages; without a
// plotter nothing happens. Given what it needs by reference; main thread only.

#include "app/view/PlotterSymbols.h"
#include "base/Geodesy.h"
#include "link/PlotterBlocks.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace velmara {

class TChartTerrain;
class TMainScene;
class TMarkEditing;
class TSceneView;
class TShipData;
class TUserMessages;
struct TMainControls;
namespace scene {
class SceneObject;
}

// The plotter settings of the display settings and the registry.
struct TPlotterSettings {
  int Kind = 2;            // 2 Keelplot, anything else Tavoplot
  int LinkLevel = 3;       // 0 no plotter; marks and lines written above 0, read above 1
  bool SharedMemoryOn = true;
  bool CursorExchange = true;
  int LineHeight = 200;    // metres above the bed
  int MarkHeight = 200;
};
// The stored heights ("PlotterLineHeight", "PlotterMarkHeight" under "\SOFTWARE\KVT\Velmara\Setup"),
// kept within 10 … 500; 200, or 50 inshore, when none is stored.
TPlotterSettings StoredPlotterSettings(bool inshore);
void StorePlotterHeights(const TPlotterSettings& settings);

struct TPlotterLinkHooks {
  // "Goto Plotter": move the chart there (the selection and the bearing tool cleared first).
  std::function<void(double lat, double lon)> MoveChartTo;
  std::function<bool()> MouseOverView;
  // The view's size factor for marks, as the boat is sized now.
  std::function<float()> ViewFactor;
};

class TPlotterLink {
public:
  TPlotterLink(TMainScene& scene, TSceneView& view, const TMainControls& controls, TChartTerrain& terrain, QWidget& window,
               const TUserMessages& messages, TShipData& ship, TMarkEditing& marks);
  ~TPlotterLink();
  TPlotterLink(const TPlotterLink&) = delete;
  TPlotterLink& operator=(const TPlotterLink&) = delete;

  TPlotterSettings Settings;
  TPlotterLinkHooks Hooks;

  // The skipper's flagged marks and lines into the chart's half of the blocks; clear-only at close.
  void WritePlotterMarks(bool clearOnly);
  void WritePlotterLines(bool clearOnly);
  // The plotter's marks and lines into the view when the plotter changed them (every one again
  // when forced: new terrain or new heights).
  void ReadPlotterObjects(bool force);
  // The terrain point under the mouse, to the plotter.
  void SendCursorToPlotter(const GeoPoint& point);
  // The tick: the mouse left the view after a cursor was sent → "no cursor" to the plotter.
  void CheckMouseLeftView();
  // Message 12346.
  void CursorFromPlotter(int64_t wParam, int64_t lParam);
  // The boat's position to the plotter when it changed, never while the mouse is over the view.
  void SendPositionToPlotter(const GeoPoint& point);
  void btnPlotterClick();
  void mnuPlotterSetupClick();
  // The plotter marks sized with the view.
  void RescalePlotterMarks(float factor);
  // Closing: the chart's marks and lines leave the plotter.
  void Closing();

  // "plotterMarks=N plotterLines=N plotterMarkIds=SLOT:SERIAL,… plotterCursor=0|1", for the
  // window port.
  std::string StateText() const;

private:
  void ShowMark(int slot, const TPlotterMark& mark);
  void ShowLine(int slot, const TPlotterLine& line);
  void RemoveObject(std::vector<scene::SceneObject*>& objects, int slot);
  void PlaceCursorSprite(double lat, double lon);
  bool Writing() const { return Settings.SharedMemoryOn && Settings.LinkLevel > 0; }

  TMainScene& scene_;
  TSceneView& view_;
  TChartTerrain& terrain_;
  QWidget& window_;
  const TUserMessages& messages_;
  TShipData& ship_;
  TMarkEditing& marks_;
  TPlotterSlotCopies<TPlotterMarkSlot, TPlotterMarks::PlotterSlots> markCopies_;
  TPlotterSlotCopies<TPlotterLineSlot, TPlotterLines::PlotterSlots> lineCopies_;
  std::vector<scene::SceneObject*> markObjects_ = std::vector<scene::SceneObject*>(TPlotterMarks::PlotterSlots, nullptr);
  std::vector<scene::SceneObject*> lineObjects_ = std::vector<scene::SceneObject*>(TPlotterLines::PlotterSlots, nullptr);
  std::vector<int> markSerials_ = std::vector<int>(TPlotterMarks::PlotterSlots, 0);
  int serial_ = 0;
  TCursorGate cursorGate_;
  bool cursorSent_ = false;
  TCursorParams lastPosition_{};
  float viewFactor_ = 1.0f;
  QObject links_;
};

}  // namespace velmara
