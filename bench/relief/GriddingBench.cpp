// A million soundings of a boat's lines over a window gridded with the cleaning filter (all its
// passes) and the gap filling, against the plain way in the same run: the soundings bucketed by
// cell in a std::map and each bucket averaged, without cleaning or filling. Also the grid without
// the filter, the filter's preparation and first pass alone (the grid with the first pass is the
// sum of the two), and the blend over a background of the window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "curvix/Cleanup.h"
#include "relief/soundings/SoundingBlend.h"
#include "relief/soundings/SoundingFilter.h"
#include "relief/soundings/SoundingGrid.h"
#include "tests/relief/soundings/BoatRun.h"

namespace velmara {
namespace {

struct TSurvey {
  TSurvey() {
    // Lines two cells apart, a ping every 0.4 cells, over 894 x 894 cells of 5 m: a million
    // soundings, 1 % of them spikes.
    test::TBoatRunPlan plan;
    plan.FirstCell = 65;
    plan.LastCell = 958;
    plan.SpikeShare = 0.01;
    soundings = test::RunBoat(window, plan, test::HillyBed(6)).Soundings;
  }
  TRasterWindow window = TRasterWindow::AtPosition(57.3, 9.5, 5, 10);
  std::vector<TGridSounding> soundings;
};

const TSurvey& Survey() {
  static const TSurvey survey;
  return survey;
}

void GridWithCleaning(benchmark::State& state) {
  const TSurvey& survey = Survey();
  TSoundingGrid grid;
  for (auto _ : state) {
    grid = GridSoundings(survey.window, survey.soundings);
    benchmark::DoNotOptimize(grid.Metres.data());
  }
  state.counters["soundings"] = static_cast<double>(survey.soundings.size());
  state.counters["rejected"] = static_cast<double>(grid.RejectedIds.size());
  state.counters["cells"] = static_cast<double>(grid.CellsSounded + grid.CellsFilled);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(survey.soundings.size()));
}
BENCHMARK(GridWithCleaning)->Unit(benchmark::kMillisecond)->MinTime(3);

void GridWithoutCleaning(benchmark::State& state) {
  const TSurvey& survey = Survey();
  TSoundingGridSettings settings;
  settings.Clean = false;
  for (auto _ : state) {
    const TSoundingGrid grid = GridSoundings(survey.window, survey.soundings, settings);
    benchmark::DoNotOptimize(grid.Metres.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(survey.soundings.size()));
}
BENCHMARK(GridWithoutCleaning)->Unit(benchmark::kMillisecond)->MinTime(3);

void CleanupFirstPass(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const TSurvey& survey = Survey();
  const TSoundingGridSettings settings;
  int32_t passes = 0;
  for (auto _ : state) {
    struct TTimes {
      Clock::time_point start, firstPass;
      int32_t passes = 0;
    } times;
    times.start = Clock::now();
    std::size_t outside = 0;
    TFilterRun run = PrepareFilter(survey.window, PlaceSoundings(survey.window, survey.soundings, outside), settings);
    const curvix::CleanupParams params{run.Radius,       run.Tolerance, run.MinThreshold,      run.WeightAtMinZ,
                                       run.WeightAtMaxZ, run.FarWeight, run.ThresholdPercent, run.MeanOnly};
    const curvix::CleanupObserver observer{&times, [](void* context, const curvix::CleanupPass& pass) {
                                             auto& t = *static_cast<TTimes*>(context);
                                             if (pass.pass == 0) t.firstPass = Clock::now();
                                             ++t.passes;
                                           }};
    int32_t accepted = 0, rejected = 0;
    curvix::run_cleanup(static_cast<int32_t>(run.Records.size()), run.Records.data(), params, &accepted, &rejected, &observer);
    state.SetIterationTime(std::chrono::duration<double>(times.firstPass - times.start).count());
    passes = times.passes;
  }
  state.counters["passes"] = passes;
}
BENCHMARK(CleanupFirstPass)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void BucketMeanReference(benchmark::State& state) {
  const TSurvey& survey = Survey();
  const int n = survey.window.GridSize;
  for (auto _ : state) {
    std::map<std::pair<int, int>, std::vector<float>> buckets;
    for (const TGridSounding& s : survey.soundings) {
      const TGridPoint at = survey.window.LatLonToCell(s.Lat, s.Lon);
      const int i = static_cast<int>(std::lround(at.x)), j = static_cast<int>(std::lround(at.y));
      if (i >= 0 && j >= 0 && i < n && j < n) buckets[{i, j}].push_back(BedHeight(s));
    }
    std::vector<float> metres(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), NAN);
    for (const auto& [cell, heights] : buckets) {
      double sum = 0;
      for (const float h : heights) sum += h;
      metres[static_cast<std::size_t>(cell.first * n + cell.second)] = static_cast<float>(sum / static_cast<double>(heights.size()));
    }
    benchmark::DoNotOptimize(metres.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(survey.soundings.size()));
}
BENCHMARK(BucketMeanReference)->Unit(benchmark::kMillisecond)->MinTime(3);

void BlendOverBackground(benchmark::State& state) {
  const TSurvey& survey = Survey();
  TSoundingGridSettings settings;
  settings.Clean = false;
  const TSoundingGrid grid = GridSoundings(survey.window, survey.soundings, settings);
  const std::vector<float> background(grid.Metres.size(), -35.0f);
  for (auto _ : state) {
    const std::vector<float> blended = BlendOver(grid, background);
    benchmark::DoNotOptimize(blended.data());
  }
}
BENCHMARK(BlendOverBackground)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmara
