/*
 * Runs a trawler along a scripted course. Advance applies the course changes that are due, moves
 * the position by speed and time on a sphere where one minute of latitude is one nautical mile,
 * and appends each step to a track keyed by distance run. UpdateNet places the net on that track:
 * it walks back from the vessel by the wire's reach plus the sweep, looks up the bed there, and
 * repeats so that depth and layback agree. The bed comes from a Seabed raster when one is given,
 * otherwise from a sloping, rolling formula.
 */
#include "tools/nautrec/VesselScript.h"

#include <algorithm>
#include <cmath>

namespace velmara::nautrec {
namespace {

constexpr double Pi = 3.14159265358979323846;
// That is 1852 metres a minute times 60 minutes, or 111,120 metres per degree of latitude.
constexpr double MetresPerDegree = 1852.0 * 60.0;

}  // namespace

void MoveAlong(double& lat, double& lon, double heading, double metres) {
  const double h = heading * Pi / 180.0;
  lat += metres * std::cos(h) / MetresPerDegree;
  // The east component is scaled by the cosine of the latitude after the move. At 60° a degree of
  // longitude spans 55,560 m.
  lon += metres * std::sin(h) / (MetresPerDegree * std::cos(lat * Pi / 180.0));
  if (lon > 180) lon -= 360;
  if (lon <= -180) lon += 360;
}

VesselScript::VesselScript(ScriptSettings settings) : settings_(std::move(settings)) {
  state_.lat = settings_.startLat;
  state_.lon = settings_.startLon;
  state_.heading = settings_.heading;
  state_.speedKnots = settings_.speedKnots;
  state_.status = settings_.status;
  state_.tideValid = settings_.tideValid;
  state_.tide = settings_.tide;
  state_.netSensor = settings_.net;
  state_.netPositionSensor = settings_.netSensor != NetSensor::None;
  state_.netSensorKind = static_cast<uint8_t>(settings_.sensorKind);
  if (!settings_.seabedFile.empty())
    seabed_ = std::make_unique<Seabed>(settings_.seabedFile, settings_.inshore, settings_.mapResolution, settings_.startLat, settings_.startLon);
  // The track starts with a point at run 0, so Behind always has a first point to fall back on.
  track_.push_back({0, state_.lat, state_.lon, state_.heading});
  UpdateNet();
}

double VesselScript::BottomDepth() const { return BedAt(state_.lat, state_.lon, distanceRun_); }

double VesselScript::BedAt(double lat, double lon, double run) const {
  // Off the raster window the depth falls back to the flat start depth, not to the slope formula.
  if (seabed_) return seabed_->DepthAt(lat, lon).value_or(settings_.bottomDepth);
  // A sloping bed with gentle banks a mile apart.
  const double miles = run / 1852.0;
  // For example, with bottomDepth 200, a slope of 10 and 0.25 nm run, the depth is 200 + 2.5 +
  // 8·sin(π/2) = 210.5 m.
  return settings_.bottomDepth + settings_.bottomSlopePerNm * miles + 8.0 * std::sin(miles * 2.0 * Pi);
}

VesselScript::TrackPoint VesselScript::Behind(double metres) const {
  const double run = distanceRun_ - metres;
  if (run <= 0) {
    // Before the start: straight back on the first heading.
    TrackPoint p = track_.front();
    // Moves back from the first point along its reverse heading by the distance before the start,
    // and keeps the negative run.
    MoveAlong(p.lat, p.lon, p.heading + 180.0, -run);
    p.run = run;
    return p;
  }
  std::size_t k = track_.size() - 1;
  while (k > 0 && track_[k - 1].run >= run) --k;
  const TrackPoint& a = track_[k - 1];
  const TrackPoint& b = track_[k];
  // A zero-length step gives t = 0. For example, a at 100 m, b at 150 m and run 120 give t = 0.4.
  // The heading is taken from b, not interpolated.
  const double t = b.run > a.run ? (run - a.run) / (b.run - a.run) : 0.0;
  return {run, a.lat + t * (b.lat - a.lat), a.lon + t * (b.lon - a.lon), b.heading};
}

const VesselState& VesselScript::Advance(double seconds) {
  // A change at T steers the run from T on.
  while (nextChange_ < settings_.changes.size() && settings_.changes[nextChange_].atSeconds <= elapsed_) {
    const CourseChange& change = settings_.changes[nextChange_++];
    state_.heading = change.heading;
    if (change.speedKnots >= 0) state_.speedKnots = change.speedKnots;
  }
  // For example, 3.5 kn for 1 s gives 3.5 × 1852 / 3600 ≈ 1.80 m.
  const double metres = state_.speedKnots * 1852.0 / 3600.0 * seconds;
  MoveAlong(state_.lat, state_.lon, state_.heading, metres);
  distanceRun_ += metres;
  elapsed_ += seconds;
  track_.push_back({distanceRun_, state_.lat, state_.lon, state_.heading});
  // Latches: coming back into the middle third does not clear it.
  if (seabed_ && !leftInnerThird_ && !seabed_->InInnerThird(state_.lat, state_.lon)) leftInnerThird_ = true;
  UpdateNet();
  return state_;
}

void VesselScript::UpdateNet() {
  if (!settings_.net) return;
  // The layback and the depth hang on each other: a few rounds settle them.
  double depth = std::max(1.0, BottomDepth() - settings_.netHeight);
  TrackPoint mouth = track_.back();
  for (int round = 0; round < 4; ++round) {
    // The wire's horizontal reach, found by Pythagoras, is zero when the depth exceeds the wire
    // out. With 600 m of wire at 195 m it is about 567.4 m, which puts the mouth 0.98 × 567.4 + 50
    // ≈ 606.1 m back along the track.
    const double reach = std::sqrt(std::max(0.0, settings_.wireOut * settings_.wireOut - depth * depth));
    mouth = Behind(settings_.laybackFactor * reach + settings_.sweep);
    depth = std::max(1.0, BedAt(mouth.lat, mouth.lon, mouth.run) - settings_.netHeight);
  }
  state_.netDepth = static_cast<float>(depth);
  state_.netHeight = static_cast<float>(settings_.netHeight);
  state_.netSpread = static_cast<float>(settings_.netSpread);
  state_.mouthLat = mouth.lat;
  state_.mouthLon = mouth.lon;
  // The doors at the end of the sweep, half the spread out to each side.
  const double half = settings_.netSpread / 2;
  // With a spread of 30 and a sweep of 50, each door sits sqrt(2500 − 225) ≈ 47.7 m ahead of the
  // mouth and 15 m to the side.
  const double ahead = std::sqrt(std::max(0.0, settings_.sweep * settings_.sweep - half * half));
  auto door = [&](double side) {
    TrackPoint p = mouth;
    MoveAlong(p.lat, p.lon, mouth.heading, ahead);
    MoveAlong(p.lat, p.lon, mouth.heading + side, half);
    return p;
  };
  // The second position stays zero unless both doors are sensed. HeadLine and None leave the
  // sensor at the mouth.
  TrackPoint sensor = mouth, second{};
  switch (settings_.netSensor) {
    case NetSensor::PortDoor: sensor = door(-90); break;
    case NetSensor::StarboardDoor: sensor = door(90); break;
    case NetSensor::BothDoors:
      sensor = door(-90);
      second = door(90);
      break;
    case NetSensor::CodEnd: MoveAlong(sensor.lat, sensor.lon, mouth.heading + 180.0, settings_.netLength); break;
    case NetSensor::HeadLine:
    case NetSensor::None: break;
  }
  state_.netLat = sensor.lat;
  state_.netLon = sensor.lon;
  state_.netSecondLat = second.lat;
  state_.netSecondLon = second.lon;
  // Bit 4 is set inside the stale span and bit 5 inside the no-reading span, both tested against
  // the elapsed time after this step.
  state_.netFlags = static_cast<uint16_t>((settings_.stale.Contains(elapsed_) ? 1 << 4 : 0) | (settings_.noReading.Contains(elapsed_) ? 1 << 5 : 0));
}

}  // namespace velmara::nautrec
