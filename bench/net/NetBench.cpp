// One EstimateByTerrain with a full history, the worst case of a frame: the net moved on more
// than a cell since the last call, so the whole sector is searched. Over sample scenes 1 (5 m
// cells, decimetres) and 3 (12 m cells, metres), wire 300 and 1500 m, courses 0° and 60°; the
// estimator's search ("fast") against the literal cell-by-cell search ("literal") and the same
// without the early stop of the score ("brute"). The counters give the cells searched per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "bench/curvix/BenchRatios.h"
#include "net/TerrainMatching.h"
#include "terrain/RasterFile.h"
#include "tests/net/TerrainMatchingReference.h"

namespace {

using namespace velmara;

struct TScene {
  const char* file;
  double cellSize;
  int heightScale;
};
const TScene Scenes[] = {{"myIS2nmRaster.dat", 5, 10}, {"myDS10nmRaster.dat", 12, 1}};

const std::vector<std::int16_t>& SceneHeights(int scene) {
  static std::vector<std::int16_t> grids[2];
  std::vector<std::int16_t>& heights = grids[scene];
  if (heights.empty()) {
    heights.resize(std::size_t(RasterSide) * RasterSide);
    ReadRaster(heights.data(), std::string(VELMARA_DATA_DIR) + "/" + Scenes[scene].file);
  }
  return heights;
}

// The estimator after a straight tow of 24 calls, 1.3 cells apart, ending at the grid's centre,
// and the reading of the next call.
struct TWarmTow {
  TMatchGrid grid;
  TTerrainMatching estimator;
  TMatchInput next;
};

TWarmTow WarmTow(int scene, int wire, double course) {
  TWarmTow tow;
  const TScene& s = Scenes[scene];
  tow.grid = {SceneHeights(scene).data(), RasterSide, s.cellSize, 0, 0, s.heightScale};
  const double ux = std::sin(course * std::numbers::pi / 180), uy = std::cos(course * std::numbers::pi / 180);
  const double step = 1.3 * s.cellSize, centre = RasterSide / 2 * s.cellSize;
  auto depthAt = [&](double x, double y) {
    const long long i = std::lround(x / s.cellSize), j = std::lround(y / s.cellSize);
    return std::max(1.0, -tow.grid.At(i, j) / static_cast<double>(s.heightScale));
  };
  const int calls = 24;
  for (int k = 0; k <= calls; ++k) {
    TMatchInput input;
    input.BoatX = centre - (calls - k) * step * ux;
    input.BoatY = centre - (calls - k) * step * uy;
    input.Wire = wire;
    input.Sweep = 50;
    input.Course = course;
    input.NetHeight = 3;
    // The net behind the boat at the middle of the ring for the depth under the boat.
    const TSearchRing ring = SearchRing(depthAt(input.BoatX, input.BoatY), wire, 50, 1, s.cellSize);
    const double e = (ring.Near + ring.Far) / 2;
    input.NetDepth = static_cast<float>(std::max(1.0, depthAt(input.BoatX - e * ux, input.BoatY - e * uy) - 3));
    if (k == calls) {
      tow.next = input;
      break;
    }
    tow.estimator.EstimateByTerrain(input, tow.grid);
  }
  return tow;
}

template <typename Estimator>
void Estimate(benchmark::State& state, int scene, int wire, double course, Estimator prototype) {
  const TWarmTow tow = WarmTow(scene, wire, course);
  static_cast<TTerrainMatching&>(prototype) = tow.estimator;
  TMatchResult result;
  for (auto _ : state) {
    Estimator estimator = prototype;
    result = estimator.EstimateByTerrain(tow.next, tow.grid);
    benchmark::DoNotOptimize(result);
  }
  state.counters["cells"] = result.Tested;
  state.counters["history"] = tow.estimator.History().Count();
}

void RegisterAll() {
  for (int scene = 0; scene < 2; ++scene)
    for (int wire : {300, 1500})
      for (double course : {0.0, 60.0}) {
        const std::string stem = "EstimateByTerrain/scene" + std::to_string(scene == 0 ? 1 : 3) + "/wire" + std::to_string(wire) + "/course" +
                                  std::to_string(static_cast<int>(course));
        // Same answers from all three, or the timings mean nothing.
        TWarmTow tow = WarmTow(scene, wire, course);
        test::TLiteralMatching literal;
        static_cast<TTerrainMatching&>(literal) = tow.estimator;
        const TMatchResult a = tow.estimator.EstimateByTerrain(tow.next, tow.grid);
        const TMatchResult b = literal.EstimateByTerrain(tow.next, tow.grid);
        const bool same = a.X == b.X && a.Y == b.Y && a.Status == b.Status && a.Tested == b.Tested && a.BestScore == b.BestScore;
        char note[200];
        std::snprintf(note, sizeof note, "%s: %s, status %d, %d cells searched, %.1f %% matched", stem.c_str(),
                      same ? "identical results" : "RESULTS DIFFER", a.Status, a.Tested, static_cast<double>(a.MatchPercent));
        curvix_bench::RatioReporter::notes().push_back(note);
        benchmark::RegisterBenchmark((stem + "/fast").c_str(), [=](benchmark::State& s) { Estimate(s, scene, wire, course, TTerrainMatching()); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((stem + "/literal").c_str(),
                                     [=](benchmark::State& s) { Estimate(s, scene, wire, course, test::TLiteralMatching()); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((stem + "/brute").c_str(),
                                     [=](benchmark::State& s) { Estimate(s, scene, wire, course, test::TLiteralMatching(false)); })
            ->Unit(benchmark::kMicrosecond);
      }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return curvix_bench::RunWithRatios(argc, argv, "fast");
}
