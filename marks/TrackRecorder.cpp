/*
 * Records boat and net tracks on a worker thread, or step by step through Pump. Callers queue
 * commands under queueMutex_. The loop handles every queued command, then on each tick takes the
 * boat position from the position source and the net point last set by SetNetPoint. Each point is
 * filtered by step and speed, then appended to the run's journal and shared point list, and codes
 * are posted for the window. A stop with save writes the track to the database and queues its
 * record for TakeSaved; at start, leftover journals are saved the same way. resultMutex_ guards
 * saved records and errors, and netMutex_ guards the net point.
 */
#include "marks/TrackRecorder.h"

#include "base/Geodesy.h"
#include "link/ShipDataX.h"
#include "marks/MarkDates.h"
#include "marks/MarkTypes.h"

#include <QDateTime>

#include <cmath>
#include <exception>

namespace velmara {
namespace {

// The vessel position through a view of the vessel block of the recorder's own. A block that is
// not there yet is tried again on the next tick, without the main window's warning.
class TVesselPositions : public TTrackPositionSource {
public:
  std::optional<TTrackPoint> BoatPosition() override {
    double lat = 0.0, lng = 0.0;
    uint16_t status = 0;
    if (!ship_.ReadPosition(lat, lng, status)) return std::nullopt;
    // Boat points carry no depth, so it stays 0.
    return TTrackPoint{lat, lng, 0.0f};
  }

private:
  TShipData ship_;
};

// A nautical mile is 1852 m and an hour is 3600 s, so one knot is about 0.514 m/s.
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;

}  // namespace

TTrackRecorder::TTrackRecorder(TOptions options) : options_(std::move(options)) {
  // Each hook left empty falls back to the steady clock, the current date as days, or a view of
  // the vessel position.
  if (!options_.Now) options_.Now = [] { return std::chrono::steady_clock::now(); };
  if (!options_.Today) options_.Today = [] { return DaysFromDateTime(QDateTime::currentDateTime()); };
  if (!options_.Positions) options_.Positions = [] { return std::make_unique<TVesselPositions>(); };
}

TTrackRecorder::~TTrackRecorder() {
  // With a thread, the shutdown goes through the queue and the thread carries it out. Without a
  // thread it is done here, unless it was done already.
  if (thread_.joinable()) {
    Command(cmdShutdown);
    thread_.join();
  } else if (!shutDown_) {
    ShutDown();
  }
}

void TTrackRecorder::Run() {
  // At most one thread is started, and none after shutdown.
  if (thread_.joinable() || shutDown_) return;
  thread_ = std::thread([this] { ThreadMain(); });
}

void TTrackRecorder::Command(int command) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({command, {}});
  }
  queueChanged_.notify_one();
}

void TTrackRecorder::StartTrack(TTrackKind kind, const TTrackDetails& details) {
  {
    std::lock_guard lock(queueMutex_);
    queue_.push_back({kind == TTrackKind::Boat ? cmdBoatStart : cmdNetStart, details});
  }
  queueChanged_.notify_one();
}

void TTrackRecorder::SetNetPoint(double lat, double lng, float depth) {
  std::lock_guard lock(netMutex_);
  // Only the latest net point is kept, and every tick takes it again. Take's step check drops a
  // repeat that has not moved, provided MinStepMetres is above zero.
  netPoint_ = TTrackPoint{lat, lng, depth};
}

std::optional<TMarkRecord> TTrackRecorder::TakeSaved(TTrackKind kind) {
  std::lock_guard lock(resultMutex_);
  auto& saved = runs_[Index(kind)].saved;
  // Records come out one per call, in the order they were saved.
  if (saved.empty()) return std::nullopt;
  TMarkRecord rec = saved.front();
  saved.pop_front();
  return rec;
}

std::string TTrackRecorder::SaveError(TTrackKind kind) const {
  std::lock_guard lock(resultMutex_);
  return runs_[Index(kind)].saveError;
}

void TTrackRecorder::ThreadMain() {
  Recover();
  auto nextTick = std::chrono::steady_clock::now() + options_.Settings.Tick;
  while (HandleCommands()) {
    std::unique_lock lock(queueMutex_);
    // A command that arrives before the tick returns true, and the loop goes back to handle it
    // without ticking, keeping nextTick.
    if (queueChanged_.wait_until(lock, nextTick, [this] { return !queue_.empty(); })) continue;
    lock.unlock();
    nextTick += options_.Settings.Tick;
    // A machine that slept or a tick that ran long: the next tick one interval from now.
    if (const auto now = std::chrono::steady_clock::now(); nextTick < now) nextTick = now + options_.Settings.Tick;
    Tick();
  }
}

void TTrackRecorder::Pump(bool recover) {
  if (shutDown_) return;
  if (recover) Recover();
  // Without a thread, one step: recover if asked, handle the queued commands, then tick unless a
  // shutdown came.
  if (HandleCommands()) Tick();
}

bool TTrackRecorder::HandleCommands() {
  for (;;) {
    TCommand command;
    {
      std::lock_guard lock(queueMutex_);
      // Once shut down the result is false, which ends ThreadMain's loop.
      if (queue_.empty()) return !shutDown_;
      command = queue_.front();
      queue_.pop_front();
    }
    Handle(command);
    if (shutDown_) return false;
  }
}

void TTrackRecorder::Handle(const TCommand& command) {
  switch (command.code) {
    case cmdBoatStart: return Begin(TTrackKind::Boat, command.details);
    case cmdNetStart: return Begin(TTrackKind::Net, command.details);
    case cmdBoatSave: return Stop(TTrackKind::Boat, true);
    case cmdBoatNoSave: return Stop(TTrackKind::Boat, false);
    case cmdNetSave: return Stop(TTrackKind::Net, true);
    case cmdNetNoSave: return Stop(TTrackKind::Net, false);
    case cmdBoatAcknowledged: return runs_[Index(TTrackKind::Boat)].points.Clear();
    case cmdNetAcknowledged: return runs_[Index(TTrackKind::Net)].points.Clear();
    case cmdShutdown: return ShutDown();
    default: return;
  }
}

void TTrackRecorder::Begin(TTrackKind kind, const TTrackDetails& details) {
  TRun& run = runs_[Index(kind)];
  // A start for a track that is already running is ignored, and its points and journal stay.
  if (run.running) return;
  run.header = TTrackHeader{kind == TTrackKind::Boat ? mtBoatTrack : mtNetTrack, details.Group, details.Colour, options_.Today(), Desc(kind)};
  // A new generation makes a drawing restart. Clearing last lets the first point pass without a
  // step check.
  run.points.Begin();
  run.last.reset();
  // When the journal cannot open, the track runs without one and Append only queues lines in
  // memory.
  run.journal = std::make_unique<TTrackJournal>(TTrackJournal::NewFile(options_.JournalFolder, run.header.MarkType), run.header);
  run.running = true;
  if (kind == TTrackKind::Net) {
    // Only net points that come after the start belong to the track.
    std::lock_guard lock(netMutex_);
    netPoint_.reset();
  }
}

void TTrackRecorder::Stop(TTrackKind kind, bool save) {
  TRun& run = runs_[Index(kind)];
  if (run.running && save) {
    Post(Code(kind, tcBoatSaving, tcNetSaving));
    // The points are copied under the list's lock, so the lock is not held while the database
    // works.
    const std::vector<TTrackPoint> points = run.points.Read([](const TTrackPointsView& view) {
      return std::vector<TTrackPoint>(view.Points.begin(), view.Points.end());
    });
    std::string error;
    const std::optional<TMarkRecord> saved = Save(run.header, points, error);
    {
      std::lock_guard lock(resultMutex_);
      run.saveError = error;
      if (saved) run.saved.push_back(*saved);
    }
    // A track that could not be saved keeps its journal: the next start saves it.
    if (error.empty()) run.journal->Remove();
    run.journal.reset();
    run.running = false;
    Post(Code(kind, tcBoatSaved, tcNetSaved));
    if (saved) Post(Code(kind, tcBoatAvailable, tcNetAvailable));
    return;
  }
  // A stop without saving deletes the journal.
  if (run.running) run.journal->Remove();
  run.journal.reset();
  run.running = false;
  // Every stop is answered, also one for a track that was not running.
  Post(Code(kind, tcBoatSaved, tcNetSaved));
}

void TTrackRecorder::Tick() {
  const auto now = options_.Now();
  if (runs_[Index(TTrackKind::Boat)].running) {
    // The position source is made on the first boat tick, on the thread that ticks.
    if (!source_) source_ = options_.Positions();
    if (const std::optional<TTrackPoint> at = source_->BoatPosition()) Take(TTrackKind::Boat, *at, now);
  }
  if (runs_[Index(TTrackKind::Net)].running) {
    std::optional<TTrackPoint> net;
    {
      std::lock_guard lock(netMutex_);
      net = netPoint_;
    }
    if (net) Take(TTrackKind::Net, *net, now);
  }
  // Journals are flushed at most once per FlushEvery, measured by the same clock as the points.
  if (now - lastFlush_ >= options_.Settings.FlushEvery) {
    lastFlush_ = now;
    for (TRun& run : runs_)
      if (run.journal) run.journal->Flush();
  }
}

void TTrackRecorder::Take(TTrackKind kind, const TTrackPoint& point, std::chrono::steady_clock::time_point now) {
  TRun& run = runs_[Index(kind)];
  if (run.last) {
    const double metres = Range(run.last->Lat, run.last->Lng, point.Lat, point.Lng);
    // Written as negated tests, both checks also drop NaN values. For example, 100 m in 10 s is 10
    // m/s, about 19.4 knots, and is taken only when MaxSpeedKnots is above that.
    if (!(metres >= options_.Settings.MinStepMetres)) return;
    const double seconds = std::chrono::duration<double>(now - run.lastAt).count();
    // Faster than any vessel: a bad fix, not a move.
    if (!(seconds > 0.0) || metres / seconds > options_.Settings.MaxSpeedKnots * kMetresPerSecondPerKnot) return;
  }
  // Only accepted points move the reference for the next step and speed checks.
  run.last = point;
  run.lastAt = now;
  if (run.journal) run.journal->Append(point);
  const bool dropped = run.points.Append(point, options_.Settings.MaxPoints);
  // The limit code is posted whenever a point was dropped, and the points code for every accepted
  // point.
  if (dropped) Post(Code(kind, tcBoatLimit, tcNetLimit));
  Post(Code(kind, tcBoatPoints, tcNetPoints));
}

std::optional<TMarkRecord> TTrackRecorder::Save(const TTrackHeader& header, const std::vector<TTrackPoint>& points, std::string& error) {
  error.clear();
  // A single point is no line: nothing is kept.
  if (points.size() < 2) return std::nullopt;
  TMarkRecord rec;
  rec.MarkType = header.MarkType;
  rec.Group = header.Group;
  rec.Colour = header.Colour;
  rec.Date = header.Date;
  rec.Desc = header.Desc;
  rec.Lat = points.front().Lat;
  rec.Lng = points.front().Lng;
  // A net track's row height is its first depth rounded; for example, 12.6 m gives 13.
  rec.Height = header.MarkType == mtNetTrack ? static_cast<int32_t>(std::nearbyint(points.front().Depth)) : 0;
  std::vector<TStoredLineNode> nodes;
  nodes.reserve(points.size());
  const bool net = header.MarkType == mtNetTrack;
  for (const TTrackPoint& point : points) nodes.push_back({point.Lat, point.Lng, net ? static_cast<double>(point.Depth) : 0.0});
  try {
    // Both a thrown error and a negative key give an error text and no record.
    rec.Key = Database().InsertTrack(rec, nodes);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  if (rec.Key < 0) {
    error = Database().LastError();
    return std::nullopt;
  }
  return rec;
}

void TTrackRecorder::Recover() {
  for (const std::filesystem::path& file : TTrackJournal::Unfinished(options_.JournalFolder)) {
    std::optional<TJournalContent> content = TTrackJournal::Read(file);
    std::error_code ec;
    if (!content || (content->Header.MarkType != mtBoatTrack && content->Header.MarkType != mtNetTrack)) {
      // Not a journal of ours any more: kept aside, never read again.
      std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".bad"), ec);
      continue;
    }
    // A track that ran on past the limit keeps its newest points, as it was drawn.
    auto& points = content->Points;
    // For example, 12,000 points with MaxPoints 10,000 lose their first 2,000.
    if (points.size() > options_.Settings.MaxPoints && options_.Settings.MaxPoints > 0)
      points.erase(points.begin(), points.end() - static_cast<std::ptrdiff_t>(options_.Settings.MaxPoints));
    const TTrackKind kind = content->Header.MarkType == mtBoatTrack ? TTrackKind::Boat : TTrackKind::Net;
    std::string error;
    const std::optional<TMarkRecord> saved = Save(content->Header, points, error);
    if (!error.empty()) {
      std::lock_guard lock(resultMutex_);
      runs_[Index(kind)].saveError = error;
      continue;  // tried again at the next start
    }
    // A saved track and a track of fewer than two points both lose their journal, but only a saved
    // track yields a record.
    std::filesystem::remove(file, ec);
    if (!saved) continue;
    {
      std::lock_guard lock(resultMutex_);
      runs_[Index(kind)].saved.push_back(*saved);
    }
    Post(Code(kind, tcBoatAvailable, tcNetAvailable));
  }
}

void TTrackRecorder::ShutDown() {
  // Running tracks keep their journals on the disk: the next start saves them.
  for (TRun& run : runs_) {
    if (run.journal) run.journal->Flush();
    run.journal.reset();
    run.running = false;
  }
  source_.reset();
  database_.reset();
  shutDown_ = true;
  // finished_ is stored atomically, so it can be read without any of the mutexes.
  finished_.store(true);
}

TS3DDataModule& TTrackRecorder::Database() {
  // The database is opened on first use, so a recorder that never saves or recovers a track opens
  // no connection.
  if (!database_) database_ = std::make_unique<TS3DDataModule>(options_.Database);
  return *database_;
}

}  // namespace velmara
