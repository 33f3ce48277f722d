#pragma once
// How the trawl is set out: the way its position is known (NetOption, PositionSensor), the rig the
// skipper enters in "Net Details" and the net the main window applied (TNetSetup); the checks of
// "Apply Net", the virtual estimate's distance behind the boat, and the one file of rig values
// kept per net type. Plain C++; the dialog and the main window read and write their controls
// around it. Lengths in the dialog are whole numbers in the display unit, metres inside.

#include "base/Geodesy.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmara {

// NetOption: 0 no net, else the net option list's index + 1.
enum TNetOptionValue : std::uint8_t {
  NoNet = 0,
  VirtualNet = 1,
  Matchnet = 2,
  ITI = 3,
  Pacha = 4,
  Scanmar = 5,
  Netview3D = 6,
};
inline constexpr std::array<const char*, 6> NetOptionNames{"Virtual Net", "Matchnet", "ITI", "Pacha", "Scanmar", "Netview 3D"};
inline constexpr std::array<const char*, 3> NetTypeNames{"Midwater Trawl", "Bottom Trawl", "Twinrig"};

// PositionSensor bits: which sensor reading gives the net's position.
enum TPositionSensorBit : std::uint8_t { HeadLineSensor = 1, PortDoorSensor = 2, StarboardDoorSensor = 4, CodEndSensor = 8 };

// The net state every part of the trawl reads; owned by the main window.
struct TNetState {
  std::uint8_t NetOption = NoNet;
  std::uint8_t PositionSensor = 0;
};

// The applied net, whole metres.
struct TNetSetup {
  int Sweep = 0;
  int NetLength = 0;
  int Opening = 0;
  int Spread = 0;
  std::uint8_t NetType = 0;
  bool DisplayDepth = true;
  bool PortSensor = false, StarboardSensor = false, HeadLineSensor = false, CodEndSensor = false;
  int OptionIndex = 0;
};

// The numeric boxes of "Net Details", in the display unit, in the net file's order.
struct TNetBoxes {
  int WireOut = 100;
  int Sweep = 0;
  int NetLength = 0;
  int Opening = 0;
  int Spread = 0;
  int Port = 0;
  int Starboard = 0;
  bool operator==(const TNetBoxes&) const = default;
};

// The range of each box, display units, in the same order.
struct TBoxRange {
  int Min = 0, Max = 0;
};
inline constexpr std::array<TBoxRange, 7> NetBoxRanges{{{0, 20000}, {0, 10000}, {0, 10000}, {0, 100}, {0, 1000}, {0, 3000}, {0, 3000}}};

// Opening and spread for a net type with nothing better known.
struct TNetTypeDefaults {
  int Opening = 0, Spread = 0;
};
TNetTypeDefaults NetTypeDefaults(int netType);

// What the option makes of the dialog and the main wire-out box.
struct TNetOptionLayout {
  bool WireOutBoxWritable = false;  // the main window's wire-out box
  bool SideOffsetsEnabled = false;  // port and starboard boxes
  bool WireEditEnabled = false;
  bool SensorButtonsShown = false;
  bool SearchAreaShown = false;     // only for Matchnet
};
TNetOptionLayout NetOptionLayout(int netOption);

// The first failing check of "Apply Net", in order: wire out above 3000 m, spread and sweep of zero
// length, and a sweep too short for the spread (half of it, a quarter for a twin rig).
enum class TNetBox { WireEdit, edtSpread, SweepEdit };
struct TNetCheckFailure {
  TNetBox Focus = TNetBox::WireEdit;
  std::string Message;
  bool Warning = false;  // else information
};
std::optional<TNetCheckFailure> CheckNet(const TNetBoxes& boxes, int netType, TDepthUnit unit);

inline constexpr const char* SensorNotChosenMessage = "Please select which sensor you are using for position";
// ITI, Scanmar and Netview 3D need one of the four sensor buttons ticked; every other option passes.
bool CheckSensorChosen(int netOption, bool port, bool starboard, bool headLine, bool codEnd);
// The PositionSensor bit of the sensor buttons; the later one ticked wins (port, starboard, head
// line, cod end).
std::uint8_t ChosenSensorBit(bool port, bool starboard, bool headLine, bool codEnd);

// The rig in metres as the estimate uses it.
struct TNetRig {
  double SweepMetres = 0;
  double WireOutMetres = 0;
  double LateralOffset = 0;  // metres, positive to starboard, negative to port
};
// Starboard when its box is above 0, else port (negative), else none.
double LateralOffsetMetres(const TNetBoxes& boxes, TDepthUnit unit);

// The net's horizontal distance behind the boat and its sideways offset, metres. A wire out no
// longer than the net is deep cannot be: it is corrected to round(√(2 d²)) metres, shown in the
// display unit (correctedWireOut) and taken back into the rig. The offset is held to three
// quarters of the distance, on its side.
struct TNetDistance {
  double Distance = 0;
  double Offset = 0;
  std::optional<int> CorrectedWireOut;  // display unit
};
TNetDistance NetDistance(TNetRig& rig, double netDepth, TDepthUnit unit);

// Whole metres of a box value, and a box value of metres (rounded, ties to even).
int BoxMetres(int displayValue, TDepthUnit unit);
int DisplayBox(double metres, TDepthUnit unit);
// The applied net of the boxes: lengths in whole metres.
void ApplyBoxesToSetup(TNetSetup& setup, const TNetBoxes& boxes, TDepthUnit unit);

// Net files: folder / (net type name + ".txt"), seven lines of metres: wire out, sweep, net
// length, opening, spread, port and starboard offset.
std::filesystem::path NetFilePath(const std::filesystem::path& folder, int netType);
// All seven values or nothing: a line that is not one finite number within its box's range (read
// as metres), or a count other than seven, makes the whole file unreadable.
std::optional<std::array<double, 7>> ReadNetFileText(std::string_view text);
std::string NetFileText(const std::array<double, 7>& metres);
// The boxes of a file, in the display unit; nothing when it is missing or unreadable.
std::optional<TNetBoxes> LoadNetFile(const std::filesystem::path& file, TDepthUnit unit);
// Writes the boxes as metres beside the file, then moves it over: a failed save leaves the old
// file whole. Empty when saved, else the message for the user.
std::string SaveNetFile(const std::filesystem::path& file, const TNetBoxes& boxes, TDepthUnit unit);

}  // namespace velmara
