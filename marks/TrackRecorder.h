#pragma once
// The track recorder: a worker thread of the program that records the boat's and the net's track
// while the skipper tracks them, hands the points to the main window in the shared point lists,
// keeps a journal of every running track, and saves a stopped track as a markline row (type 101
// or 102) with one linenodes row per point.
//
// The main window talks to it through commands (queued; any thread may send them) and hears from
// it through window message 1379 with the codes below. It reads the vessel position itself,
// through a vessel-block view of its own; net points come from the net position update through
// SetNetPoint. It has its own database connection, made and closed on its thread.
//
// Taking a point: once per tick (a second), when the vessel has moved at least MinStepMetres since
// the last point; a move faster than MaxSpeedKnots is a bad fix and dropped. At MaxPoints the
// oldest point goes for each new one, and the limit code is posted with every drop.
//
// At start the journals of tracks that never finished (a crash, a kill, the end of the session, a
// power cut) are saved as tracks and announced like a saved track.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "marks/TrackJournal.h"
#include "marks/TrackPoints.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace velmara {

enum class TTrackKind : int { Boat = 0, Net = 1 };

// Window message 1379 and its codes.
inline constexpr uint32_t TrackMessage = 1379;
enum TTrackCode : int {
  tcNetPoints = 2,
  tcNetSaving = 3,
  tcNetSaved = 4,
  tcNetLimit = 5,
  tcNetAvailable = 6,
  tcBoatPoints = 11,
  tcBoatSaving = 12,
  tcBoatSaved = 13,
  tcBoatLimit = 14,
  tcBoatAvailable = 15,
  tcApplyChanges = 1000,
  tcRebuildLines = 1001,
};

// Track commands.
enum TTrackCommand : int {
  cmdShutdown = 1,
  cmdBoatSave = 7,
  cmdBoatNoSave = 8,
  cmdBoatAcknowledged = 9,
  cmdNetSave = 17,
  cmdNetNoSave = 18,
  cmdNetAcknowledged = 19,
  cmdBoatStart = 21,  // our own: start a track
  cmdNetStart = 22,
};

struct TTrackRecorderSettings {
  double MinStepMetres = 10.0;
  double MaxSpeedKnots = 50.0;
  std::size_t MaxPoints = 20000;
  std::chrono::milliseconds Tick{1000};
  std::chrono::milliseconds FlushEvery{3000};
};

// What a new track is saved with besides its points.
struct TTrackDetails {
  int32_t Group = 1;     // the current plot
  int32_t Colour = 255;  // the line's colour, 0x00BBGGRR
};

// Where the boat's position comes from; made on the recorder's thread and used only there.
class TTrackPositionSource {
public:
  virtual ~TTrackPositionSource() = default;
  // The vessel's position; none without a valid one.
  virtual std::optional<TTrackPoint> BoatPosition() = 0;
};

class TTrackRecorder {
public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using DateClock = std::function<double()>;  // days since 30 Dec 1899, local time
  using Poster = std::function<void(int code)>;
  using SourceFactory = std::function<std::unique_ptr<TTrackPositionSource>()>;

  struct TOptions {
    TDatabaseSettings Database;
    std::filesystem::path JournalFolder;
    TTrackRecorderSettings Settings;
    Poster Post;                // the codes, to the main window
    SourceFactory Positions;    // default: the vessel block
    Clock Now;                  // default: the steady clock
    DateClock Today;            // default: the wall clock
  };

  explicit TTrackRecorder(TOptions options);
  // Shuts the thread down if it still runs; the journals of running tracks stay for the next start.
  ~TTrackRecorder();
  TTrackRecorder(const TTrackRecorder&) = delete;
  TTrackRecorder& operator=(const TTrackRecorder&) = delete;

  // Starts the thread: it saves unfinished journals, then ticks until the shutdown command.
  void Run();
  // Queues a command; any thread.
  void Command(int command);
  // Queues the start of a track; any thread.
  void StartTrack(TTrackKind kind, const TTrackDetails& details);
  // The net's latest position and depth (metres), for the net track; any thread.
  void SetNetPoint(double lat, double lng, float depth);
  // Whether the thread ended (or was never run and shut down).
  bool Finished() const { return finished_.load(); }

  TTrackPoints& Points(TTrackKind kind) { return runs_[Index(kind)].points; }
  // The next saved track not yet taken by the main window (in the order saved); none when there is
  // none.
  std::optional<TMarkRecord> TakeSaved(TTrackKind kind);
  // Why the last save of that kind failed; empty after a save that worked. A track that could not
  // be saved keeps its journal and is saved at the next start.
  std::string SaveError(TTrackKind kind) const;
  const TTrackRecorderSettings& Settings() const { return options_.Settings; }

  // For tests without the thread: the queued commands, then one tick. `recover`: save unfinished
  // journals first, as the thread does when it starts.
  void Pump(bool recover = false);

  static const char* Desc(TTrackKind kind) { return kind == TTrackKind::Boat ? "Boat Track" : "Net Track"; }

private:
  struct TRun {
    TTrackPoints points;
    bool running = false;
    TTrackHeader header;
    std::optional<TTrackPoint> last;
    std::chrono::steady_clock::time_point lastAt;
    std::unique_ptr<TTrackJournal> journal;
    std::deque<TMarkRecord> saved;  // guarded by resultMutex_
    std::string saveError;          // guarded by resultMutex_
  };
  struct TCommand {
    int code = 0;
    TTrackDetails details;
  };

  static std::size_t Index(TTrackKind kind) { return kind == TTrackKind::Boat ? 0 : 1; }
  static int Code(TTrackKind kind, int boatCode, int netCode) { return kind == TTrackKind::Boat ? boatCode : netCode; }
  void ThreadMain();
  // Handles the queued commands; false once the shutdown came.
  bool HandleCommands();
  void Handle(const TCommand& command);
  void Begin(TTrackKind kind, const TTrackDetails& details);
  void Stop(TTrackKind kind, bool save);
  void Tick();
  void Take(TTrackKind kind, const TTrackPoint& point, std::chrono::steady_clock::time_point now);
  // Saves a track; the saved record, or none (too short: nothing to save; or failed: the error).
  std::optional<TMarkRecord> Save(const TTrackHeader& header, const std::vector<TTrackPoint>& points, std::string& error);
  void Recover();
  void ShutDown();
  TS3DDataModule& Database();
  void Post(int code) const {
    if (options_.Post) options_.Post(code);
  }

  TOptions options_;
  TRun runs_[2];
  std::unique_ptr<TS3DDataModule> database_;      // the recorder's thread only
  std::unique_ptr<TTrackPositionSource> source_;  // the recorder's thread only
  std::chrono::steady_clock::time_point lastFlush_{};
  bool shutDown_ = false;

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<TCommand> queue_;

  mutable std::mutex netMutex_;
  std::optional<TTrackPoint> netPoint_;

  mutable std::mutex resultMutex_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace velmara
