/*
 * Simulates a survey over a block of window cells: lines LineSpacing apart, pings PingSpacing
 * apart along each line, and each ping jittered by about 0.1 cell. A ping's depth is the negated
 * bed at its jittered cell plus sounder noise, and a SpikeShare of pings get 5 to 15 m added or
 * taken off. The same Seed gives the same run.
 */
#include "tests/relief/soundings/BoatRun.h"

#include <cmath>
#include <random>

namespace velmara::test {

TBoatRun RunBoat(const TRasterWindow& window, const TBoatRunPlan& plan, const std::function<double(double, double)>& bed) {
  TBoatRun run;
  std::mt19937 random(plan.Seed);
  std::normal_distribution<double> noise(0.0, plan.Noise), wobble(0.0, 0.1);
  std::uniform_real_distribution<double> chance(0.0, 1.0), spike(5.0, 15.0);
  for (double j = plan.FirstCell; j <= plan.LastCell; j += plan.LineSpacing)
    for (double i = plan.FirstCell; i <= plan.LastCell; i += plan.PingSpacing) {
      const double x = i + wobble(random), y = j + wobble(random);
      const TLatLon at = window.CellToLatLon(x, y);
      TGridSounding s;
      s.Lat = at.lat;
      s.Lon = at.lon;
      s.Depth = static_cast<float>(-bed(x, y) + noise(random));
      // Ids count up from 1 in push order, so SpikeIds come out sorted.
      s.Id = static_cast<int64_t>(run.Soundings.size()) + 1;
      if (chance(random) < plan.SpikeShare) {
        s.Depth += static_cast<float>(chance(random) < 0.5 ? spike(random) : -spike(random));
        run.SpikeIds.push_back(s.Id);
      }
      run.Soundings.push_back(s);
    }
  return run;
}

std::function<double(double, double)> HillyBed(double height) {
  return [height](double i, double j) { return -30.0 - height * std::sin(i / 40.0) * std::cos(j / 55.0); };
}

}  // namespace velmara::test
