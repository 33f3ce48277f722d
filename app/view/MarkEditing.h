#pragma once
// The main window's side of the marks and lines: the mark manager with its scene objects, placing
// them from the "Marks" and "Lines" menus and the drop keys F2 … F7, selecting, dragging,
// re-depthing, describing, re-colouring and deleting them in the 3D view, the mark editor tool bar
// and the plots combo. Given the scene, the view, the controls, the terrain and the database by
// reference; main thread only.
//
// The view's mouse reaches it before the cameras: a grabbed mark is dragged instead of the view
// turned (the cameras ask MarkGrabbed()), and the placing hand cursor stays while a placing runs
// (Placing()). The selection is held by its key, so rebuilds that free objects never leave it
// pointing at a freed one.

#include "base/Geodesy.h"
#include "marks/LinesMarksRules.h"
#include "marks/MarkDisplay.h"
#include "marks/MarkPlacing.h"
#include "marks/MarkTerrain.h"
#include "marks/dTBMarks.h"
#include "marks/uMarksLines.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QMainWindow;
class QMenu;
class QMouseEvent;

namespace velmara {

class TBoatRescale;
class TChartTerrain;
class TMainScene;
class TMarkDatabase;
class TSceneView;
class TUserMessages;
struct TMainControls;

class TMarkEditing : public TMarkToolbarOwner, public TMarkListOwner {
public:
  // `panelDark`: whether the panels show the night scheme (the tool bar follows it).
  TMarkEditing(TMainScene& scene, TSceneView& view, const TMainControls& controls, QMainWindow& window, TChartTerrain& terrain,
               TMarkDatabase& database, const TUserMessages& messages, TBoatRescale& rescale, std::function<bool()> panelDark);
  ~TMarkEditing() override;
  TMarkEditing(const TMarkEditing&) = delete;
  TMarkEditing& operator=(const TMarkEditing&) = delete;

  TMarksLines& Marks() { return *marks_; }
  const TMarkTerrain& MarkTerrain() const { return *markTerrain_; }
  // An object picked in the view that is no mark: true when its owner took it (the live track
  // lines show their details); the selection is then given up.
  std::function<bool(const scene::SceneObject& object)> OtherObjectPicked;
  // The live track line the tool bar shows the details of ("Boat Track", "Net Track"): where range
  // and bearing measure to; none for another heading or a hidden line.
  std::function<std::optional<glm::vec3>(const QString& heading)> LiveTrackAt;
  // After each change of the marks and lines the plotter may be shown (a mark placed, moved,
  // deleted or flagged, a rebuild).
  std::function<void()> MarksChanged;
  TdlgTBMarks& Toolbar() { return *toolbar_; }
  // The chart's lake state (the terrain's): placing, the depth labels, the drag ceiling and the
  // slider measure from its surface.
  const TWaterLevel& Water;
  // After the manager: go to a stored position ("Goto Location" there), and go back to sea level
  // first when the user asked to (then the sea's own reload goes there).
  std::function<void(const GeoPoint&)> GotoPosition;
  std::function<void(const GeoPoint&)> ReturnToSeaAt;

  // "View Mark Records" (kListMarks) and "View Line Records" (kListLines): the manager, modal;
  // afterwards the plots and the objects are refreshed when anything changed, and a go-to runs.
  void ViewRecords(int listKind);
  // The manager's rows: a deleted one leaves the view at once, an updated one takes its plot.
  void RowDeleted(int32_t key) override;
  void RowUpdated(int32_t key, int32_t group, const std::optional<std::string>& desc) override;

  // Start-up: the stored marks, lines and plots, the plots combo on "All Plots", and the objects.
  void LoadAtStart();
  // Clears the selection and shows the marks and lines again (after a load, a vertical scale
  // change, "Apply Changes", a filter change).
  void Rebuild();
  // The same once the events being handled now are done; several requests make one rebuild.
  void RequestRebuild();
  // Sizes the marks with the view (the one-second timer, beside the boat).
  void RescaleMarks(float factor) { marks_->RescaleMarks(factor); }
  // Fills the plots combo again from the database, keeping the chosen plot by its key (else "All
  // Plots"), and rebuilds when the filter changed.
  void RefillPlots();

  void GLSceneViewer1MouseDown(QMouseEvent* event);
  void GLSceneViewer1MouseMove(QMouseEvent* event);
  void GLSceneViewer1MouseUp(QMouseEvent* event);
  void GLSceneViewer1DblClick(QMouseEvent* event);
  // A mark or line is selected and may be dragged.
  bool MarkGrabbed() const { return markGrabbed_; }
  // A placing is under way (a mark, a line's start or its next node): the hand cursor stays.
  bool Placing() const;

  // The selection's key, or -1.
  int32_t SelectedKey() const { return selectedKey_; }
  // The marks and lines shown (key:type:lat:lng:stored height:shown height:pipe nodes:view x:view y:
  // description with "_" for blanks), the selection, the edit mode and the filter, for the window
  // port.
  std::string StateText() const;

  // The tool bar's range and bearing from the boat to the selection (the frame loop's tick too,
  // as the boat moves).
  void UpdateRangeAndBearing();
  // The bearing tool's placement mode on or off (off only while it is the bearing's).
  void SetBearingMode(bool on);
  bool BearingMode() const { return marks_->EditMode == emBearing; }

  // Drops a mark of a type and colour at the boat (F2 … F7).
  void DropAtBoat(int32_t markType, int32_t colour);
  // The colour dialog of "Custom Colour"; tests put their own answer here. None when cancelled.
  std::function<std::optional<QColor>()> ChooseColour;

  // The tool bar's actions.
  void DescriptionTyped() override;
  void DescriptionLeft() override;
  void DepthMoved(int value) override;
  void DepthReleased() override;
  void SaveClicked() override;
  void DeleteClicked() override;
  void ColourChosen(int colour) override;
  void PlotChosen(int index) override;
  void KeyboardClicked() override;
  void ShowMessage(const QString& text) override;
  QStringList PlotItems(int& index) const override;

private:
  void BuildMenus();
  // A placing entry: type, colour (none: ask the colour dialog) and mode.
  void StartPlacing(int32_t markType, std::optional<int32_t> colour, int32_t mode);
  void cbxPlotsChange(int index);
  void ApplyPlotFilter(int index);

  scene::SceneObject* Selected() const;
  // The object under a view pixel, helpers left out.
  scene::SceneObject* PickObject(const QPointF& at) const;
  void Select(scene::SceneObject& object, bool highlight);
  // Restores the selection's colours and forgets it; a description waiting to be saved is saved.
  void Deselect();
  void FlushPendingSave();
  void Recolour(scene::SceneObject& object, int32_t colour);
  void ShowSelectedDetails(bool showToolbar);
  // The depth label; `takeHeight`: the selection was moved or re-depthed, its height is stored.
  void UpdateDepthLabel(bool takeHeight);
  void ResetDepthSlider();
  void SaveMovedMark();
  void SaveCurrentMark();
  void DeleteSelected();
  void Unselect();
  // "Display On Plotter" ticked or unticked for the selection; "Remove all from Plotter".
  void DisplayOnPlotter(bool checked);
  void RemoveAllFromPlotter();
  void TellPlotter();
  void tmrSaveMarkTimer();

  TMainScene& scene_;
  TSceneView& view_;
  const TMainControls& controls_;
  QMainWindow& window_;
  TChartTerrain& terrain_;
  TMarkDatabase& database_;
  const TUserMessages& messages_;
  TBoatRescale& rescale_;
  std::function<bool()> panelDark_;
  TMarkDisplay display_;
  std::unique_ptr<TMarkTerrain> markTerrain_;
  std::unique_ptr<TMarksLines> marks_;
  std::unique_ptr<TdlgTBMarks> toolbar_;
  std::vector<TPlotChoice> plots_;

  // The selection, by key, with its colours before highlighting.
  int32_t selectedKey_ = -1;
  TMarkRecord CurrentRecord;
  bool markGrabbed_ = false;
  bool justCreated_ = false;
  bool dragBlocked_ = false;
  std::optional<glm::vec3> dragAnchor_;
  glm::vec3 dragStart_{0.0f};
  bool highlighted_ = false;
  glm::vec4 savedAmbient_{0.0f}, savedDiffuse_{0.0f}, savedEmission_{0.0f};
  glm::vec4 savedLineColour_{0.0f};  // a stored track's own colour while it is shown yellow
  int32_t lineKey_ = -1;  // the line being drawn
  QPointF lastClick_;
  int sliderMax_ = 0;

  QTimer tmrSaveMark_;
  bool rebuildPending_ = false;
  QMenu* ppmMarks_ = nullptr;
  QMenu* ppmLines_ = nullptr;
  QMenu* ppmMarkOptions_ = nullptr;
  QAction* deleteItem_ = nullptr;
  QAction* plotterItem_ = nullptr;
  QAction* removeAllItem_ = nullptr;
  // The context of every connection made here: declared last, so they go first.
  QObject links_;
};

}  // namespace velmara
