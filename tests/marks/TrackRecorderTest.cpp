// The track recorder with fed positions, a clock of the test's own and a real database: which
// points it takes, the length limit, what each command does and posts, what a saved track holds,
// and a journal left by a crash coming back as a saved track. The last test runs the real thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <vector>

#include "marks/DataModule.h"
#include "marks/MarkTypes.h"
#include "marks/TrackRecorder.h"
#include "tests/marks/TempDatabase.h"

namespace velmara::test {
namespace {

using namespace std::chrono_literals;

// Metres north of 50°N as degrees of latitude (one minute is 1852 m on the chart's sphere, near
// enough on the ellipsoid at this latitude for the margins used here).
constexpr double kMetre = 1.0 / 111229.0;

struct TFedPositions {
  std::mutex mutex;
  std::optional<TTrackPoint> at;
  void Set(double lat, double lng) {
    std::lock_guard lock(mutex);
    at = TTrackPoint{lat, lng, 0.0f};
  }
};

class TFedSource : public TTrackPositionSource {
public:
  explicit TFedSource(TFedPositions& fed) : fed_(fed) {}
  std::optional<TTrackPoint> BoatPosition() override {
    std::lock_guard lock(fed_.mutex);
    return fed_.at;
  }

private:
  TFedPositions& fed_;
};

// The codes posted, in order; any thread.
struct TPosted {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> codes;
  void Post(int code) {
    {
      std::lock_guard lock(mutex);
      codes.push_back(code);
    }
    changed.notify_all();
  }
  std::vector<int> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(codes, {});
  }
  bool WaitFor(int code, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return std::find(codes.begin(), codes.end(), code) != codes.end(); });
  }
};

class TrackRecorderTest : public ::testing::Test {
protected:
  TTrackRecorder::TOptions Options(TTrackRecorderSettings settings = {}) {
    TTrackRecorder::TOptions options;
    options.Database = db.settings();
    options.JournalFolder = db.folder() / "tracks";
    options.Settings = settings;
    options.Post = [this](int code) { posted.Post(code); };
    options.Positions = [this] { return std::make_unique<TFedSource>(fed); };
    options.Now = [this] { return now; };
    options.Today = [] { return 46000.25; };
    return options;
  }
  void Make(TTrackRecorderSettings settings = {}) { recorder = std::make_unique<TTrackRecorder>(Options(settings)); }
  // One second on, the boat at `north` metres north of the start, one tick.
  void TickAt(double north, double east = 0.0) {
    now += 1s;
    fed.Set(50.0 + north * kMetre, 2.0 + east * kMetre * 1.556);
    recorder->Pump();
  }
  std::vector<double> Norths(TTrackKind kind = TTrackKind::Boat) {
    return recorder->Points(kind).Read([](const TTrackPointsView& view) {
      std::vector<double> norths;
      for (const TTrackPoint& p : view.Points) norths.push_back(std::round((p.Lat - 50.0) / kMetre));
      return norths;
    });
  }
  std::vector<TMarkRecord> StoredTracks() {
    TS3DDataModule check(db.settings());
    std::vector<TMarkRecord> rows;
    EXPECT_TRUE(check.ReadMarkRecords(rows)) << check.LastError();
    return rows;
  }
  std::vector<TStoredLineNode> StoredNodes(int32_t key) { return TS3DDataModule(db.settings()).ReadLineNodes(key); }
  std::size_t Journals() { return TTrackJournal::Unfinished(db.folder() / "tracks").size(); }

  TempDatabase db;
  TFedPositions fed;
  TPosted posted;
  std::chrono::steady_clock::time_point now{};
  std::unique_ptr<TTrackRecorder> recorder;
};

TEST_F(TrackRecorderTest, APointIsTakenWhenTheBoatMovedTenMetresAtAPossibleSpeed) {
  const struct {
    const char* name;
    std::vector<double> norths;  // one a second
    std::vector<double> taken;
  } cases[] = {
      {"the first is always taken", {0}, {0}},
      {"nine metres on: not yet", {0, 9}, {0}},
      {"moved eleven metres: taken", {0, 11}, {0, 11}},
      {"standing still, then on", {0, 3, 6, 9, 12, 30}, {0, 12, 30}},
      {"a jump of 1 km in a second is a bad fix", {0, 20, 1020, 40}, {0, 20, 40}},
      {"26 m a second (50.5 kn) is too fast", {0, 26}, {0}},
      {"25 m a second (48.6 kn) is fast but possible", {0, 25}, {0, 25}},
      {"the speed counts from the last point taken", {0, 5, 45}, {0, 45}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Make();
    recorder->StartTrack(TTrackKind::Boat, {});
    for (const double north : c.norths) TickAt(north);
    EXPECT_EQ(Norths(), c.taken);
    const std::vector<int> codes = posted.Take();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), tcBoatPoints), static_cast<long>(c.taken.size()));
    recorder.reset();
  }
}

TEST_F(TrackRecorderTest, NoPointIsTakenWithoutAPositionOrARunningTrack) {
  Make();
  TickAt(0);
  TickAt(100);
  EXPECT_TRUE(Norths().empty()) << "not tracking";
  recorder->StartTrack(TTrackKind::Boat, {});
  now += 1s;
  fed.at.reset();
  recorder->Pump();
  EXPECT_TRUE(Norths().empty()) << "no position";
  EXPECT_TRUE(posted.Take().empty());
}

TEST_F(TrackRecorderTest, AtTheLimitEachNewPointDropsTheOldestAndPostsTheLimitCodeFirst) {
  TTrackRecorderSettings settings;
  settings.MaxPoints = 3;
  Make(settings);
  recorder->StartTrack(TTrackKind::Boat, {});
  for (const double north : {0, 20, 40}) TickAt(north);
  EXPECT_EQ(recorder->Points(TTrackKind::Boat).LimitState(), 0);
  posted.Take();
  TickAt(60);
  EXPECT_EQ(posted.Take(), (std::vector<int>{tcBoatLimit, tcBoatPoints}));
  EXPECT_EQ(Norths(), (std::vector<double>{20, 40, 60}));
  EXPECT_EQ(recorder->Points(TTrackKind::Boat).LimitState(), 1);
  EXPECT_TRUE(recorder->Points(TTrackKind::Boat).AnswerLimit());
  EXPECT_FALSE(recorder->Points(TTrackKind::Boat).AnswerLimit()) << "answered once";
  TickAt(80);
  EXPECT_EQ(posted.Take(), (std::vector<int>{tcBoatLimit, tcBoatPoints}));
  EXPECT_EQ(recorder->Points(TTrackKind::Boat).LimitState(), 2);
  const uint64_t first = recorder->Points(TTrackKind::Boat).Read([](const TTrackPointsView& v) { return v.First; });
  EXPECT_EQ(first, 2u) << "two dropped";
  // Saved, the track holds the points kept.
  recorder->Command(cmdBoatSave);
  recorder->Pump();
  const auto rows = StoredTracks();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(StoredNodes(rows[0].Key).size(), 3u);
}

// Each stop command is answered with the finished code, also when nothing runs; only a save of
// two points or more stores anything and announces it; the journal goes either way.
TEST_F(TrackRecorderTest, EachStopCommandPostsItsCodesAndLeavesTheRightRows) {
  const struct {
    const char* name;
    TTrackKind kind;
    bool start;
    int points;
    int command;
    std::vector<int> codes;
    bool stored;
  } cases[] = {
      {"boat saved", TTrackKind::Boat, true, 3, cmdBoatSave, {tcBoatSaving, tcBoatSaved, tcBoatAvailable}, true},
      {"boat not saved", TTrackKind::Boat, true, 3, cmdBoatNoSave, {tcBoatSaved}, false},
      {"boat of one point saved: nothing stored", TTrackKind::Boat, true, 1, cmdBoatSave, {tcBoatSaving, tcBoatSaved}, false},
      {"boat saved while not tracking", TTrackKind::Boat, false, 0, cmdBoatSave, {tcBoatSaved}, false},
      {"net saved", TTrackKind::Net, true, 3, cmdNetSave, {tcNetSaving, tcNetSaved, tcNetAvailable}, true},
      {"net not saved", TTrackKind::Net, true, 3, cmdNetNoSave, {tcNetSaved}, false},
      {"net of no point saved", TTrackKind::Net, true, 0, cmdNetSave, {tcNetSaving, tcNetSaved}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t before = StoredTracks().size();
    Make();
    if (c.start) recorder->StartTrack(c.kind, {});
    recorder->Pump();
    for (int i = 0; i < c.points; ++i) {
      recorder->SetNetPoint(50.0 + i * 20 * kMetre, 2.0, 40.0f + static_cast<float>(i));
      TickAt(i * 20.0);
    }
    EXPECT_EQ(Journals(), c.start ? 1u : 0u);
    posted.Take();
    recorder->Command(c.command);
    recorder->Pump();
    EXPECT_EQ(posted.Take(), c.codes);
    EXPECT_EQ(StoredTracks().size(), before + (c.stored ? 1u : 0u));
    EXPECT_EQ(Journals(), 0u);
    EXPECT_EQ(recorder->TakeSaved(c.kind).has_value(), c.stored);
    EXPECT_EQ(recorder->SaveError(c.kind), "");
    // Acknowledged, the list empties for the next track.
    recorder->Command(c.kind == TTrackKind::Boat ? cmdBoatAcknowledged : cmdNetAcknowledged);
    recorder->Pump();
    EXPECT_EQ(recorder->Points(c.kind).Count(), 0u);
    recorder.reset();
  }
}

TEST_F(TrackRecorderTest, ASavedNetTrackHoldsItsDetailsAndEveryPointWithItsDepth) {
  Make();
  recorder->StartTrack(TTrackKind::Net, TTrackDetails{1, 0x00FF00});
  recorder->StartTrack(TTrackKind::Boat, TTrackDetails{1, 0x0000FF});
  recorder->Pump();
  const float depths[] = {87.4f, 90.0f, 95.5f};
  for (int i = 0; i < 3; ++i) {
    recorder->SetNetPoint(50.0 + i * 15 * kMetre, 2.01, depths[i]);
    TickAt(i * 20.0);
  }
  recorder->Command(cmdNetSave);
  recorder->Pump();
  const std::optional<TMarkRecord> saved = recorder->TakeSaved(TTrackKind::Net);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(recorder->TakeSaved(TTrackKind::Net)) << "taken once";
  EXPECT_EQ(Norths(TTrackKind::Boat).size(), 3u) << "the boat track runs on";
  const auto rows = StoredTracks();
  ASSERT_EQ(rows.size(), 1u);
  const TMarkRecord& row = rows[0];
  EXPECT_EQ(row.Key, saved->Key);
  EXPECT_EQ(row.MarkType, mtNetTrack);
  EXPECT_EQ(row.Desc, "Net Track");
  EXPECT_EQ(row.Colour, 0x00FF00);
  EXPECT_EQ(row.Group, 1);
  EXPECT_EQ(row.Height, 87) << "the first depth";
  EXPECT_NEAR(row.Date, 46000.25, 1e-6);
  EXPECT_NEAR(row.Lat, 50.0, 1e-6);
  EXPECT_NEAR(row.Lng, 2.01, 1e-6);
  const auto nodes = StoredNodes(row.Key);
  ASSERT_EQ(nodes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(nodes[i].Lat, 50.0 + i * 15 * kMetre, 5e-6);  // stored in single precision
    EXPECT_NEAR(nodes[i].Depth, depths[i], 1e-3);
  }
}

// The program died mid-track: its journal, down to the last whole line, becomes a saved track at
// the next start, announced like one; a journal that cannot be saved stays for the start after.
TEST_F(TrackRecorderTest, AJournalLeftByACrashIsSavedAtTheNextStart) {
  TTrackRecorderSettings settings;
  settings.FlushEvery = 0s;
  Make(settings);
  recorder->StartTrack(TTrackKind::Boat, TTrackDetails{1, 0x123456});
  for (const double north : {0, 20, 40, 60}) TickAt(north);
  ASSERT_EQ(Journals(), 1u);
  const std::filesystem::path journal = TTrackJournal::Unfinished(db.folder() / "tracks").front();
  // What the disk held at the crash, with a line the power cut left half written.
  const std::filesystem::path kept = db.folder() / "kept";
  std::filesystem::copy_file(journal, kept);
  recorder.reset();
  std::filesystem::copy_file(kept, journal, std::filesystem::copy_options::overwrite_existing);
  std::ofstream(journal, std::ios::app) << "50.00071";
  EXPECT_TRUE(StoredTracks().empty());
  posted.Take();

  Make(settings);
  recorder->Pump(true);
  EXPECT_EQ(posted.Take(), std::vector<int>{tcBoatAvailable});
  const auto rows = StoredTracks();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].MarkType, mtBoatTrack);
  EXPECT_EQ(rows[0].Colour, 0x123456);
  EXPECT_EQ(rows[0].Desc, "Boat Track");
  EXPECT_EQ(StoredNodes(rows[0].Key).size(), 4u);
  EXPECT_EQ(recorder->TakeSaved(TTrackKind::Boat)->Key, rows[0].Key);
  EXPECT_EQ(Journals(), 0u);

  // A database that cannot be opened (a folder where the file should be): the journal stays and
  // says why.
  recorder.reset();
  std::filesystem::copy_file(kept, journal);
  TTrackRecorder::TOptions broken = Options(settings);
  broken.Database.Database = db.folder().string();
  recorder = std::make_unique<TTrackRecorder>(broken);
  recorder->Pump(true);
  EXPECT_NE(recorder->SaveError(TTrackKind::Boat), "");
  EXPECT_EQ(Journals(), 1u);
  EXPECT_TRUE(posted.Take().empty());
}

TEST_F(TrackRecorderTest, ARecoveredTrackPastTheLimitKeepsItsNewestPoints) {
  TTrackRecorderSettings settings;
  settings.FlushEvery = 0s;
  settings.MaxPoints = 2;
  Make(settings);
  recorder->StartTrack(TTrackKind::Boat, {});
  for (const double north : {0, 20, 40, 60}) TickAt(north);
  recorder.reset();  // the program ends without the questions: the journal stays
  Make(settings);
  recorder->Pump(true);
  const auto rows = StoredTracks();
  ASSERT_EQ(rows.size(), 1u);
  const auto nodes = StoredNodes(rows[0].Key);
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_NEAR((nodes[0].Lat - 50.0) / kMetre, 40.0, 0.5);
}

// The real thread, fed from the test's thread while it records both tracks.
TEST_F(TrackRecorderTest, TheThreadRecordsSavesAndShutsDown) {
  TTrackRecorderSettings settings;
  settings.Tick = 5ms;
  settings.FlushEvery = 20ms;
  settings.MaxSpeedKnots = 1e9;
  TTrackRecorder::TOptions options = Options(settings);
  options.Now = [] { return std::chrono::steady_clock::now(); };
  TTrackRecorder threaded(options);
  threaded.Run();
  threaded.StartTrack(TTrackKind::Boat, {});
  threaded.StartTrack(TTrackKind::Net, {});
  for (int i = 0; i < 200 && (threaded.Points(TTrackKind::Boat).Count() < 5 || threaded.Points(TTrackKind::Net).Count() < 5); ++i) {
    fed.Set(50.0 + i * 20 * kMetre, 2.0);
    threaded.SetNetPoint(50.0 + i * 20 * kMetre, 2.0, 50.0f);
    threaded.Points(TTrackKind::Boat).Read([](const TTrackPointsView& view) { return view.Points.size(); });
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_GE(threaded.Points(TTrackKind::Boat).Count(), 5u);
  EXPECT_GE(threaded.Points(TTrackKind::Net).Count(), 5u);
  threaded.Command(cmdBoatSave);
  threaded.Command(cmdNetSave);
  EXPECT_TRUE(posted.WaitFor(tcBoatSaved));
  EXPECT_TRUE(posted.WaitFor(tcNetSaved));
  EXPECT_TRUE(threaded.TakeSaved(TTrackKind::Boat));
  EXPECT_TRUE(threaded.TakeSaved(TTrackKind::Net));
  threaded.Command(cmdShutdown);
  for (int i = 0; i < 1000 && !threaded.Finished(); ++i) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(threaded.Finished());
  EXPECT_EQ(StoredTracks().size(), 2u);
}

}  // namespace
}  // namespace velmara::test
