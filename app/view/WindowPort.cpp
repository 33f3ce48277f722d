/*
 * Connects the main window to a named platform message port. The constructor hands Handle to the
 * port as its callback. Handle serves the program's own messages at once and, only with automation
 * on, posts each message to the window's event loop, where Automate dispatches it to the private
 * helpers. The helpers find a control by comparing a message's name hash with ControlNameHash of
 * an objectName or caption, searching the open windows modal first, and drive it through Qt's own
 * signals and events. mouseTarget_ is the one state kept between messages, so a target message
 * must come before the mouse messages meant for that control.
 */
#include "app/view/WindowPort.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"
#include "app/view/ChartParts.h"
#include "app/view/ControlCommands.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "controls/KVTLED.h"
#include "controls/KVTTransBtn.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace velmara {

// port_ is declared last, so every member the callback reads is set before the port is created.
TWindowPort::TWindowPort(QMainWindow& window, TSceneView& view, const TMainControls& controls, TMainScene& scene, TChartParts* parts,
                         bool automation)
    : window_(window),
      view_(view),
      controls_(controls),
      scene_(scene),
      parts_(parts),
      automation_(automation),
      port_(Name, [this](const platform::TWindowMessage& m) { Handle(m); }) {}

// Every message number is tested in turn, without early returns, so the program's own messages are
// served whether or not automation is on. Those that need the chart do nothing when parts_ is
// null.
void TWindowPort::Handle(const platform::TWindowMessage& m) {
  if (m.number == ReloadBoatMessage && parts_) parts_->Boat->ReloadFromRegistry();
  // close() goes through the window's usual close handling, as a close from its title bar would.
  if (m.number == CloseMessage) window_.close();
  // The map-view tools move the chart to a position.
  if (m.number == MapUpdateMessage && parts_)
    parts_->Cameras->MapUpdate(static_cast<double>(m.wParam) * 1e-6, MapUpdateLongitude(m.lParam), MapUpdateHeading(m.lParam));
  if (m.number == TrackMessage && parts_) parts_->Tracks->Handle(static_cast<int>(m.wParam));
  // The plotter's cursor.
  if (m.number == CursorFromPlotterMessage && parts_) parts_->Plotter->CursorFromPlotter(m.wParam, m.lParam);
  // Without automation the outside commands end here. With it, the message is copied into the
  // posted call, since that call runs after Handle has returned.
  if (!automation_) return;
  // The commands of tests and automation run after the port's handler, in the order they came: a
  // press may open a modal window that a later command has to reach, and a click must not
  // overtake the press that chose what it places.
  QMetaObject::invokeMethod(&window_, [this, m] { Automate(m); }, Qt::QueuedConnection);
}

// Each test matches at most one number. The meaning of the parameters depends on the message: for
// a press, wParam is the name hash and lParam the item.
void TWindowPort::Automate(const platform::TWindowMessage& m) {
  if (m.number == PressMessage) Press(m.wParam, static_cast<int>(m.lParam));
  if (m.number == ReportStateMessage) ReportState();
  if (m.number == KeyMessage) KeyInView(static_cast<int>(m.wParam), m.lParam != 0);
  if (m.number == MouseButtonMessage)
    MouseInView(QRectF(view_.rect()).center(), m.lParam != 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                static_cast<Qt::MouseButton>(m.wParam), Qt::NoModifier);
  // Qualified because inside this class the bare name MouseMessage means the member function, not
  // the message number.
  if (m.number == velmara::MouseMessage) MouseMessage(m.wParam, m.lParam);
  if (m.number == PressInDialogMessage) PressInDialog(m.wParam, static_cast<int>(m.lParam));
  if (m.number == SetValueMessage) SetValue(m.wParam, m.lParam);
  // Later mouse messages go to this control until another target message arrives, so the target
  // must be sent first.
  if (m.number == MouseTargetMessage) mouseTarget_ = m.wParam;
  if (m.number == TypeMessage) TypeInto(m.wParam, m.lParam);
  // Both halves are millionths of a degree: a wParam of 52500000 writes latitude 52.5.
  if (m.number == SetPositionMessage && parts_) parts_->Position->WritePosition({m.wParam * 1e-6, m.lParam * 1e-6});
}

// Collects the readings into one line of name=value fields in a fixed order, with blanks inside
// most texts replaced so the line splits on blanks. Fields that need the chart are left out when
// parts_ is null.
void TWindowPort::ReportState() {
  // 1 only when the LED exists and is lit; a missing control reads as 0.
  auto lamp = [this](const char* name) {
    const auto* led = controls_.Get<TKVTLED>(name);
    return led && led->Status() ? 1 : 0;
  };
  // Reads the shown text of a line edit, combo box or label. Any other kind, or no control of that
  // name, gives an empty string, since qobject_cast of a null pointer is null.
  auto text = [this](const char* name) -> std::string {
    QWidget* widget = controls_.Get<QWidget>(name);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(widget)) return list->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    return "";
  };
  // The check state of a named action as "1" or "0"; "0" also when there is no such action.
  auto checked = [this](const char* name) {
    const QAction* action = controls_.Action(name);
    return std::string(action && action->isChecked() ? "1" : "0");
  };
  const auto* follow = controls_.Get<QCheckBox>("chkFollow");
  const auto* gps = controls_.Get<TKVTLED>("ledGPS");
  // The position boxes as the skipper reads them, without blanks: degrees|minutes|hemisphere.
  const std::string boxes = " boxLat=" + text("Lat_1") + "|" + text("Lat_2") + "|" + text("cbxN") + " boxLon=" + text("Long_1") + "|" +
                            text("Long_2") + "|" + text("cbxE");
  // The heads-up "Model Depth" value, its number only ("34.7 m" gives 34.7).
  std::string modelDepth = "0";
  // Stays "0" when the heads-up display has no such title or its text is empty. A text with no
  // blank is kept whole, since find gives npos and substr then takes it all.
  if (const int at = scene_.hudDisplayInfo->IndexOfTitle("Model Depth"); at >= 0) {
    const std::string value = scene_.hudDisplayInfo->Lines()[static_cast<std::size_t>(at)].Item;
    if (!value.empty()) modelDepth = value.substr(0, value.find(' '));
  }
  const TFrameLoop* frames = parts_ ? parts_->Frames.get() : nullptr;
  // The current camera's selector number (0 for the roam camera), roam mode and its height.
  char cameras[64] = "";
  // Left empty without the chart, so camera, roam and roamHeight are absent from the line rather
  // than zero.
  if (parts_)
    std::snprintf(cameras, sizeof cameras, " camera=%d roam=%d roamHeight=%.2f", parts_->Cameras->CurrentNumber(), parts_->Cameras->RoamOn() ? 1 : 0,
                  static_cast<double>(frames->RoamHeight()));
  // The layout on this screen: the palette tool bar's width, the status texts' font height in
  // pixels (-1: a point size) and the heads-up menu's layout (1: the large one).
  const auto* mouseText = controls_.Get<QWidget>("txtMouse");
  const std::string layout = " toolbarW=" + std::to_string(controls_.pnlLeftToolbar->width()) +
                             " statusFont=" + std::to_string(mouseText ? mouseText->font().pixelSize() : 0) +
                             " hudLarge=" + std::to_string(scene_.hudDisplayInfo->MenuScale == TGLMenuScale::gms1024x768 ? 1 : 0);
  // The wire-out box, its heads-up text (blanks as "|") and whether the net is shown.
  const auto* wire = controls_.Get<QSpinBox>("spnWireOut");
  // For example "120 m out" becomes "120|m|out"; an empty text is written as "-".
  std::string wireText = scene_.HudWire->text();
  std::replace(wireText.begin(), wireText.end(), ' ', '|');
  const std::string net = " wireOut=" + std::to_string(wire ? wire->value() : 0) + " wireText=" + (wireText.empty() ? "-" : wireText) +
                          " netShown=" + (scene_.Netform->visible() ? "1" : "0");
  // A text as one word: blanks as "_", "-" when empty.
  auto word = [](std::string value) {
    // The value is taken by copy, so the caller's string is untouched: "Lake Erie" gives
    // "Lake_Erie".
    std::replace(value.begin(), value.end(), ' ', '_');
    return value.empty() ? std::string("-") : value;
  };
  // The bearing tool (its text with the line break as "|", armed, "Bearing From Net" offered) and
  // the cursor read-out.
  const auto* mouseLabel = qobject_cast<const QLabel*>(mouseText);
  std::string bearing = " bearing=" + (parts_ ? parts_->Bearing->StateText() : std::string("-")) +
                        " mouse=" + word(mouseLabel ? mouseLabel->text().toStdString() : std::string());
  // Without the chart, bearingArmed and bearingNetItem are missing from the line.
  if (parts_) {
    const QAction* fromNet = window_.findChild<QAction*>("actBearingNet");
    bearing += std::string(" bearingArmed=") + (parts_->Bearing->Armed() ? "1" : "0") +
               " bearingNetItem=" + (fromNet && fromNet->isEnabled() ? "1" : "0");
  }
  // The palette chosen, the palettes listed ("|" between them) and where the legend is on the
  // screen (x,y,w,h), for a look at its colours.
  std::string palettes;
  // Each palette name is made one word before joining: "Deep Blue" and "Sand" give
  // "Deep_Blue|Sand". A missing or empty list gives "-".
  if (const auto* list = controls_.Get<QComboBox>("cbxPalette"))
    for (int i = 0; i < list->count(); ++i) palettes += (i ? "|" : "") + word(list->itemText(i).toStdString());
  const QWidget* legend = controls_.Get<QWidget>("DepthLegend");
  // Screen coordinates of the legend's top-left corner; without a legend all four numbers are 0.
  const QPoint legendAt = legend ? legend->mapToGlobal(QPoint(0, 0)) : QPoint();
  bearing += " palette=" + word(text("cbxPalette")) + " palettes=" + word(palettes) + " legend=" + std::to_string(legendAt.x()) + "," +
             std::to_string(legendAt.y()) + "," + std::to_string(legend ? legend->width() : 0) + "," +
             std::to_string(legend ? legend->height() : 0);
  // The lake state and its texts: the status texts, the heads-up text and the renderer's water
  // level in stored height units.
  const std::string lake =
      parts_ ? " lakeMode=" + std::to_string(parts_->Lake.LakeMode ? 1 : 0) + " lakeAlt=" + std::to_string(static_cast<int>(parts_->Lake.Altitude())) +
                   " lakeName=" + word(parts_->Lake.LakeName) + " altText=" + word(text("txtAlt")) + " lakeText=" + word(text("txtLake")) +
                   " hudInfo=" + word(scene_.hudInfo->text()) + " waterLevel=" +
                   std::to_string(static_cast<int>(scene_.TerrainRenderer1->settings().waterLevel)) + " seaMenu=" + checked("mnuSeaMode") +
                   " lakesMenu=" + checked("mnuLakesMode")
             : std::string();
  // The modal window open now: its caption and the rows of its lists, each row's columns joined by
  // "^" and the rows by ";".
  std::string dialog;
  // Only the active modal window is read. Each of its tree and list widgets becomes one field
  // named by its objectName: a tree with rows (a, b) and (c, d) gives a^b;c^d;, and an empty one
  // gives "-".
  if (QWidget* modal = QApplication::activeModalWidget()) {
    dialog = " dialog=" + word(modal->windowTitle().toStdString());
    for (const QTreeWidget* list : modal->findChildren<QTreeWidget*>()) {
      std::string rows;
      for (int r = 0; r < list->topLevelItemCount(); ++r) {
        // Cells go through word, so an empty cell shows as "-" and each row keeps its count of
        // columns.
        for (int c = 0; c < list->columnCount(); ++c) rows += (c ? "^" : "") + word(list->topLevelItem(r)->text(c).toStdString());
        rows += ";";
      }
      dialog += " " + list->objectName().toStdString() + "=" + (rows.empty() ? "-" : rows);
    }
    for (const QListWidget* list : modal->findChildren<QListWidget*>()) {
      std::string rows;
      for (int r = 0; r < list->count(); ++r) rows += word(list->item(r)->text().toStdString()) + ";";
      dialog += " " + list->objectName().toStdString() + "=" + (rows.empty() ? "-" : rows);
    }
  }
  // The fields appear in the line in this order. The parts' own StateText strings follow as they
  // come, only when the chart is set up.
  const std::string readOuts = boxes + " modelDepth=" + modelDepth + lake + dialog + cameras + bearing + " viewW=" + std::to_string(view_.width()) +
                               " viewX=" + std::to_string(view_.mapToGlobal(QPoint(0, 0)).x()) +
                               " viewY=" + std::to_string(view_.mapToGlobal(QPoint(0, 0)).y()) + " viewH=" + std::to_string(view_.height()) + layout + net +
                               (parts_ ? parts_->Marks->StateText() + parts_->Tracks->StateText() + parts_->Trawl->StateText() + parts_->Plotter->StateText() + parts_->ChartSource->StateText() : std::string());
  // Latitude, longitude and heading read 0 without the frame loop. The unit comes from the program
  // values, for example "ft" for feet.
  char line[200];
  std::snprintf(line, sizeof line, "state lat=%.5f lon=%.5f follow=%d nautrec=%d gps=%d depth=%d unit=%s cell=%d scaleZ=%.4f heading=%.1f",
                frames ? frames->Latitude() : 0.0, frames ? frames->Longitude() : 0.0, follow && follow->isChecked() ? 1 : 0,
                lamp("ledNautrec"), lamp("ledGPS"), lamp("ledDepth"), UnitLabel(Program().DepthUnit),
                parts_ ? parts_->Terrain->CellSize() : 0, static_cast<double>(scene_.TerrainRenderer1->scale().z),
                frames ? frames->BoatHeading() : 0.0);
  // gpsHint comes last and is the GPS lamp's tooltip as it stands, blanks included, so a reader
  // takes everything after "gpsHint=" as one value.
  TErrorLog(LogFor(Program().ProgramDir))
      .Append(std::string(line) + readOuts + " gpsHint=" + (gps ? gps->toolTip().toStdString() : std::string()), "state");
}

namespace {

// Presses one control as a user would: through its own handlers. False when the control is of a
// kind that cannot be pressed.
bool PressWidget(QWidget& widget, int item) {
  // Checked first: the transparent button gets its OnClick signal emitted directly, which runs the
  // handlers connected to it.
  if (auto* button = qobject_cast<TKVTTransparentButton*>(&widget)) {
    emit button->OnClick();
    return true;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
    // click() runs the button's whole press and release, toggling a checkable button and emitting
    // clicked as a mouse click would.
    button->click();
    return true;
  }
  if (auto* list = qobject_cast<QComboBox*>(&widget)) {
    // item is the entry index; out of range, nothing changes and false is returned.
    if (item < 0 || item >= list->count()) return false;
    list->setCurrentIndex(item);
    // setCurrentIndex emits only change signals. activated, the signal of a user's choice, is
    // emitted here so its handlers run even when the entry was already chosen.
    emit list->activated(item);
    return true;
  }
  if (auto* list = qobject_cast<QTreeWidget*>(&widget)) {
    // topLevelItem gives null for an index out of range, which is the refusal case here.
    QTreeWidgetItem* row = list->topLevelItem(item);
    if (!row) return false;
    // The selection is cleared first so the pressed row ends up the only one selected, as a single
    // click leaves it. itemClicked then reports column 0.
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    emit list->itemClicked(row, 0);
    return true;
  }
  if (auto* list = qobject_cast<QListWidget*>(&widget)) {
    if (item < 0 || item >= list->count()) return false;
    list->setCurrentRow(item);
    emit list->itemClicked(list->item(item));
    return true;
  }
  if (auto* pages = qobject_cast<QTabWidget*>(&widget)) {
    if (item < 0 || item >= pages->count()) return false;
    pages->setCurrentIndex(item);
    return true;
  }
  if (auto* slider = qobject_cast<QAbstractSlider*>(&widget)) {
    // For a slider, item is the value itself, not an index. setValue keeps it within the slider's
    // range, and sliderReleased is emitted for handlers that act only on release.
    slider->setValue(item);
    emit slider->sliderReleased();
    return true;
  }
  if (auto* number = qobject_cast<QSpinBox*>(&widget)) {
    // The value is kept within the spin box's range. Its change signal fires only when the value
    // actually changes.
    number->setValue(item);
    return true;
  }
  // Labels and other kinds return false, so PressInDialog looks on for another control of the same
  // name.
  return false;
}

// A caption as the user reads it: without the "&" that marks its short-cut letter.
QString ReadCaption(QString caption) {
  // "&&" is parked as a control character so that removing the marks keeps it as a literal "&".
  // For example "Save && &Close" becomes "Save \x1 &Close", then "Save \x1 Close", then "Save &
  // Close".
  caption.replace("&&", QString(QChar(0x1)));
  caption.remove('&');
  return caption.replace(QChar(0x1), "&");
}

QString CaptionOf(const QWidget& widget) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return ReadCaption(button->text());
  if (const auto* button = qobject_cast<const TKVTTransparentButton*>(&widget)) return ReadCaption(button->Caption());
  return {};
}

// An empty name never matches, so unnamed controls and captionless widgets are never chosen.
bool Named(const QString& name, std::int64_t nameHash) { return !name.isEmpty() && ControlNameHash(name.toStdString()) == nameHash; }

// The open windows other than the main one, the modal one first, then pop-up menus, then the rest.
std::vector<QWidget*> OpenWindows(const QMainWindow& main) {
  std::vector<QWidget*> windows;
  // The modal and pop-up windows go first, so a dialog's control wins over a same-named one
  // elsewhere. The find keeps a window already listed from coming twice, and the main window is
  // left out.
  if (QWidget* modal = QApplication::activeModalWidget()) windows.push_back(modal);
  if (QWidget* popup = QApplication::activePopupWidget()) windows.push_back(popup);
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top != &main && top->isVisible() && std::find(windows.begin(), windows.end(), top) == windows.end()) windows.push_back(top);
  return windows;
}

}  // namespace

void TWindowPort::KeyInView(int key, bool down) {
  // The window is activated and the view focused first, as a real key would reach the focused
  // view. The event is delivered synchronously and carries only the key code, no text.
  window_.activateWindow();
  view_.setFocus(Qt::OtherFocusReason);
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&view_, &event);
}

void TWindowPort::MouseInView(QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  window_.activateWindow();
  view_.setFocus(Qt::OtherFocusReason);
  // Sent events do not change the view's button state, so buttons() is built from the view's own
  // record. With the left button held, a right press gives left|right, and a release then drops
  // only right.
  Qt::MouseButtons held = view_.ButtonsDown();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
  // By Qt's rule a move carries NoButton as button(), while the held set stays in buttons().
  if (type == QEvent::MouseMove) button = Qt::NoButton;
  QMouseEvent event(type, at, view_.mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(&view_, &event);
}

void TWindowPort::MouseMessage(std::int64_t point, std::int64_t action) {
  static constexpr QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease,
                                           QEvent::MouseButtonDblClick};
  // kind indexes types: 0 press, 1 move, 2 release, 3 double-click; any other kind is dropped.
  const int kind = static_cast<int>(MouseActionKind(action));
  if (kind < 0 || kind > 3) return;
  Qt::KeyboardModifiers modifiers;
  if (MouseActionModifiers(action) & MouseShift) modifiers |= Qt::ShiftModifier;
  if (MouseActionModifiers(action) & MouseCtrl) modifiers |= Qt::ControlModifier;
  // The point is in the target's own pixels, from its top-left corner.
  const QPointF at(MousePointX(point), MousePointY(point));
  const auto button = static_cast<Qt::MouseButton>(MouseActionButton(action));
  // With a target set, the first visible control of that name in the open windows, modal first,
  // gets the event. The main window's controls are not searched, and when nothing matches the
  // event falls through to the 3D view.
  if (mouseTarget_ != 0)
    for (QWidget* window : OpenWindows(window_))
      for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisible() && Named(widget->objectName(), mouseTarget_)) {
          MouseInWidget(*widget, at, types[kind], button, modifiers);
          return;
        }
  MouseInView(at, types[kind], button, modifiers);
}

void TWindowPort::MouseInWidget(QWidget& widget, QPointF at, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  // The control's own top-level window is activated, not the main window.
  widget.window()->activateWindow();
  // The held set starts from the application's button state, not from the view's record that
  // MouseInView uses.
  Qt::MouseButtons held = QGuiApplication::mouseButtons();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) held |= button;
  if (type == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(button);
  if (type == QEvent::MouseMove) button = Qt::NoButton;
  QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(&widget, &event);
}


void TWindowPort::PressInDialog(std::int64_t nameHash, int item) {
  for (QWidget* window : OpenWindows(window_)) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      // Hidden or disabled controls are skipped, as a user could not press them.
      if (!widget->isVisible() || !widget->isEnabled()) continue;
      // Matches on the objectName or on the caption without its "&". When PressWidget refuses the
      // kind, the search goes on to later controls.
      if ((Named(widget->objectName(), nameHash) || Named(CaptionOf(*widget), nameHash)) && PressWidget(*widget, item)) return;
    }
    // Menu items of a pop-up menu or of the window.
    for (QAction* action : window->findChildren<QAction*>())
      if (action->isEnabled() && (Named(action->objectName(), nameHash) || Named(ReadCaption(action->text()), nameHash))) {
        // Triggering an action does not close the pop-up menu holding it, so the menu is closed
        // here as a click on the item would close it.
        action->trigger();
        if (auto* menu = qobject_cast<QMenu*>(window)) menu->close();
        return;
      }
  }
}

void TWindowPort::TypeInto(std::int64_t nameHash, std::int64_t key) {
  std::vector<QWidget*> windows = OpenWindows(window_);
  // The main window comes last, so a control of that name in a dialog or pop-up is typed into
  // first.
  windows.push_back(&window_);
  for (QWidget* window : windows)
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (!Named(widget->objectName(), nameHash) || !widget->isVisible()) continue;
      // The window is activated and the control focused before the key, so the key lands where a
      // user's typing would.
      window->activateWindow();
      widget->setFocus(Qt::OtherFocusReason);
      // A character is its own key (letters as their capitals); keys beyond Unicode carry no text.
      const bool character = key < Qt::Key_Escape;
      const char32_t point = static_cast<char32_t>(key);
      const QString text = character ? QString::fromUcs4(&point, 1) : QString();
      // Key 97 gives text "a" and code 65 ('A'). Qt::Key_Return is not below Qt::Key_Escape, so it
      // goes with its own code and no text.
      const int code = character ? static_cast<int>(text.toUpper().at(0).unicode()) : static_cast<int>(key);
      QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
      // A press and then a release, both synchronous, make one keystroke; only the first visible
      // match is typed into.
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
      QApplication::sendEvent(widget, &release);
      return;
    }
}

// Only spin boxes and line edits take a value. Other enabled controls of that name are passed over
// and the search goes on, with the main window searched last.
void TWindowPort::SetValue(std::int64_t nameHash, std::int64_t value) {
  std::vector<QWidget*> windows = OpenWindows(window_);
  windows.push_back(&window_);
  for (QWidget* window : windows)
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (!Named(widget->objectName(), nameHash) || !widget->isEnabled()) continue;
      if (auto* number = qobject_cast<QSpinBox*>(widget)) {
        number->setValue(static_cast<int>(value));
        return;
      }
      if (auto* text = qobject_cast<QLineEdit*>(widget)) {
        // setText does not emit editingFinished, so it is emitted here for handlers that act when
        // the user leaves the field. A value of 42 is written as "42".
        text->setText(QString::number(value));
        emit text->editingFinished();
        return;
      }
    }
}

// Looks first in the main window's own named controls, then in its actions by objectName. Unlike
// PressInDialog, no caption is matched.
void TWindowPort::Press(std::int64_t nameHash, int item) {
  for (const auto& [name, widget] : controls_.Widgets) {
    // A disabled control is passed over. The first enabled one of that name ends the search, even
    // when PressWidget refuses it.
    if (ControlNameHash(name.toStdString()) != nameHash || !widget->isEnabled()) continue;
    PressWidget(*widget, item);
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
