/*
 * Turns the plotter's raw shared-memory slots into chart objects and converts cursor positions to
 * and from integer message parameters. IsPosition is the common test: finite, within ±90/±180, and
 * not exactly 0,0. Anything that fails it is treated as absent.
 */
#include "link/PlotterBlocks.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace velmara {
namespace {

bool IsPosition(double lat, double lon) {
  return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90.0 && std::abs(lon) <= 180.0 && !(lat == 0.0 && lon == 0.0);
}

// fmod keeps the sign of its input, so one shift brings a finite longitude into −180…180: 370
// gives 10 and −190 gives 170.
double Longitude180(double lon) {
  lon = std::fmod(lon, 360.0);
  if (lon > 180.0) lon -= 360.0;
  if (lon < -180.0) lon += 360.0;
  return lon;
}

}  // namespace

std::optional<TPlotterMark> ReadMarkSlot(const TPlotterMarkSlot& slot) {
  const double lat = slot.Lat, lon = slot.Lng;
  if (!IsPosition(lat, lon)) return std::nullopt;
  TPlotterMark mark;
  mark.Lat = lat;
  mark.Lng = lon;
  mark.Symbol = slot.Symbol;
  mark.Colour = slot.Colour;
  // Name may fill all 11 bytes without a terminator, so strnlen bounds the copy.
  mark.Name.assign(slot.Name, strnlen(slot.Name, sizeof slot.Name));
  const float depth = slot.Depth;
  mark.Depth = std::isfinite(depth) ? depth : 0.0f;
  return mark;
}

std::optional<TPlotterLine> ReadLineSlot(const TPlotterLineSlot& slot) {
  if (slot.InUse == 0) return std::nullopt;
  TPlotterLine line;
  line.Colour = slot.Colour;
  for (int i = 0; i < TPlotterLineSlot::Nodes; ++i) {
    const double lat = slot.Node[i].Lat, lon = slot.Node[i].Lng;
    // Nodes are read in order up to the first invalid one; any valid nodes after it are ignored.
    if (!IsPosition(lat, lon)) break;
    line.Nodes.emplace_back(lat, lon);
  }
  if (line.Nodes.empty()) return std::nullopt;
  return line;
}

TCursorParams EncodeCursor(double lat, double lon) {
  // (59.5, 190.0) encodes as (59500000, −170000000).
  return {static_cast<int64_t>(std::nearbyint(lat * 1e6)), static_cast<int64_t>(std::nearbyint(Longitude180(lon) * 1e6))};
}

std::optional<std::pair<double, double>> DecodeCursor(int64_t wParam, int64_t lParam) {
  const double lat = static_cast<double>(wParam) / 1e6, lon = static_cast<double>(lParam) / 1e6;
  if (!IsPosition(lat, lon)) return std::nullopt;
  return std::pair{lat, lon};
}

bool TCursorGate::Accept(Clock::time_point now) {
  // The first call is always accepted; a dropped call does not move `last_`, so the 100 ms run
  // from the last accepted cursor.
  if (last_ && now - *last_ < std::chrono::milliseconds(100)) return false;
  last_ = now;
  return true;
}

std::optional<std::pair<double, double>> PlotterViewCentre(const TPlotterData& data) {
  const double lat1 = data.Lat1, lon1 = data.Lng1, lat2 = data.Lat2, lon2 = data.Lng2;
  if (!IsPosition(lat1, lon1) || !IsPosition(lat2, lon2)) return std::nullopt;
  constexpr double rad = std::numbers::pi / 180.0;
  // Unit vectors are averaged: corners at 179 and −179 give ±180, not 0.
  const double lon = std::atan2(std::sin(lon1 * rad) + std::sin(lon2 * rad), std::cos(lon1 * rad) + std::cos(lon2 * rad)) / rad;
  return std::pair{(lat1 + lat2) / 2.0, lon};
}

}  // namespace velmara
