#pragma once
// The main window's side of the boat and net track lines: "Track Boat" (F9) and "Track Net" (F10)
// from btnTracking and the two track lamps, the track recorder they drive, the live lines drawn
// from its point lists, the codes of its window message 1379, the limit dialog, the save questions
// (unticking, closing the program, the highest map resolution) and the details of a live track in
// the marks tool bar. Given the scene, the controls, the terrain and the marks by reference; main
// thread only, apart from the recorder's own thread.

#include "marks/TrackDrawing.h"
#include "marks/TrackRecorder.h"

#include <QObject>
#include <QString>

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;

namespace velmara {

class TChartTerrain;
class TMainScene;
class TMarkDatabase;
class TMarkEditing;
class TMarkTerrain;
class TUserMessages;
struct TMainControls;

namespace scene {
class SceneObject;
}

// One track as the main window sees it.
struct TTrackState {
  int32_t State = 0;  // 0 not tracking, 2 tracking and visible, 5 suspended
  double StartLat = 0.0, StartLng = 0.0;  // the first point drawn
  double EndLat = 0.0, EndLng = 0.0;      // the latest
  int32_t Group = 1, Colour = -1;
  double Date = 0.0;
  std::string Desc;
  bool Visible = false;    // the track lies in the loaded map area
  int32_t LimitState = 0;  // 1 reached and not yet answered, 2 answered
};

struct TTrackLinesContext {
  TMainScene& scene;
  const TMainControls& controls;
  QMainWindow& window;
  TChartTerrain& terrain;
  const TMarkTerrain& markTerrain;
  TMarkDatabase& database;
  TMarkEditing& marks;
  const TUserMessages& messages;
  std::function<bool()> NetOut;  // the net is out
};

class TTrackLines {
public:
  TTrackLines(const TTrackLinesContext& context, TTrackRecorderSettings settings);
  // The recorder's settings: the defaults, with "TrackMaxPoints" and "TrackMinStep" (metres) of
  // the Setup key where they are set.
  static TTrackRecorderSettings StoredSettings();
  // The recorder is shut down; running tracks keep their journals for the next start.
  ~TTrackLines();
  TTrackLines(const TTrackLines&) = delete;
  TTrackLines& operator=(const TTrackLines&) = delete;

  // Starts the recorder's thread (once the window's port exists: it hears from it there).
  void Start();
  // Window message 1379.
  void Handle(int code);
  void DrawBoatTrack() { DrawTrack(TTrackKind::Boat); }
  void DrawNetTrack() { DrawTrack(TTrackKind::Net); }
  // After a map change: a running track is drawn again when its start or its latest point lies in
  // the loaded map, else hidden.
  void CheckTrackVisibility();
  // "Goto Location" cleared and hid the lines: the next draw starts from scratch.
  void TrackLinesCleared();
  // The live line or start marker picked in the view: its details in the marks tool bar. False for
  // any other object.
  bool Picked(const scene::SceneObject& object);
  void ShowTrackDetails(TTrackKind kind);
  // Where the live line of the track a tool-bar heading names lies; none while it is hidden.
  std::optional<glm::vec3> LiveTrackAt(const QString& heading) const;
  // Closing: the save questions, then the recorder ends; each wait is at most WaitLimitMs.
  void FormClose();
  // The map resolution is about to change to index k: false to keep the old one.
  bool MayChangeResolution(int k);
  // The net came in: a running net track is offered for saving.
  void NetTakenIn() { AskToSave(TTrackKind::Net); }
  // "Track Net" is allowed only with the net out and "Follow Boat" ticked.
  void UpdateNetAction();

  const TTrackState& State(TTrackKind kind) const { return states_[Index(kind)]; }
  TTrackRecorder& Recorder() { return *recorder_; }
  // For the window port: node counts, states, green lines and the actions.
  std::string StateText() const;

  // The Yes/No questions; tests and the port answer the boxes.
  std::function<bool(const QString& question, bool information)> Ask;
  static constexpr int WaitLimitMs = 15000;

private:
  static std::size_t Index(TTrackKind kind) { return kind == TTrackKind::Boat ? 0 : 1; }
  QAction* Action(TTrackKind kind) const;
  void ActionToggled(TTrackKind kind, bool checked);
  void StartTracking(TTrackKind kind);
  // The save question of a running track, answered with the save or the stop command.
  void AskToSave(TTrackKind kind);
  void DrawTrack(TTrackKind kind);
  void Saving(TTrackKind kind);
  void Saved(TTrackKind kind);
  void Limit(TTrackKind kind);
  void SavedAvailable(TTrackKind kind);
  void SetLamp(TTrackKind kind, bool tracking);
  bool TerrainIdle() const;

  TTrackLinesContext context_;
  TTrackState states_[2];
  std::unique_ptr<TTrackDrawing> drawings_[2];
  bool limitDialogOpen_[2] = {false, false};
  QMenu* menu_ = nullptr;
  QLabel* savingWindow_ = nullptr;
  std::unique_ptr<TTrackRecorder> recorder_;
  // The context of every connection made here: declared last, so they go first.
  QObject links_;
};

}  // namespace velmara
