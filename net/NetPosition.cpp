/*
 * Turns what is known of the net each update into a scene position, a colour and heads-up text.
 * EstimateFromSensor moves a sensor's fix (head line, a door or the cod end) to the net's mouth
 * with the set-up's sweep, spread or net length. TMatchColours keeps a flash counter, flash phase
 * and dead-reckoning run between calls, so Next must be called once per update, in order.
 * VirtualNetTurn picks the tow direction that VirtualNetOffset then places the virtual net along.
 * ClampNetToBed lifts the net and doors above the bed, and SearchAreaNodes outlines the Matchnet
 * search area.
 */
#include "net/NetPosition.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmara {
namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;
// Updates a new match flashes for, and dead reckonings before the net turns orange.
constexpr int FlashUpdates = 5;
// Next turns the net orange only when the run passes this, that is, on the seventh status 2 in a
// row.
constexpr int LongDeadReckoning = 6;

std::string DepthText(double metres, TDepthUnit unit) {
  return FormatText("%.1f", static_cast<double>(MetresToDisplayDepth(static_cast<float>(metres), unit))) + " " + UnitLabel(unit);
}

}  // namespace

TSensorEstimate EstimateFromSensor(const TNetSensorRecord& reading, std::uint8_t positionSensor, const TNetSetup& setup,
                                   const TTowDirection& d, double factor) {
  TSensorEstimate estimate;
  const double latitude = reading.Latitude, longitude = reading.Longitude;
  // A zero latitude or longitude counts as no fix at all.
  if (latitude == 0 || longitude == 0) {
    estimate.Failure = TSensorFailure::NoPosition;
    return estimate;
  }
  const MercatorPoint p = GeoToMercator(latitude, longitude);
  // Head line is tested first, then the doors, then the cod end, so with several bits set the
  // earlier one wins.
  if (positionSensor & HeadLineSensor) {
    estimate.Net = p;
    return estimate;
  }
  if (positionSensor & (PortDoorSensor | StarboardDoorSensor)) {
    const bool port = positionSensor & PortDoorSensor;
    double spread = reading.Spread != 0 ? reading.Spread : setup.Spread;
    if (port && (positionSensor & StarboardDoorSensor)) {
      // Both doors: the spread is the true distance between them.
      const MercatorPoint second = GeoToMercator(reading.SecondLatitude, reading.SecondLongitude);
      // The Mercator distance times factor gives true metres, the same scale as the set-up's
      // spread.
      spread = std::hypot(second.x - p.x, second.y - p.y) * factor;
    }
    if (setup.Sweep == 0) {
      estimate.Failure = TSensorFailure::NoSweep;
      return estimate;
    }
    // Example: spread 100 m and sweep 60 m on a single rig give half = 50, a = 50 sideways and b =
    // √(3600 − 2500) ≈ 33.2 m back, each divided by factor into Mercator units.
    const double half = spread * (setup.NetType == 2 ? 0.25 : 0.5);
    const double s = setup.Sweep;
    const double a = half / factor;
    // When half the spread exceeds the sweep, b is 0 and the net sits level with the door.
    const double b = (half <= s ? std::sqrt(s * s - half * half) : 0.0) / factor;
    // Behind the door along the tow and in towards the middle of the rig: starboard of a port
    // door, port of a starboard one. The scene's x runs west.
    if (port)
      estimate.Net = MercatorPoint{p.x + b * d.x + a * d.z, p.y + a * d.x - b * d.z};
    else
      estimate.Net = MercatorPoint{p.x + b * d.x - a * d.z, p.y - a * d.x - b * d.z};
    return estimate;
  }
  if (positionSensor & CodEndSensor) {
    if (setup.NetLength == 0) {
      estimate.Failure = TSensorFailure::NoNetLength;
      return estimate;
    }
    // The mouth is a net length ahead of the cod end: east is the scene's -x.
    const double length = setup.NetLength / factor;
    estimate.Net = MercatorPoint{p.x - length * d.x, p.y + length * d.z};
    return estimate;
  }
  // No position bit set leaves no way to place the net.
  estimate.Failure = TSensorFailure::NoPosition;
  return estimate;
}

TNetColourValues NetColourValues(TNetColour colour) {
  switch (colour) {
    case TNetColour::Failed: return {{1, 0, 0}, {1, 0, 0}};
    case TNetColour::LongDeadReckoning: return {{1, 0.25f, 0}, {1, 0.25f, 0}};
    case TNetColour::NewMatch: return {{0, 0.5f, 0}, {0, 0.5f, 0}};
    case TNetColour::NoReading: return {{0, 0, 1}, {0, 0, 1}};
    case TNetColour::Normal: break;
  }
  // Normal is black emission with a grey ambient.
  return {{0, 0, 0}, {0.2f, 0.2f, 0.2f}};
}

TNetColour TMatchColours::Next(int status) {
  // Only status 2 extends the run; any other status restarts it at 0.
  deadReckonings_ = status == 2 ? deadReckonings_ + 1 : 0;
  // A status 1 or 2 ends a flash early, so the colour is decided afresh below.
  if (flash_ > 0 && (status == 1 || status == 2)) flash_ = 0;
  if (flash_ == 0) {
    // A status 2 with a run of six or fewer leaves the previous colour unchanged.
    if (status == 0 || status == 1) colour_ = TNetColour::Failed;
    if (status == 2 && deadReckonings_ > LongDeadReckoning) colour_ = TNetColour::LongDeadReckoning;
    if (status == 3) {
      flash_ = 1;
      phaseGreen_ = true;
      colour_ = TNetColour::NewMatch;
    }
    if (status == 4) colour_ = TNetColour::Normal;
    return colour_;
  }
  // Trace from the status 3 update (flash_ 1, green): the next five updates show normal, green,
  // normal, green, normal, and the fifth sets flash_ back to 0. A status 0, 3 or 4 during the
  // flash does not restart it.
  phaseGreen_ = !phaseGreen_;
  colour_ = phaseGreen_ ? TNetColour::NewMatch : TNetColour::Normal;
  if (++flash_ > FlashUpdates) flash_ = 0;
  return colour_;
}

double MatchCourse(double netHeading, double boatHeading) {
  // Example: net 0, boat 45 gives 45; net 0, boat 10 gives 0; net 5, boat 45 gives 5.
  return std::abs(netHeading - boatHeading) > 20 && netHeading == 0 ? boatHeading : netHeading;
}

float UsedSpread(float readingSpread, int setupSpread) {
  return readingSpread < 25 ? static_cast<float>(setupSpread) : readingSpread;
}

TVirtualNetTurn VirtualNetTurn(bool justApplied, const TTowDirection& boatDirection, double netToBoatX, double netToBoatZ,
                               const TTowDirection& netHeading) {
  // Alignment 0 lies below the 0.75 threshold, so callers see the same value as a turn rejected
  // for being off the boat's direction.
  if (justApplied) return {netHeading, 0.0};
  TTowDirection towards = netHeading;
  // A net at the boat's own position has no direction towards it, so the net heading stays.
  if (const double length = std::hypot(netToBoatX, netToBoatZ); length > 0) towards = {netToBoatX / length, netToBoatZ / length};
  const double alignment = boatDirection.x * towards.x + boatDirection.z * towards.z;
  return {alignment < 0.75 ? netHeading : towards, alignment};
}

TSceneOffset VirtualNetOffset(double distance, double offset, double factor, double cellSize, const TTowDirection& towDirection) {
  const double b = distance / factor, c = offset / factor;
  // r is the along-tow leg of a right triangle whose hypotenuse is the distance, floored at 0 when
  // the offset is longer. Example: distance 500, offset 300, factor 0.5 gives b = 1000, c = 600, r
  // = 800.
  const double r = std::sqrt(std::max(0.0, b * b - c * c));
  // Starboard of a direction (x west, z north) is (-z, x).
  return {(-r * towDirection.x - c * towDirection.z) / cellSize, (-r * towDirection.z + c * towDirection.x) / cellSize};
}

TBedClamp ClampNetToBed(double netHeight, double openingLength, double bedUnderNet, double bedUnderPort, double bedUnderStarboard,
                        double portHalfHeight, double starboardHalfHeight) {
  TBedClamp clamp;
  clamp.NetHeight = netHeight;
  // The mouth's bottom is the net height less the opening. Example: net 50, opening 10, bed 45 is
  // raised to 55.
  if (bedUnderNet > netHeight - openingLength) {
    clamp.NetHeight = bedUnderNet + openingLength;
    clamp.MeshOnGroup = true;
  }
  // A door's height in the group puts its centre half its height above its bed, measured from the
  // clamped net, and never below 0.
  clamp.PortDoorHeight = std::max(0.0, bedUnderPort + portHalfHeight - clamp.NetHeight);
  clamp.StarboardDoorHeight = std::max(0.0, bedUnderStarboard + starboardHalfHeight - clamp.NetHeight);
  return clamp;
}

std::string NetDepthLine(bool noReading, double depthMetres, TDepthUnit unit) {
  return noReading ? "No reading" : DepthText(depthMetres, unit);
}

std::string NetHeightLine(double heightMetres, TDepthUnit unit) { return DepthText(heightMetres, unit); }

std::vector<TSceneOffset> SearchAreaNodes(double netHeading, double nearMetres, double farMetres, double cellSize) {
  std::vector<TSceneOffset> nodes;
  // Two arcs of 37 nodes each.
  nodes.reserve(74);
  auto node = [&](int b, double radius) {
    // Example: heading 0, b 0 gives a = 0 and the node (0, −r), south of the boat, behind a
    // northbound tow.
    const double a = (360.0 - netHeading + b) * DegToRad;
    nodes.push_back({-std::sin(a) * radius / cellSize, -std::cos(a) * radius / cellSize});
  };
  for (int b = -18; b <= 18; ++b) node(b, nearMetres);
  // The far arc runs back the other way so the outline closes without crossing itself.
  for (int b = 18; b >= -18; --b) node(b, farMetres);
  return nodes;
}

}  // namespace velmara
