#pragma once
// A scripted run of a trawler: steady course and speed with changes at given times, the bottom
// under it, a net towed behind on its warps, tide and status bits.

#include <memory>
#include <string>
#include <vector>

#include "tools/nautrec/Seabed.h"

#include "tools/nautrec/VesselState.h"

namespace velmara::nautrec {

struct CourseChange {
  double atSeconds = 0;
  double heading = 0;
  double speedKnots = -1;  // negative keeps the speed
};

// Which part of the rig a net-monitoring sensor gives the position of (none: the chart works it out).
enum class NetSensor { None, HeadLine, PortDoor, StarboardDoor, BothDoors, CodEnd };

// From T1 to T2 seconds into the run (inclusive); empty when T2 < T1.
struct TimeSpan {
  double from = 0, to = -1;
  bool Contains(double t) const { return t >= from && t <= to; }
};

struct ScriptSettings {
  double startLat = 62.0, startLon = 5.0;
  double heading = 0, speedKnots = 3.5;
  std::vector<CourseChange> changes;  // in time order
  uint16_t status = 0;
  bool tideValid = false;
  double tide = 0;
  bool net = true;
  double bottomDepth = 200;      // metres at the start
  double bottomSlopePerNm = 0;   // metres deeper per nautical mile run
  double netHeight = 5, netSpread = 30, wireOut = 600;
  // The net follows the boat's track, this much of the wire's reach along the bed plus the sweep
  // behind it; its doors ahead at the sweep's end, its cod end a net length behind.
  double laybackFactor = 0.98, sweep = 50, netLength = 40;
  NetSensor netSensor = NetSensor::None;
  int sensorKind = 0;              // offset 52
  TimeSpan stale, noReading;       // flag bits 4 and 5
  // The bed from a sample raster, placed as the chart places it for the run's start.
  std::string seabedFile;
  bool inshore = true;
  int mapResolution = 1;
};

class VesselScript {
public:
  explicit VesselScript(ScriptSettings settings);
  // Moves the run on by `seconds` and returns the new state.
  const VesselState& Advance(double seconds);
  const VesselState& state() const { return state_; }
  double elapsed() const { return elapsed_; }
  // The bottom depth (metres) under the vessel now.
  double BottomDepth() const;
  // Once: the run left the middle third of the chart's window (the chart loads around it again).
  bool LeftInnerThird() const { return leftInnerThird_; }

private:
  struct TrackPoint {
    double run, lat, lon, heading;
  };
  // Metres deep at a position `run` metres into the run.
  double BedAt(double lat, double lon, double run) const;
  // The point `metres` back along the track from the vessel, and the heading there.
  TrackPoint Behind(double metres) const;
  void UpdateNet();
  ScriptSettings settings_;
  std::unique_ptr<Seabed> seabed_;
  std::vector<TrackPoint> track_;
  bool leftInnerThird_ = false;
  VesselState state_;
  double elapsed_ = 0;
  double distanceRun_ = 0;
  std::size_t nextChange_ = 0;
};

// The point `metres` from (lat, lon) along `heading` on the chart's sphere (one minute, one mile).
void MoveAlong(double& lat, double& lon, double heading, double metres);

}  // namespace velmara::nautrec
