/*
 * Joins the main window to the track recorder for the boat and net tracks, each kept in index 0 or
 * 1 of states_, drawings_ and limitDialogOpen_. Ticking an action starts a track in the recorder,
 * whose codes come back through the window port to Handle. Handle draws the live line, shows the
 * saving window, finishes a save, asks at the point limit, or adds saved tracks to the marks.
 * Unticking asks whether to save, sends the matching command, and leaves the action disabled until
 * Saved re-enables it. FormClose asks for both kinds, then shuts the recorder down, each wait
 * bounded by WaitLimitMs.
 */
#include "app/view/TrackLines.h"

#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/MarkDatabase.h"
#include "app/view/MarkEditing.h"
#include "app/view/UserMessages.h"
#include "app/view/WindowPort.h"
#include "base/Geodesy.h"
#include "controls/KVTLED.h"
#include "controls/KVTTransBtn.h"
#include "marks/MarkDates.h"
#include "marks/dTimerDialog.h"
#include "platform/MessagePort.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "scene/objects/Frustum.h"
#include "scene/objects/Line.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace velmara {
namespace {

// The resolution index that MayChangeResolution checks against a running net track.
constexpr int kHighestResolution = 5;

// 0x00BBGGRR of a scene colour.
int32_t Bgr(const scene::Colour& colour) {
  // Each channel is clamped to [0,1], scaled and rounded. For example, r=1, g=0.5, b=0 gives 255 |
  // 128<<8 = 0x0080FF.
  auto byte = [](float v) { return static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return byte(colour.r) | (byte(colour.g) << 8) | (byte(colour.b) << 16);
}

// The journals lie beside the database file (one of this machine), else in the user's folder.
std::filesystem::path JournalFolder(const TDatabaseSettings& settings) {
  // A path with a ':' anywhere, or a bare file name like "marks.db", falls back to the user
  // folder. "data/marks.db" gives "data/tracks".
  const std::filesystem::path database(settings.Database);
  if (settings.Database.find(':') == std::string::npos && database.has_parent_path()) return database.parent_path() / "tracks";
  return UserDir() / "data" / "tracks";
}

// Runs pending events for up to 50 ms per call, so the wait loops still let the recorder's posted
// codes reach Handle.
void Pump() { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); }

}  // namespace

TTrackLines::TTrackLines(const TTrackLinesContext& context, TTrackRecorderSettings settings) : context_(context) {
  TMainScene& scene = context_.scene;
  // Converts through the marks on every call, so it follows the marks' current scale.
  const TMetresToScene toScene = [this](double metres) { return context_.marks.Marks().MetresToScene(metres); };
  for (scene::Line* line : {scene.BoatTrackLine, scene.NetTrackLine}) {
    line->setNodesVisible(false);
    line->setVisible(false);
  }
  // Slot 0 is the boat and slot 1 the net, to match Index. The two drawings differ only in their
  // line, their start marker and the last flag.
  drawings_[0] = std::make_unique<TTrackDrawing>(*scene.BoatTrackLine, *scene.BoatTrackStart, context_.markTerrain, toScene, false);
  drawings_[1] = std::make_unique<TTrackDrawing>(*scene.NetTrackLine, *scene.NetTrackStart, context_.markTerrain, toScene, true);

  TTrackRecorder::TOptions options;
  options.Database = context_.database.Settings();
  options.JournalFolder = JournalFolder(options.Database);
  options.Settings = settings;
  // Each recorder code is posted as TrackMessage to the window port, which sends it back to Handle
  // on the main thread.
  options.Post = [](int code) { platform::PostMessage(TWindowPort::Name, {TrackMessage, code, 0}); };
  recorder_ = std::make_unique<TTrackRecorder>(std::move(options));

  // The default question is a modal Yes/No box: true only for Yes. information picks the icon
  // only.
  Ask = [this](const QString& question, bool information) {
    QMessageBox box(information ? QMessageBox::Information : QMessageBox::Question, context_.window.windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::No, &context_.window);
    return box.exec() == QMessageBox::Yes;
  };

  menu_ = context_.window.findChild<QMenu*>("ppmTrackLines");
  const TMainControls& controls = context_.controls;
  auto popup = [this](QWidget* under) {
    // With no ppmTrackLines menu, the button and the lamps do nothing. The menu opens below the
    // widget's bottom-left corner.
    if (menu_) menu_->popup(under->mapToGlobal(QPoint(0, under->height())));
  };
  if (auto* button = controls.Get<TKVTTransparentButton>("btnTracking")) {
    button->setEnabled(true);
    // Made with links_ as context, these connections end when links_ is destroyed, before the
    // other members.
    QObject::connect(button, &TKVTTransparentButton::OnClick, &links_, [button, popup] { popup(button); });
  }
  for (const char* name : {"shpBoatTracking", "shpNetTracking"})
    if (auto* lamp = controls.Get<TKVTLED>(name)) {
      lamp->SetColorOn(QColor(0, 255, 0));
      lamp->SetColorOff(QColor(255, 0, 0));
      lamp->SetStatus(false);
      QObject::connect(lamp, &TKVTLED::OnClick, &links_, [lamp, popup] { popup(lamp); });
    }
  for (const TTrackKind kind : {TTrackKind::Boat, TTrackKind::Net})
    if (QAction* action = Action(kind))
      QObject::connect(action, &QAction::triggered, &links_, [this, kind](bool checked) { ActionToggled(kind, checked); });
  // Only "Track Boat" is enabled here; the net action follows UpdateNetAction.
  if (QAction* boat = Action(TTrackKind::Boat)) boat->setEnabled(true);
  if (auto* follow = controls.Get<QCheckBox>("chkFollow"))
    QObject::connect(follow, &QCheckBox::toggled, &links_, [this] { UpdateNetAction(); });
  UpdateNetAction();

  // Owned by the main window through its parent. It is built once and reused by Saving and Saved.
  savingWindow_ = new QLabel(&context_.window, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
  savingWindow_->setObjectName("frmTrackSaving");
  savingWindow_->setMargin(16);
  savingWindow_->setFrameStyle(QFrame::Box);
}

TTrackLines::~TTrackLines() = default;

TTrackRecorderSettings TTrackLines::StoredSettings() {
  TTrackRecorderSettings settings;
  platform::TRegistry registry;
  if (!registry.OpenKeyReadOnly(std::string(platform::kVelmaraKey) + "\\Setup")) return settings;
  // Values out of range are ignored. For example, TrackMaxPoints of 1 keeps the default.
  if (const std::optional<int> most = registry.ReadInteger("TrackMaxPoints"); most && *most >= 2) settings.MaxPoints = static_cast<std::size_t>(*most);
  if (const std::optional<int> step = registry.ReadInteger("TrackMinStep"); step && *step >= 1) settings.MinStepMetres = *step;
  return settings;
}

void TTrackLines::Start() { recorder_->Run(); }

QAction* TTrackLines::Action(TTrackKind kind) const {
  return context_.controls.Action(kind == TTrackKind::Boat ? "actTrackBoat" : "actTrackNet");
}

void TTrackLines::UpdateNetAction() {
  QAction* net = Action(TTrackKind::Net);
  // A ticked net action is left alone, so a running net track can still be stopped after "Follow
  // Boat" is unticked or the net comes in.
  if (!net || net->isChecked()) return;
  const auto* follow = context_.controls.Get<QCheckBox>("chkFollow");
  net->setEnabled(follow && follow->isChecked() && context_.NetOut && context_.NetOut());
}

void TTrackLines::SetLamp(TTrackKind kind, bool tracking) {
  if (auto* lamp = context_.controls.Get<TKVTLED>(kind == TTrackKind::Boat ? "shpBoatTracking" : "shpNetTracking")) lamp->SetStatus(tracking);
}

bool TTrackLines::TerrainIdle() const {
  // Lines are drawn only with a height source whose grid is ready, not while it loads.
  return context_.terrain.HasSource() && context_.terrain.Source().State() == THeightLoadState::GridReady;
}

void TTrackLines::ActionToggled(TTrackKind kind, bool checked) {
  if (checked) return StartTracking(kind);
  // Unticked by the user: saved or not, as the answer says; the action waits for the recorder.
  QAction* action = Action(kind);
  // Ticked again because AskToSave acts only on a ticked action; it then unticks and disables it
  // itself.
  action->setChecked(true);
  AskToSave(kind);
}

void TTrackLines::StartTracking(TTrackKind kind) {
  TTrackState& state = states_[Index(kind)];
  const scene::Line& line = kind == TTrackKind::Boat ? *context_.scene.BoatTrackLine : *context_.scene.NetTrackLine;
  drawings_[Index(kind)]->Clear();
  // A fresh state: State 2, the current plot, the line's colour as BGR, and today as days. The
  // recorder gets the same group and colour.
  state = TTrackState{};
  state.State = 2;
  state.Visible = true;
  state.Group = context_.marks.Marks().CurrentPlot;
  state.Colour = Bgr(line.colour());
  state.Date = DaysFromDateTime(QDateTime::currentDateTime());
  state.Desc = TTrackRecorder::Desc(kind);
  recorder_->StartTrack(kind, TTrackDetails{state.Group, state.Colour});
  SetLamp(kind, true);
}

void TTrackLines::AskToSave(TTrackKind kind) {
  QAction* action = Action(kind);
  if (!action || !action->isChecked()) return;
  const bool boat = kind == TTrackKind::Boat;
  // The net question uses the information icon, the boat's the question icon.
  const bool save = Ask(boat ? "Do you wish to save your boat track line?" : "Do you wish to save your net track line?", !boat);
  action->setChecked(false);
  // Until the recorder says it finished, the track can be neither started nor stopped again.
  action->setEnabled(false);
  recorder_->Command(boat ? (save ? cmdBoatSave : cmdBoatNoSave) : (save ? cmdNetSave : cmdNetNoSave));
}

void TTrackLines::Handle(int code) {
  // An exception from any handler is shown to the user instead of leaving the message handler.
  // Unknown codes are ignored.
  try {
    switch (code) {
      case tcBoatPoints: return DrawBoatTrack();
      case tcNetPoints: return DrawNetTrack();
      case tcBoatSaving: return Saving(TTrackKind::Boat);
      case tcNetSaving: return Saving(TTrackKind::Net);
      case tcBoatSaved: return Saved(TTrackKind::Boat);
      case tcNetSaved: return Saved(TTrackKind::Net);
      case tcBoatLimit: return Limit(TTrackKind::Boat);
      case tcNetLimit: return Limit(TTrackKind::Net);
      case tcBoatAvailable: return SavedAvailable(TTrackKind::Boat);
      case tcNetAvailable: return SavedAvailable(TTrackKind::Net);
      case tcApplyChanges:
        // The recorder's request to apply changes acts as a click on btnApply.
        if (auto* apply = context_.controls.Get<TKVTTransparentButton>("btnApply")) emit apply->OnClick();
        return;
      case tcRebuildLines: return context_.marks.RequestRebuild();
      default: return;
    }
  } catch (const std::exception& error) {
    context_.messages.Show(QString("Error in TrackLines. Error = ") + error.what());
  }
}

void TTrackLines::DrawTrack(TTrackKind kind) {
  TTrackState& state = states_[Index(kind)];
  // Nothing is drawn while the terrain loads, while the track is hidden or suspended, or when no
  // track runs.
  if (!TerrainIdle() || !state.Visible || state.State == 5 || state.State == 0) return;
  drawings_[Index(kind)]->Draw(recorder_->Points(kind));
  recorder_->Points(kind).Read([&state](const TTrackPointsView& view) {
    if (view.Points.empty()) return;
    // The start is taken from the first point of a list that begins at index 0, or once if no
    // start is set yet. The end always follows the latest point.
    if (view.First == 0 || state.StartLat == 0.0) {
      state.StartLat = view.Points.front().Lat;
      state.StartLng = view.Points.front().Lng;
    }
    state.EndLat = view.Points.back().Lat;
    state.EndLng = view.Points.back().Lng;
  });
}

void TTrackLines::CheckTrackVisibility() {
  for (const TTrackKind kind : {TTrackKind::Boat, TTrackKind::Net}) {
    TTrackState& state = states_[Index(kind)];
    // Only running tracks are checked. Visible when no start is known yet, or when either end has
    // a bed height in the loaded map.
    if (state.State != 2) continue;
    auto inside = [this](double lat, double lng) {
      return lat != 0.0 && context_.markTerrain.BedHeight(context_.markTerrain.ScenePoint(lat, lng)).has_value();
    };
    state.Visible = state.StartLat == 0.0 || inside(state.StartLat, state.StartLng) || inside(state.EndLat, state.EndLng);
    // Cleared before the redraw, so a track that left the map stops showing.
    drawings_[Index(kind)]->Clear();
    if (state.Visible) DrawTrack(kind);
  }
}

void TTrackLines::TrackLinesCleared() {
  for (auto& drawing : drawings_) drawing->Clear();
}

void TTrackLines::Saving(TTrackKind kind) {
  savingWindow_->setText(kind == TTrackKind::Boat ? "Saving boat trackline please wait..." : "Saving net trackline please wait...");
  savingWindow_->adjustSize();
  const QRect frame = context_.window.geometry();
  // Centred on the main window. repaint draws it now rather than at the next event-loop pass.
  savingWindow_->move(frame.center() - QPoint(savingWindow_->width() / 2, savingWindow_->height() / 2));
  savingWindow_->show();
  savingWindow_->repaint();
}

void TTrackLines::Saved(TTrackKind kind) {
  savingWindow_->hide();
  TTrackState& state = states_[Index(kind)];
  SetLamp(kind, false);
  // The recorder is told the save was seen. The action is unticked and enabled again, the state
  // goes to 0, and the limit flag is reset.
  recorder_->Command(kind == TTrackKind::Boat ? cmdBoatAcknowledged : cmdNetAcknowledged);
  drawings_[Index(kind)]->Clear();
  if (QAction* action = Action(kind)) {
    action->setChecked(false);
    action->setEnabled(true);
  }
  state.State = 0;
  limitDialogOpen_[Index(kind)] = false;
  // Unticked now, the net action is set again from "Follow Boat" and the net.
  if (kind == TTrackKind::Net) UpdateNetAction();
  if (const std::string error = recorder_->SaveError(kind); !error.empty())
    context_.messages.Show(QString::fromStdString(std::string(kind == TTrackKind::Boat ? "The boat" : "The net") +
                                                  " track line could not be saved: " + error +
                                                  "\nIts points are kept and saved when Velmara starts again."));
}

void TTrackLines::Limit(TTrackKind kind) {
  TTrackState& state = states_[Index(kind)];
  TTrackDrawing& drawing = *drawings_[Index(kind)];
  TTrackPoints& points = recorder_->Points(kind);
  // While the dialog is open, repeated limit codes do nothing.
  if (limitDialogOpen_[Index(kind)]) return;  // the drawing keeps up meanwhile; the answer decides
  // With no question due, an answered limit keeps reducing the drawing while it is still reducing.
  if (!points.AnswerLimit()) {
    if (state.LimitState == 2 && drawing.Reducing()) drawing.ContinueReducing(points);
    return;
  }
  state.LimitState = 2;
  limitDialogOpen_[Index(kind)] = true;
  TdlgTimerDialog dialog(kind == TTrackKind::Net, &context_.window);
  const int answer = dialog.exec();
  limitDialogOpen_[Index(kind)] = false;
  QAction* action = Action(kind);
  // Yes or No ends a track that is still ticked, in the same way as AskToSave. Other answers leave
  // tracking running.
  if ((answer == TdlgTimerDialog::mrYes || answer == TdlgTimerDialog::mrNo) && action && action->isChecked()) {
    action->setChecked(false);
    action->setEnabled(false);
    const bool save = answer == TdlgTimerDialog::mrYes;
    recorder_->Command(kind == TTrackKind::Boat ? (save ? cmdBoatSave : cmdBoatNoSave) : (save ? cmdNetSave : cmdNetNoSave));
    return;
  }
  // "1. Continue Tracking", the countdown, or the dialog closed.
  drawing.ContinueReducing(points);
}

void TTrackLines::SavedAvailable(TTrackKind kind) {
  // Drains every saved record of the kind. A key already in the mark table is not added again, and
  // a track already shown is not shown twice.
  while (const std::optional<TMarkRecord> saved = recorder_->TakeSaved(kind)) {
    TMarksLines& marks = context_.marks.Marks();
    if (!MarkTable().Find(saved->Key)) AppendMarkRecord(*saved);
    bool shown = false;
    for (const auto& entry : marks.Objects()) shown = shown || entry->Key == saved->Key;
    if (!shown) marks.ShowTrackline(*saved);
  }
}

bool TTrackLines::Picked(const scene::SceneObject& object) {
  const TMainScene& scene = context_.scene;
  if (&object == scene.BoatTrackLine || &object == scene.BoatTrackStart) {
    ShowTrackDetails(TTrackKind::Boat);
    return true;
  }
  if (&object == scene.NetTrackLine || &object == scene.NetTrackStart) {
    ShowTrackDetails(TTrackKind::Net);
    return true;
  }
  return false;
}

void TTrackLines::ShowTrackDetails(TTrackKind kind) {
  const TTrackState& state = states_[Index(kind)];
  TdlgTBMarks& toolbar = context_.marks.Toolbar();
  toolbar.SetKind(kind == TTrackKind::Boat ? "Boat Track" : "Net Track", "Delete Trackline", "Line Depth");
  // The start point is shown, not the latest one.
  toolbar.SetPosition(QString::fromStdString(PositionText(state.StartLat, true, PositionStyle::MinuteMarked)),
                      QString::fromStdString(PositionText(state.StartLng, false, PositionStyle::MinuteMarked)));
  toolbar.SetPlotName(QString::fromStdString(context_.database.DataModule().PlotName(state.Group)));
  // The C locale keeps the month abbreviation the same whatever the system locale.
  toolbar.SetDate(QLocale::c().toString(DateTimeFromDays(state.Date), "dd-MMM-yy"));
  toolbar.SetDescription(QString::fromStdString(state.Desc));
  toolbar.SetColour(state.Colour);
  toolbar.show();
  context_.marks.UpdateRangeAndBearing();
}

std::optional<glm::vec3> TTrackLines::LiveTrackAt(const QString& heading) const {
  // The heading must match the kind text ShowTrackDetails sets exactly; any other heading gives
  // none.
  const scene::Line* line = heading == "Boat Track" ? context_.scene.BoatTrackLine : heading == "Net Track" ? context_.scene.NetTrackLine : nullptr;
  if (!line || !line->visible()) return std::nullopt;
  return line->position();
}

void TTrackLines::FormClose() {
  AskToSave(TTrackKind::Boat);
  AskToSave(TTrackKind::Net);
  // The recorder answers every stop; one that does not is not waited for without end: its
  // journal keeps the points for the next start.
  QElapsedTimer waited;
  waited.start();
  auto busy = [this] {
    for (const TTrackKind kind : {TTrackKind::Boat, TTrackKind::Net})
      if (QAction* action = Action(kind); action && (action->isChecked() || states_[Index(kind)].State != 0)) return true;
    return false;
  };
  while (busy() && waited.elapsed() < WaitLimitMs) Pump();
  recorder_->Command(cmdShutdown);
  // The second wait has its own WaitLimitMs, so closing can take up to twice that.
  waited.restart();
  while (!recorder_->Finished() && waited.elapsed() < WaitLimitMs) Pump();
}

bool TTrackLines::MayChangeResolution(int k) {
  QAction* net = Action(TTrackKind::Net);
  // Only a change to the highest resolution while a net track runs asks first.
  if (k != kHighestResolution || !net || !net->isChecked()) return true;
  QApplication::beep();
  const QMessageBox::StandardButton answer = QMessageBox::warning(
      &context_.window, context_.window.windowTitle(),
      "Changing to max resolution will stop net tracking. Select [Yes] to continue and have the save net trackine dialog appear or [No] "
      "to cancel change of map view.",
      QMessageBox::Yes | QMessageBox::No);
  // Declined, the view and the net track stay as they are.
  if (answer != QMessageBox::Yes) return false;
  // Accepted, the net track gets its save question before the resolution changes.
  AskToSave(TTrackKind::Net);
  return true;
}

std::string TTrackLines::StateText() const {
  auto one = [this](TTrackKind kind, const char* name) {
    const TTrackState& state = states_[Index(kind)];
    const TTrackDrawing& drawing = *drawings_[Index(kind)];
    const QAction* action = Action(kind);
    char text[160];
    // For example " boatTrack=12 boatState=2 boatGreen=0 boatPoints=40 boatAction=11". The Action
    // digits are enabled, then checked. snprintf cuts the text at 160 bytes.
    std::snprintf(text, sizeof text, " %sTrack=%zu %sState=%d %sGreen=%d %sPoints=%zu %sAction=%d%d", name, drawing.NodeCount(), name,
                  state.State, name, drawing.Reducing() ? 1 : 0, name, recorder_->Points(kind).Count(), name,
                  action && action->isEnabled() ? 1 : 0, action && action->isChecked() ? 1 : 0);
    return std::string(text);
  };
  return one(TTrackKind::Boat, "boat") + one(TTrackKind::Net, "net");
}

}  // namespace velmara
