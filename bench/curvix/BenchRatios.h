// A console reporter that, after the runs, prints each library benchmark's speed against its
// reference measured in the same run: benchmarks named ".../curvix" (or the suffix given) pair
// with ".../reference" (and with any other suffix) by the name before the last slash.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace curvix_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::string primary = "curvix") : primary_(std::move(primary)) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // Extra lines printed at the end, filled in by the benchmarks (e.g. identity checks).
  static std::vector<std::string>& notes();

 private:
  std::string primary_;
  std::map<std::string, Run> runs_;
};

// Runs the benchmarks with the reporter above; the body of each benchmark program's main.
int RunWithRatios(int argc, char** argv, const std::string& primary = "curvix");

}  // namespace curvix_bench
