// Number texts are made for every heads-up line each frame: the locale-free formatter against the
// C library's snprintf (which follows the locale) as the simple reference.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "base/Geodesy.h"
#include "base/NumberFormat.h"

namespace {

// The value grows by 0.01 each iteration so every call formats a new number. DoNotOptimize on the
// buffer keeps the snprintf write from being dropped.
void ReferenceSnprintf(benchmark::State& state) {
  double value = 1234.56;
  char buffer[64];
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    benchmark::DoNotOptimize(buffer);
    value += 0.01;
  }
}
BENCHMARK(ReferenceSnprintf);

// Makes the same "%.1f" text as the reference, through Format with one double argument.
void FormatTextFixed(benchmark::State& state) {
  double value = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmara::FormatText("%.1f", value));
    value += 0.01;
  }
}
BENCHMARK(FormatTextFixed);

// A grouped picture; the first value prints as "1,234.6".
void FormatFloatGrouped(benchmark::State& state) {
  double value = 1234.56;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmara::FormatFloat(value, "#,##0.0"));
    value += 0.01;
  }
}
BENCHMARK(FormatFloatGrouped);

// Steps of one millionth of a degree keep the input changing between calls.
void MinuteMarkedPosition(benchmark::State& state) {
  double value = 61.123456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmara::PositionText(value, true, velmara::PositionStyle::MinuteMarked));
    value += 1e-6;
  }
}
BENCHMARK(MinuteMarkedPosition);

// bearing is written by every call, while only the returned range goes to DoNotOptimize.
void RangeAndBearing(benchmark::State& state) {
  double lat = 60.0, bearing = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmara::RangeAndBearing(lat, 5.0, 61.0, 6.0, bearing));
    lat += 1e-6;
  }
}
BENCHMARK(RangeAndBearing);

}  // namespace
