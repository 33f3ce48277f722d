#pragma once
// The net's place from what is known of it each update: a net-monitoring sensor's position of
// one part of the rig, the virtual net behind the boat on its wire, the colour that tells the
// skipper how good the Matchnet estimate is, the net and doors kept above the bed, and the net's
// heads-up lines. Plain C++; the main window's net update applies the results to the scene.

#include "base/Geodesy.h"
#include "link/VesselRecord.h"
#include "net/NetSetup.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

// A tow direction in the scene's terms: x west, z north (as NetCube's direction).
struct TTowDirection {
  double x = 0, z = 1;
};

// EstimateFromSensor: the net's Mercator position from the sensor's. Positions of the reading
// are degrees; `factor` = cos(latitude of the reading).
enum class TSensorFailure { NoPosition, NoSweep, NoNetLength };
struct TSensorEstimate {
  std::optional<MercatorPoint> Net;
  std::optional<TSensorFailure> Failure;
};
inline constexpr const char* NoNetParametersMessage = " no net parameters (sweep size) setup. See File|net parameters";
TSensorEstimate EstimateFromSensor(const TNetSensorRecord& reading, std::uint8_t positionSensor, const TNetSetup& setup,
                                   const TTowDirection& d, double factor);

// The colours of the net by the quality of its position.
enum class TNetColour { Normal, Failed, LongDeadReckoning, NewMatch, NoReading };
struct TNetColourValues {
  std::array<float, 3> Emission, Ambient;
};
TNetColourValues NetColourValues(TNetColour colour);

// The Matchnet colour over the updates: a new match flashes green and normal on alternate updates
// for a few updates; seven dead reckonings in a row turn the net orange.
class TMatchColours {
public:
  // The colour after an estimate of this status (0 … 4).
  TNetColour Next(int status);
  TNetColour Colour() const { return colour_; }
  int FlashCounter() const { return flash_; }
  void Set(TNetColour colour) { colour_ = colour; }

private:
  TNetColour colour_ = TNetColour::Normal;
  int flash_ = 0;
  bool phaseGreen_ = false;
  int deadReckonings_ = 0;
};

// The course Matchnet searches along: the net heading, or the boat's when the net heading is
// exactly 0 and the two differ by more than 20°.
double MatchCourse(double netHeading, double boatHeading);

// The reading's spread, or the set-up's when the sensor gives less than 25 m.
float UsedSpread(float readingSpread, int setupSpread);

// The virtual net's tow direction for an update pass. Right after the net was applied it is the
// net heading (alignment 0). Otherwise the net turns towards the boat, following it round a
// gentle turn; when that direction lies more than about 41° off the boat's (alignment, the dot
// product of the two, below 0.75) the net goes back to the net heading. A net standing on the
// boat keeps the net heading and is judged by it.
struct TVirtualNetTurn {
  TTowDirection Direction;
  double Alignment = 0;
};
TVirtualNetTurn VirtualNetTurn(bool justApplied, const TTowDirection& boatDirection, double netToBoatX, double netToBoatZ,
                               const TTowDirection& netHeading);

// The virtual net's place relative to the boat, in scene units along the scene's x and z: r
// behind along the direction and the offset at right angles to it, to starboard when positive.
// distance and offset are true metres (NetDistance), factor = cos(latitude).
struct TSceneOffset {
  double x = 0, z = 0;
};
TSceneOffset VirtualNetOffset(double distance, double offset, double factor, double cellSize, const TTowDirection& towDirection);

// The net and its doors kept above the bed. Heights in scene units; the net's height is its
// group's, the opening's scene length the height of the mouth.
struct TBedClamp {
  double NetHeight = 0;        // the group's height after the clamp
  bool MeshOnGroup = false;    // the mesh goes to height 0 in its group (the net was raised)
  double PortDoorHeight = 0;   // in the group
  double StarboardDoorHeight = 0;
};
TBedClamp ClampNetToBed(double netHeight, double openingLength, double bedUnderNet, double bedUnderPort, double bedUnderStarboard,
                        double portHalfHeight, double starboardHalfHeight);

// The heads-up "Net Depth" and "Net Height" values: "No reading" while the sensor has none.
std::string NetDepthLine(bool noReading, double depthMetres, TDepthUnit unit);
std::string NetHeightLine(double heightMetres, TDepthUnit unit);

// The search area polygon: 37 nodes on the near arc for b = -18 … +18, then 37 on the far arc for
// b = +18 … -18; scene x, z around the boat for the net heading; y is the caller's.
std::vector<TSceneOffset> SearchAreaNodes(double netHeading, double nearMetres, double farMetres, double cellSize);

}  // namespace velmara
