/*
 * Converts between the "Net Details" boxes, whole numbers in the display unit, and the metres the
 * rig and the net files use. CheckNet and CheckSensorChosen decide whether "Apply Net" may go
 * ahead, and ApplyBoxesToSetup and ChosenSensorBit then fill the applied net. NetDistance gives
 * the virtual net's distance and offset, and can write a corrected wire out and a clamped offset
 * back into the rig it is given. LoadNetFile and SaveNetFile round-trip the seven boxes through
 * the text that ReadNetFileText parses and NetFileText writes, saving through a temporary file.
 */
#include "net/NetSetup.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace velmara {
namespace {

// Gives float precision, which the wire-out limit and the file values inherit.
float ToMetres(double displayValue, TDepthUnit unit) { return DisplayDepthToMetres(static_cast<float>(displayValue), unit); }

// The order matches the net file and NetBoxRanges: wire out, sweep, net length, opening, spread,
// port, starboard.
std::array<int, 7> BoxValues(const TNetBoxes& b) { return {b.WireOut, b.Sweep, b.NetLength, b.Opening, b.Spread, b.Port, b.Starboard}; }

TNetBoxes BoxesOf(const std::array<int, 7>& v) { return {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}; }

std::string ZeroLength(const char* what) { return FormatText("%s can not be zero length", what); }

}  // namespace

TNetTypeDefaults NetTypeDefaults(int netType) {
  switch (netType) {
    // Net type 0 gets opening 20 and spread 100, type 2 gets 5 and 400, and every other type,
    // including 1, gets 5 and 100.
    case 0: return {20, 100};
    case 2: return {5, 400};
    default: return {5, 100};
  }
}

TNetOptionLayout NetOptionLayout(int netOption) {
  TNetOptionLayout layout;
  // Virtual Net and Matchnet share the wire boxes; only Virtual Net has side offsets and only
  // Matchnet the search area. Of the rest, Pacha and no net get no sensor buttons.
  layout.SearchAreaShown = netOption == Matchnet;
  if (netOption == VirtualNet || netOption == Matchnet) {
    layout.WireOutBoxWritable = true;
    layout.SideOffsetsEnabled = netOption == VirtualNet;
    layout.WireEditEnabled = true;
  } else {
    layout.SensorButtonsShown = netOption == ITI || netOption == Scanmar || netOption == Netview3D;
  }
  return layout;
}

std::optional<TNetCheckFailure> CheckNet(const TNetBoxes& boxes, int netType, TDepthUnit unit) {
  // Only wire out is converted to metres; spread and sweep are compared as display values. The
  // first failing check wins, so a too-long wire hides every other failure.
  if (ToMetres(boxes.WireOut, unit) > 3000.0f)
    return TNetCheckFailure{TNetBox::WireEdit, "Wire out is too large. Max range is 3000 metres", false};
  if (boxes.Spread <= 0) return TNetCheckFailure{TNetBox::edtSpread, ZeroLength("Spread"), true};
  if (boxes.Sweep <= 0) return TNetCheckFailure{TNetBox::SweepEdit, ZeroLength("Sweep"), true};
  if (netType == 2) {
    // Example: twin rig, spread 400, sweep 99 fails (99 < 100); any other type, spread 100, sweep
    // 49 fails.
    if (boxes.Sweep < boxes.Spread / 4.0)
      return TNetCheckFailure{TNetBox::SweepEdit, "Warning net sweep must be at least quarter distance of net spread", true};
  } else if (boxes.Sweep < boxes.Spread / 2.0) {
    return TNetCheckFailure{TNetBox::SweepEdit, "Warning net sweep must be at least half distance of net spread", true};
  }
  return std::nullopt;
}

bool CheckSensorChosen(int netOption, bool port, bool starboard, bool headLine, bool codEnd) {
  if (netOption != ITI && netOption != Scanmar && netOption != Netview3D) return true;
  return port || starboard || headLine || codEnd;
}

std::uint8_t ChosenSensorBit(bool port, bool starboard, bool headLine, bool codEnd) {
  std::uint8_t bit = 0;
  // Each tick overwrites the last, so at most one bit is ever set: port plus cod end gives the cod
  // end bit, and no tick gives 0.
  if (port) bit = PortDoorSensor;
  if (starboard) bit = StarboardDoorSensor;
  if (headLine) bit = HeadLineSensor;
  if (codEnd) bit = CodEndSensor;
  return bit;
}

double LateralOffsetMetres(const TNetBoxes& boxes, TDepthUnit unit) {
  // When both boxes hold a value, starboard wins.
  if (boxes.Starboard > 0) return ToMetres(boxes.Starboard, unit);
  if (boxes.Port > 0) return -static_cast<double>(ToMetres(boxes.Port, unit));
  return 0.0;
}

TNetDistance NetDistance(TNetRig& rig, double netDepth, TDepthUnit unit) {
  TNetDistance result;
  const double w = rig.WireOutMetres, d = netDepth;
  if (w * w - d * d > 0) {
    // The wire is the hypotenuse and the depth one leg; 0.9 of the horizontal leg plus the sweep.
    // Example: wire 500, depth 300, sweep 50 gives 50 + 0.9 × 400 = 410 m.
    result.Distance = rig.SweepMetres + 0.9 * std::sqrt(w * w - d * d);
  } else {
    result.Distance = d + rig.SweepMetres;
    // Example: depth 100 m gives √20000 ≈ 141.4, rounded to 141 m, then shown as a whole display
    // value; the rig takes that display value back as metres, so its rounding is kept.
    const int corrected = DisplayBox(static_cast<double>(Round(std::sqrt(2.0 * d * d))), unit);
    result.CorrectedWireOut = corrected;
    rig.WireOutMetres = ToMetres(corrected, unit);
  }
  const double limit = 0.75 * result.Distance;
  // The offset is written back into the rig, keeping its sign. Held to 0.75 of the distance, it
  // keeps VirtualNetOffset's along-tow leg at least about 0.66 of the distance.
  if (std::abs(rig.LateralOffset) > limit) rig.LateralOffset = std::copysign(limit, rig.LateralOffset);
  result.Offset = rig.LateralOffset;
  return result;
}

int BoxMetres(int displayValue, TDepthUnit unit) { return static_cast<int>(Round(ToMetres(displayValue, unit))); }

int DisplayBox(double metres, TDepthUnit unit) {
  return static_cast<int>(Round(MetresToDisplayDepth(static_cast<float>(metres), unit)));
}

void ApplyBoxesToSetup(TNetSetup& setup, const TNetBoxes& boxes, TDepthUnit unit) {
  // Only these four lengths are stored; wire out and the side offsets stay in the boxes.
  setup.NetLength = BoxMetres(boxes.NetLength, unit);
  setup.Sweep = BoxMetres(boxes.Sweep, unit);
  setup.Opening = BoxMetres(boxes.Opening, unit);
  setup.Spread = BoxMetres(boxes.Spread, unit);
}

std::filesystem::path NetFilePath(const std::filesystem::path& folder, int netType) {
  // std::array::at throws std::out_of_range for a net type outside 0 to 2.
  return folder / (std::string(NetTypeNames.at(static_cast<std::size_t>(netType))) + ".txt");
}

std::optional<std::array<double, 7>> ReadNetFileText(std::string_view text) {
  std::array<double, 7> values{};
  std::size_t count = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Strips the carriage return of a CRLF line, since the file is read in binary.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A last line break leaves nothing after it; any other empty line is a missing value.
    if (line.empty() && text.empty()) break;
    // An eighth value rejects the whole file.
    if (count == values.size()) return std::nullopt;
    const std::optional<double> value = ParseFloat(line);
    // The range of the value's own box, compared with the value in metres.
    const TBoxRange range = NetBoxRanges[count];
    if (!value || !std::isfinite(*value) || *value < range.Min || *value > range.Max) return std::nullopt;
    values[count++] = *value;
  }
  if (count != values.size()) return std::nullopt;
  return values;
}

std::string NetFileText(const std::array<double, 7>& metres) {
  std::string text;
  for (const double value : metres) {
    char buffer[64];
    // With a format and no precision, to_chars writes the shortest text that reads back to the
    // same double.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    text.append(buffer, ec == std::errc() ? end : buffer);
    text += '\n';
  }
  return text;
}

std::optional<TNetBoxes> LoadNetFile(const std::filesystem::path& file, TDepthUnit unit) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // bad() flags only a failed read; an empty file reaches the parser and fails its count check.
  if (in.bad()) return std::nullopt;
  const std::optional<std::array<double, 7>> metres = ReadNetFileText(text.str());
  if (!metres) return std::nullopt;
  std::array<int, 7> boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Shown with no decimals; a value beyond its box goes to the nearest bound, as the box does.
    const double shown = std::round(MetresToDisplayDepth(static_cast<float>((*metres)[i]), unit));
    // Example: a wire out that shows as 20500 becomes 20000.
    boxes[i] = static_cast<int>(std::clamp(shown, static_cast<double>(NetBoxRanges[i].Min), static_cast<double>(NetBoxRanges[i].Max)));
  }
  return BoxesOf(boxes);
}

std::string SaveNetFile(const std::filesystem::path& file, const TNetBoxes& boxes, TDepthUnit unit) {
  std::array<double, 7> metres{};
  const std::array<int, 7> values = BoxValues(boxes);
  // Boxes are converted with float precision before they are written as doubles.
  for (std::size_t i = 0; i < metres.size(); ++i) metres[i] = ToMetres(values[i], unit);
  const std::string failed = "Could not save the net file " + file.string();
  std::filesystem::path temporary = file;
  // The temporary sits beside the file, so the rename stays on the same file system.
  temporary += ".part";
  std::error_code error;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out << NetFileText(metres);
      // Closing flushes the stream, so a failed write or flush shows in the check below.
      out.close();
    }
    if (!out) {
      std::filesystem::remove(temporary, error);
      return failed;
    }
  }
  // std::filesystem::rename replaces an existing file at the destination.
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failed;
  }
  return {};
}

}  // namespace velmara
