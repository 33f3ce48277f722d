// Marks and lines over the first demonstration sea bed ("Inshore 2nm", loaded through the
// program's height source), from a real embedded database holding 400 marks of the five kinds and
// 100 lines with 20 000 nodes, at 1024 × 768 offscreen with the sky camera orbiting 1.5° a frame:
// - the rebuild after a load (every mark and line made again, the nodes read from the database,
//   and the first frame drawn, its meshes built), against a literal one: each line's nodes in a
//   query of their own and the frame drawn one object at a time;
// - frames of the terrain alone, with the marks and lines batched, and drawn one object at a time.
// Run with LIBGL_ALWAYS_SOFTWARE=1 to measure llvmpipe; EGL_PLATFORM=surfaceless is set here.

#include "marks/DataModule.h"
#include "marks/MarkTable.h"
#include "marks/SourceMarkTerrain.h"
#include "marks/StoredMarks.h"
#include "marks/uMarksLines.h"
#include "scene/Viewer.h"
#include "scene/objects/Dummy.h"
#include "scene/objects/LightSource.h"
#include "scene/objects/Sprite.h"
#include "scene/render/OffscreenFramebuffer.h"
#include "tests/support/EglContext.h"
#include "tools/terrain-view/SampleTerrain.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace velmara {
namespace {

// The offscreen framebuffer and the viewer are both sized from these, and the screen-ray callback
// flips y against kHeight.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kOrbitDegrees = 1.5f;
// kMarks is spread over five kinds by i % 5, so 80 of each. kLines times kNodesPerLine gives the
// 20 000 nodes.
constexpr int kMarks = 400;
constexpr int kLines = 100;
constexpr int kNodesPerLine = 200;

// The third argument 0 keeps a value already in the environment.
bool chooseSurfaceless() { return setenv("EGL_PLATFORM", "surfaceless", 0) == 0; }
// Initialising this at namespace scope runs setenv before any benchmark builds the EGL context.
const bool kSurfaceless = chooseSurfaceless();

// The canonical path of the running executable, two levels up, then "data". For example,
// build/bench/bench_marks gives build/data.
std::filesystem::path dataFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "data"; }

class MarksBench {
public:
  // Members are built in declaration order, not in the order written here. folder_ exists before
  // data_ names its database file in it, and context_ is made before sample_. The ray callback
  // reads viewer_, which is only set at the end of the body.
  MarksBench()
      : folder_(std::filesystem::temp_directory_path() / ("velmara-marks-bench-" + std::to_string(::getpid()))),
        sample_(samples::sampleScene(0), dataFolder()),
        data_(EmbeddedDatabaseSettings(folder_ / "Bathymetry.FDB")),
        terrain_([this]() -> TPGSBitmapHDS& { return sample_.source(); }, sample_.terrain(),
                 [this](int x, int y) { return viewer_->rayFromScreen({static_cast<float>(x), static_cast<float>(kHeight - y)}); }) {
    // Without a context, marks_, target_ and viewer_ stay null, and valid() makes every benchmark
    // skip.
    if (!context_.valid()) return;
    scene::SceneObject& root = sample_.scene().root();
    root.emplaceChild<scene::LightSource>().setPosition({-300, 500, -300});
    // Both dummies are handed to TMarksLines through TMarkScene; showMarks toggles their
    // visibility.
    marksCube_ = &root.emplaceChild<scene::Dummy>("MarksCube");
    linesCube_ = &root.emplaceChild<scene::Dummy>("LinesCube");
    auto picture = std::make_shared<const scene::Image>(scene::Image::filled(64, 32, 0xFF2080FFu));
    for (scene::Sprite* sprite : {&fish_, &danger_}) {
      sprite->material().texture.image = picture;
      sprite->material().texture.imageAlpha = scene::ImageAlpha::TopLeftTransparent;
    }
    // The 2 by 1 size keeps the 64 × 32 picture's proportions.
    fish_.setSize(2, 1);
    display_ = TMarkDisplay::Defaults(true);
    // Fill must run before LoadStoredMarks so that the tables read the records just inserted.
    Fill();
    LoadStoredMarks(data_, table_, nodes_);
    // TMarksLines holds table_, nodes_, display_, water_ and the sprites by reference. That is why
    // the destructor resets it first. Messages go to an empty callback.
    marks_ = std::make_unique<TMarksLines>(TMarkScene{*marksCube_, *linesCube_, fish_, danger_}, terrain_, data_, table_, nodes_, display_,
                                           water_, [](const std::string&) {});
    marks_->VerticalScale = sample_.terrain().scale().z;
    marks_->SetPlotFilter(kAllPlots);
    target_ = std::make_unique<scene::OffscreenFramebuffer>(kWidth, kHeight);
    viewer_ = std::make_unique<scene::Viewer>(sample_.scene());
    viewer_->setSize(kWidth, kHeight);
    viewer_->setCamera(&sample_.skyCamera());
  }
  // Teardown order matters: marks_ goes before the members it refers to, and the database is
  // disconnected before its folder is removed. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~MarksBench() {
    marks_.reset();
    viewer_.reset();
    target_.reset();
    data_.Disconnect();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  bool valid() const { return context_.valid() && target_ && target_->complete(); }
  TMarksLines& marks() { return *marks_; }
  scene::Viewer& viewer() { return *viewer_; }
  void showMarks(bool shown) {
    marksCube_->setVisible(shown);
    linesCube_->setVisible(shown);
  }
  // At 1.5° a frame, a full orbit takes 240 frames. glFinish makes the timing include the drawing,
  // not just its submission.
  void frame() {
    sample_.skyCamera().moveAroundTarget(0.0f, kOrbitDegrees);
    viewer_->render(target_->target());
    glFinish();
  }
  // The rebuild as written first: each line's nodes read by a query of their own.
  void literalRebuild() {
    // The two ShowAll calls run under kNoPlots. The filter is then restored before each slot is
    // shown on its own.
    marks_->SetPlotFilter(kNoPlots);
    marks_->ShowAllMarks();
    marks_->ShowAllLines();
    marks_->SetPlotFilter(kAllPlots);
    // Slots run from 1 up to EndSlot() - 1. Lines go through ShowPipe and every other kind through
    // ShowMark.
    for (std::size_t slot = 1; slot < table_.EndSlot(); ++slot)
      if (table_[slot].MarkType == mtLine)
        marks_->ShowPipe(table_[slot]);
      else
        marks_->ShowMark(table_[slot]);
  }

private:
  // The marks within sight of the sky camera around the start point, the lines across it; put in
  // with a connection of their own, in one transaction.
  void Fill() {
    // If this connection fails, nothing is inserted and the benchmarks run over whatever
    // LoadStoredMarks finds.
    if (!data_.Connect()) return;
    // A fixed seed puts the marks at the same places in every run.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<float> across(-60.0f, 60.0f);
    const glm::vec3 centre = sample_.anchor().absolutePosition();
    const int types[] = {mtFish, mtDangerSign, mtSphere, mtCone, mtCube};
    for (int i = 0; i < kMarks; ++i) {
      // The offsets are ±60 in x and z around the anchor, with y left at 0 for Position to
      // resolve.
      const TMarkPosition at = terrain_.Position(centre + glm::vec3(across(random), 0.0f, across(random)));
      TMarkRecord rec;
      rec.MarkType = types[i % 5];
      rec.Lat = at.Lat;
      rec.Lng = at.Lng;
      rec.Height = 10;
      rec.Colour = 0x2080FF;
      // Adding i / 86400.0 gives each record a date of its own.
      rec.Date = 46000.0 + i / 86400.0;
      data_.InsertMark(rec);
    }
    std::vector<int32_t> lines;
    for (int l = 0; l < kLines; ++l) {
      // Each line starts at x = +60, and the lines are 1.2 apart in z: from -60 for l = 0 to 58.8
      // for l = 99.
      const TMarkPosition at = terrain_.Position(centre + glm::vec3(60.0f, 0.0f, -60.0f + 1.2f * static_cast<float>(l)));
      TMarkRecord rec;
      rec.MarkType = mtLine;
      rec.Lat = at.Lat;
      rec.Lng = at.Lng;
      rec.Height = 15;
      rec.Colour = 0xFF0000;
      rec.Date = 46001.0 + l / 86400.0;
      // The key returned by InsertMark is the LNFKEY each of the line's nodes points to.
      lines.push_back(data_.InsertMark(rec));
    }
    // This is a Qt connection under its own name, separate from data_'s. It is removed again at
    // the end of Fill.
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "bench-fill");
    db.setDatabaseName(QString::fromStdString((folder_ / "Bathymetry.FDB").string()));
    db.setUserName("SYSDBA");
    if (db.open()) {
      // All 20 000 inserts share one transaction and one prepared statement, with values bound
      // anew for each exec.
      db.transaction();
      QSqlQuery insert(db);
      insert.prepare("insert into linenodes (LNFKEY, LNLAT, LNLNG, DEPTH) values (?, ?, ?, 0)");
      for (int l = 0; l < kLines; ++l)
        for (int n = 1; n <= kNodesPerLine; ++n) {
          const float z = -60.0f + 1.2f * static_cast<float>(l);
          // Along a line, x falls from 59.4 at n = 1 to -60 at n = 200, while z wobbles ±3 around
          // the line's row.
          const glm::vec3 p = centre + glm::vec3(60.0f - 0.6f * static_cast<float>(n), 0.0f, z + 3.0f * std::sin(0.1f * static_cast<float>(n)));
          const TMarkPosition at = terrain_.Position(p);
          const MicroDegreePair micro = ToMicroDegreePair(at.Lat, at.Lng);
          insert.addBindValue(lines[static_cast<std::size_t>(l)]);
          insert.addBindValue(micro.lat);
          insert.addBindValue(micro.lon);
          insert.exec();
        }
      db.commit();
      db.close();
    }
    // The last handle is dropped before removeDatabase, which Qt requires so that the connection
    // is no longer in use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench-fill");
  }

  std::filesystem::path folder_;
  test::EglContext context_;
  samples::SampleTerrain sample_;
  TS3DDataModule data_;
  TSourceMarkTerrain terrain_;
  TMarkTable table_;
  TLineNodeTable nodes_;
  TMarkDisplay display_;
  TWaterLevel water_;
  scene::Sprite fish_{"Sprite1"}, danger_{"SpriteDanger"};
  scene::Dummy* marksCube_ = nullptr;
  scene::Dummy* linesCube_ = nullptr;
  std::unique_ptr<TMarksLines> marks_;
  std::unique_ptr<scene::OffscreenFramebuffer> target_;
  std::unique_ptr<scene::Viewer> viewer_;
};

// One instance is shared by all benchmarks and built on the first call. A QCoreApplication exists
// first because Qt SQL needs one. argc and argv are static because QCoreApplication keeps
// references to them.
MarksBench& bench() {
  static int argc = 1;
  static char name[] = "bench_marks";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
  static MarksBench marks;
  return marks;
}

// The counters are taken from the last frame rendered.
void report(benchmark::State& state, MarksBench& marks) {
  const scene::FrameStats& stats = marks.viewer().lastFrameStats();
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["objects"] = static_cast<double>(marks.marks().Objects().size());
  state.counters["line_nodes"] = marks.marks().NodeCount();
  state.SetLabel(marks.viewer().glInfo().renderer);
}

// The literal rebuild also turns batching off, so its frame is drawn one object at a time.
void rebuild(benchmark::State& state, bool literal) {
  MarksBench& marks = bench();
  if (!marks.valid()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  // Marks are shown again, since an earlier frames run may have hidden them.
  marks.showMarks(true);
  marks.viewer().options().batching = !literal;
  for (auto _ : state) {
    if (literal) {
      marks.literalRebuild();
    } else {
      marks.marks().ShowAllMarks();
      marks.marks().ShowAllLines();
    }
    marks.frame();
  }
  report(state, marks);
  // Batching is restored because the instance is shared with the benchmarks that follow.
  marks.viewer().options().batching = true;
}

void frames(benchmark::State& state, bool shown, bool batching) {
  MarksBench& marks = bench();
  if (!marks.valid()) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  marks.showMarks(shown);
  marks.viewer().options().batching = batching;
  marks.marks().ShowAllMarks();
  marks.marks().ShowAllLines();
  marks.frame();  // meshes and uploads outside the measurement
  for (auto _ : state) marks.frame();
  report(state, marks);
  // kIsRate divides the iteration count by the elapsed time, which gives frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  marks.viewer().options().batching = true;
}

void BM_Rebuild(benchmark::State& state) { rebuild(state, false); }
void BM_RebuildLiteral(benchmark::State& state) { rebuild(state, true); }
void BM_FrameTerrainOnly(benchmark::State& state) { frames(state, false, true); }
void BM_FrameWithMarks(benchmark::State& state) { frames(state, true, true); }
void BM_FrameWithMarksOneByOne(benchmark::State& state) { frames(state, true, false); }

// Real time is measured because glFinish waits on the GPU, which CPU time misses.
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_RebuildLiteral)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FrameTerrainOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FrameWithMarks)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_FrameWithMarksOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace velmara
