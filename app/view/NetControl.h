#pragma once
// The main window's side of the trawl: "Apply net" on the palette tool bar opens "Net Details";
// the applied rig builds the net model and tells the logging program the opening; putting the net
// out or taking it in; the wire-out box while fishing (arrows at once, typing two seconds after
// the last key, "-" "+" "=" from the view); "Display Wireout", "Display Model Depth", "Display
// Trawl Info" and the "Cursor Information" window. Owned by the main window's parts, given what
// it needs by reference; main thread only.

#include "app/forms/NetFrm.h"
#include "app/forms/NetInfoFrm.h"
#include "app/scene/NetScene.h"
#include "app/view/NetUpdate.h"
#include "net/NetSetup.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QEvent;
class QSpinBox;
class QWidget;

namespace velmara {

class TCameraControl;
class TChartTerrain;
class TFrameLoop;
class TSceneView;
class TUserMessages;
struct TMainControls;

// What the net update is given, and the net files and the trawl window's colours.
struct TNetControlContext : TNetUpdateContext {
  std::filesystem::path netFolder;       // where the net files are kept
  std::function<bool()> PanelDark;       // the trawl window takes dark colours
};

class TNetControl : public QObject {
public:
  explicit TNetControl(const TNetControlContext& context);
  ~TNetControl() override;

  TNetState State;
  TNetSetup Setup;
  // The net comes in: a running net track is offered for saving.
  std::function<void()> NetTakenIn;
  bool NetOut() const { return netOut_; }
  // Null until "Apply net" first opened it.
  TNetFrm* Dialog() const { return dialog_.get(); }
  TfrmNetInfo* NetInfo() const { return netInfo_; }
  TfrmMouseInfo* MouseInfo() const { return mouseInfo_.get(); }

  void btnNetOutClick();
  void ApplyNetToScene();
  void SetNetOut(bool out);
  // The main window's part of "Cancel Net".
  void CancelNet();
  // Closing the program takes the net in.
  void TakeIn();
  // The net model's colours: normal (false) or marked.
  void SetNetColours(bool marked);

  void spnWireOutChange(int value);
  void tmrSaveWireLenghtTimer();
  void mnuDisplayWireoutClick();
  void mnuDisplayModelDepthClick();
  void mnuTrawlInfoClick();
  void panMouseClick();
  void ShowMouseInfo(double rangeNm, double bearing, double depth, double latitude, double longitude);

  // UpdateNet: the update pass, a map move, the net applied.
  void UpdateNet();
  // The net depth label on the net's place in the view (while the camera moves).
  void PlaceNetDepthLabel() { update_.PlaceNetDepthLabel(); }
  // The one-second tick: every 20th draws the Matchnet search area again.
  void SearchAreaTick();
  const TNetUpdate& Update() const { return update_; }
  // The net's position, status and colour for the state line.
  std::string StateText() const { return update_.StateText(); }
  // The tracks' setter of the net point (latitude, longitude, depth in metres).
  void SetNetPointHook(std::function<void(double lat, double lon, float depth)> hook) { update_.NetPoint = std::move(hook); }
  // The half-second tick: the trawl window while the net is out.
  void RefreshNetInfo();
  // The one-second tick after a boat rescale: the net is built again at the new scale.
  void RebuildIfOut();
  // The depth unit changes.
  void UnitChanging(TDepthUnit from);
  void ShowUnits(TDepthUnit to);
  // Around a map-resolution change to index k: the net is not shown at the highest resolution.
  void ResolutionChanging(int k);
  void ResolutionChanged(int k);

  QSpinBox* WireOutBox() const { return wireOut_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // "-" lowers the wire out by one, "+" and "=" raise it, while the view or the box has the keys.
  bool WireKey(const QString& text);
  void ShowWireText();
  void ClearNetPosition();
  double DisplayDepthAt(const glm::vec3& scenePoint) const;

  TNetControlContext context_;
  TNetUpdate update_;
  bool justApplied_ = false;
  int searchAreaCount_ = 0;
  QSpinBox* wireOut_ = nullptr;
  std::unique_ptr<TNetFrm> dialog_;
  QPointer<TfrmNetInfo> netInfo_;
  std::unique_ptr<TfrmMouseInfo> mouseInfo_;
  QTimer tmrSaveWireLenght_;
  bool netOut_ = false;
  bool typing_ = false;
  std::optional<bool> shownBeforeMaxResolution_;
};

}  // namespace velmara
