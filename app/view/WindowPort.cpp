#include "app/view/WindowPort.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ChartParts.h"
#include "app/view/ControlCommands.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "controls/KVTLED.h"
#include "controls/KVTTransBtn.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>

#include <cstdio>

namespace velmara {

TWindowPort::TWindowPort(QMainWindow& window, TSceneView& view, const TMainControls& controls, TMainScene& scene, TChartParts* parts,
                         bool automation)
    : window_(window),
      view_(view),
      controls_(controls),
      scene_(scene),
      parts_(parts),
      automation_(automation),
      port_(Name, [this](const platform::TWindowMessage& m) { Handle(m); }) {}

void TWindowPort::Handle(const platform::TWindowMessage& m) {
  if (m.number == ReloadBoatMessage && parts_) parts_->Boat->ReloadFromRegistry();
  if (m.number == CloseMessage) window_.close();
  // The map-view tools move the chart to a position.
  if (m.number == MapUpdateMessage && parts_)
    parts_->Cameras->MapUpdate(static_cast<double>(m.wParam) * 1e-6, MapUpdateLongitude(m.lParam), MapUpdateHeading(m.lParam));
  if (!automation_) return;
  if (m.number == PressMessage) Press(m.wParam, static_cast<int>(m.lParam));
  if (m.number == ReportStateMessage) ReportState();
  if (m.number == KeyMessage) KeyInView(static_cast<int>(m.wParam), m.lParam != 0);
  if (m.number == MouseButtonMessage) MouseInView(static_cast<Qt::MouseButton>(m.wParam), m.lParam != 0);
  if (m.number == SetPositionMessage && parts_) parts_->Position->WritePosition({m.wParam * 1e-6, m.lParam * 1e-6});
}

void TWindowPort::ReportState() {
  auto lamp = [this](const char* name) {
    const auto* led = controls_.Get<TKVTLED>(name);
    return led && led->Status() ? 1 : 0;
  };
  auto text = [this](const char* name) -> std::string {
    QWidget* widget = controls_.Get<QWidget>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentText().toStdString();
    return "";
  };
  const auto* follow = controls_.Get<QCheckBox>("chkFollow");
  const auto* gps = controls_.Get<TKVTLED>("ledGPS");
  // The position boxes as the skipper reads them, without blanks: degrees|minutes|hemisphere.
  const std::string boxes = " boxLat=" + text("Lat_1") + "|" + text("Lat_2") + "|" + text("cbxN") + " boxLon=" + text("Long_1") + "|" +
                            text("Long_2") + "|" + text("cbxE");
  // The heads-up "Model Depth" value, its number only ("34.7 m" gives 34.7).
  std::string modelDepth = "0";
  if (const int at = scene_.hudDisplayInfo->IndexOfTitle("Model Depth"); at >= 0) {
    const std::string value = scene_.hudDisplayInfo->Lines()[static_cast<std::size_t>(at)].Item;
    if (!value.empty()) modelDepth = value.substr(0, value.find(' '));
  }
  const TFrameLoop* frames = parts_ ? parts_->Frames.get() : nullptr;
  // The current camera's selector number (0 for the roam camera), roam mode and its height.
  char cameras[64] = "";
  if (parts_)
    std::snprintf(cameras, sizeof cameras, " camera=%d roam=%d roamHeight=%.2f", parts_->Cameras->CurrentNumber(), parts_->Cameras->RoamOn() ? 1 : 0,
                  static_cast<double>(frames->RoamHeight()));
  const std::string readOuts = boxes + " modelDepth=" + modelDepth + cameras;
  char line[200];
  std::snprintf(line, sizeof line, "state lat=%.5f lon=%.5f follow=%d nautrec=%d gps=%d depth=%d unit=%s cell=%d scaleZ=%.4f heading=%.1f",
                frames ? frames->Latitude() : 0.0, frames ? frames->Longitude() : 0.0, follow && follow->isChecked() ? 1 : 0,
                lamp("ledNautrec"), lamp("ledGPS"), lamp("ledDepth"), UnitLabel(Program().DepthUnit),
                parts_ ? parts_->Terrain->CellSize() : 0, static_cast<double>(scene_.TerrainRenderer1->scale().z),
                frames ? frames->BoatHeading() : 0.0);
  TErrorLog(LogFor(Program().ProgramDir))
      .Append(std::string(line) + readOuts + " gpsHint=" + (gps ? gps->toolTip().toStdString() : std::string()), "state");
}

void TWindowPort::KeyInView(int key, bool down) {
  window_.activateWindow();
  view_.setFocus(Qt::OtherFocusReason);
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&view_, &event);
}

void TWindowPort::MouseInView(Qt::MouseButton button, bool down) {
  window_.activateWindow();
  view_.setFocus(Qt::OtherFocusReason);
  const QPointF centre = QRectF(view_.rect()).center();
  const Qt::MouseButtons held = down ? (view_.ButtonsDown() | button) : (view_.ButtonsDown() & ~Qt::MouseButtons(button));
  QMouseEvent event(down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, centre, view_.mapToGlobal(centre), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&view_, &event);
}

void TWindowPort::Press(std::int64_t nameHash, int item) {
  for (const auto& [name, widget] : controls_.Widgets) {
    if (ControlNameHash(name.toStdString()) != nameHash || !widget->isEnabled()) continue;
    if (auto* button = qobject_cast<TKVTTransparentButton*>(widget)) emit button->OnClick();
    if (auto* check = qobject_cast<QCheckBox*>(widget)) check->click();
    if (auto* list = qobject_cast<QComboBox*>(widget); list && item >= 0 && item < list->count()) {
      list->setCurrentIndex(item);
      emit list->activated(item);
    }
    return;
  }
  // Menu items: the window's own, and those of the pop-up menus its parts add (such as "Auto"'s).
  for (QAction* action : window_.findChildren<QAction*>())
    if (ControlNameHash(action->objectName().toStdString()) == nameHash && action->isEnabled()) {
      action->trigger();
      return;
    }
}

}  // namespace velmara
