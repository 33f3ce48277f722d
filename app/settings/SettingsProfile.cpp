/*
 * Reads, writes, checks and repairs the settings profile, a 16-line text: minimum, maximum and
 * palette name for each palette kind in operator[] order (named depth, hardness, roughness in the
 * messages), then contour interval, contours flag, smooth colours flag, shading level, day colours
 * flag, vertical scale and the active kind counted from 1. ProfileText writes that text,
 * ParseProfileText reads it back strictly through LineReader, stopping at the first bad line,
 * CorrectProfile pulls read values into range from ProfileDefaults, and ProfileProblem finds
 * values that could not be written back as 16 lines.
 */
#include "app/settings/SettingsProfile.h"

#include "base/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

TPaletteKindSettings& TPaletteSettings::operator[](int kind) {
  assert(kind >= 0 && kind < KindCount && "TPaletteSettings::operator[](): no such palette kind");
  // Any other kind returns depth when the assert is compiled out.
  return kind == Hardness ? hardness : kind == Roughness ? roughness : depth;
}

const TPaletteKindSettings& TPaletteSettings::operator[](int kind) const {
  // Reuses the non-const lookup; nothing is modified through the cast.
  return const_cast<TPaletteSettings&>(*this)[kind];
}

namespace {

constexpr int kHardRoughMaximum = 10000;
constexpr int kMaxShadingIndex = 4;
constexpr double kMaxVerticalScale = 100.0;

int DefaultDepthMaximum(bool inshore) { return inshore ? 100 : 1000; }

const char* Flag(bool on) { return on ? "1" : "0"; }

// What each line holds, for the messages of a file that does not read.
constexpr std::array<const char*, ProfileLineCount> kLineNames = {
    "depth minimum",     "depth maximum",     "depth palette name",     "hardness minimum",
    "hardness maximum",  "hardness palette name", "roughness minimum", "roughness maximum",
    "roughness palette name", "contour interval", "contours on or off", "smooth or block colours",
    "shading level",     "day or night colours", "vertical scale",    "active palette kind",
};

// Splits at line feeds, dropping a carriage return before each. A final line feed ends the last
// line rather than starting an empty one.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Quotes a line for a message, cut short so that junk does not flood the message box.
std::string Quoted(std::string_view line) {
  // A 50-character line shows its first 40 characters followed by ...'.
  constexpr std::size_t kShown = 40;
  std::string text = "'";
  for (char c : line.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    text += byte < ' ' || byte >= 0x7F ? '?' : c;  // nothing that garbles a message box
  }
  return text + (line.size() > kShown ? "...'" : "'");
}

class LineReader {
public:
  explicit LineReader(const std::vector<std::string_view>& lines) : lines_(lines) {}

  // Line numbers count from 1; ParseProfileText checks the line count before any read, so every
  // number from 1 to 16 is in range.
  std::string_view line(int number) const { return lines_[static_cast<std::size_t>(number - 1)]; }

  bool integer(int number, int& out, int lowest = INT_MIN, int highest = INT_MAX) {
    const std::optional<long long> value = ParseInteger(Trim(line(number)));
    // The range is checked on the long long before narrowing, so a value beyond int fails instead
    // of wrapping.
    if (!value || *value < lowest || *value > highest) {
      // With the default bounds the message leaves out the range.
      return fail(number, lowest == INT_MIN ? "is not a whole number" : "is not a whole number from " +
                                                                             std::to_string(lowest) + " to " +
                                                                             std::to_string(highest));
    }
    out = static_cast<int>(*value);
    return true;
  }

  bool flag(int number, bool& out) {
    const std::string_view text = Trim(line(number));
    // Only exactly 0 or 1 after trimming; "01" or "true" fail.
    if (text != "0" && text != "1") return fail(number, "is not 0 or 1");
    out = text == "1";
    return true;
  }

  bool real(int number, double& out) {
    const std::optional<double> value = ParseFloat(Trim(line(number)));
    // Infinities and NaN fail as well as text that does not parse.
    if (!value || !std::isfinite(*value)) return fail(number, "is not a number");
    out = *value;
    return true;
  }

  bool name(int number, std::string& out) {
    // Never fails: an empty name is accepted here and replaced by CorrectProfile.
    out = std::string(Trim(line(number)));
    return true;
  }

  const std::string& error() const { return error_; }

private:
  bool fail(int number, const std::string& why) {
    error_ = "Line " + std::to_string(number) + " (" + kLineNames[static_cast<std::size_t>(number - 1)] + ") " +
             Quoted(line(number)) + " " + why;
    return false;
  }

  const std::vector<std::string_view>& lines_;
  std::string error_;
};

}  // namespace

TSettingsProfile ProfileDefaults(bool inshore) {
  TSettingsProfile profile;
  // Depth runs 0 to 100 inshore and 0 to 1000 otherwise; every other field keeps the
  // TSettingsProfile default.
  profile.palettes.depth = {0, DefaultDepthMaximum(inshore), std::string(DefaultDepthPalette)};
  profile.palettes.hardness = {0, kHardRoughMaximum, std::string(DefaultHardRoughPalette)};
  profile.palettes.roughness = {0, kHardRoughMaximum, std::string(DefaultHardRoughPalette)};
  return profile;
}

std::string ProfileProblem(const TSettingsProfile& profile) {
  const char* kinds[] = {"depth", "hardness", "roughness"};
  for (int kind = 0; kind < TPaletteSettings::KindCount; ++kind) {
    // A line break would split the name across lines and shift every later line on reading.
    if (profile.palettes[kind].paletteName.find_first_of("\r\n") != std::string::npos) {
      return std::string("The ") + kinds[kind] + " palette name holds a line break";
    }
  }
  if (profile.activeKind < 0 || profile.activeKind >= TPaletteSettings::KindCount) {
    return "No palette kind " + std::to_string(profile.activeKind);
  }
  if (!std::isfinite(profile.verticalScale)) return "The vertical scale is not a number";
  return {};
}

std::string ProfileText(const TSettingsProfile& profile) {
  std::string text;
  // Every value ends with a line feed, the last too; SplitLines makes no empty line of the final
  // one.
  auto line = [&](std::string_view value) {
    text += value;
    text += '\n';
  };
  for (int kind = 0; kind < TPaletteSettings::KindCount; ++kind) {
    const TPaletteKindSettings& entry = profile.palettes[kind];
    line(std::to_string(entry.minimum));
    line(std::to_string(entry.maximum));
    line(entry.paletteName);
  }
  line(std::to_string(profile.contourInterval));
  line(Flag(profile.contoursOn));
  line(Flag(profile.smoothColours));
  line(std::to_string(profile.shadingIndex));
  line(Flag(profile.dayColours));
  line(FloatToText(profile.verticalScale));
  // Written counting from 1, so the first kind is stored as 1.
  line(std::to_string(profile.activeKind + 1));
  return text;
}

TProfileText ParseProfileText(std::string_view text) {
  TProfileText result;
  const std::vector<std::string_view> lines = SplitLines(text);
  // Lines beyond the 16th are ignored; fewer give a count message such as "The file has 12 of its
  // 16 lines".
  if (lines.size() < static_cast<std::size_t>(ProfileLineCount)) {
    result.error = "The file has " + std::to_string(lines.size()) + " of its " + std::to_string(ProfileLineCount) +
                   " lines";
    return result;
  }
  LineReader read(lines);
  TSettingsProfile& p = result.profile;
  int kind = 0;
  bool ok = true;
  for (int k = 0; ok && k < TPaletteSettings::KindCount; ++k) {
    TPaletteKindSettings& entry = p.palettes[k];
    // The && chain stops at the first bad line, so the error names that one line.
    ok = read.integer(3 * k + 1, entry.minimum) && read.integer(3 * k + 2, entry.maximum) &&
         read.name(3 * k + 3, entry.paletteName);
  }
  ok = ok && read.integer(10, p.contourInterval) && read.flag(11, p.contoursOn) && read.flag(12, p.smoothColours) &&
       read.integer(13, p.shadingIndex) && read.flag(14, p.dayColours) && read.real(15, p.verticalScale) &&
       read.integer(16, kind, 1, TPaletteSettings::KindCount);
  if (!ok) {
    result.error = read.error();
    // A failed read gives back a default-constructed profile, not ProfileDefaults.
    result.profile = {};
    return result;
  }
  p.activeKind = kind - 1;
  result.ok = true;
  return result;
}

TProfileCorrections CorrectProfile(TSettingsProfile& profile, bool inshore) {
  TProfileCorrections corrections;
  const TSettingsProfile defaults = ProfileDefaults(inshore);
  for (int kind = 0; kind < TPaletteSettings::KindCount; ++kind) {
    TPaletteKindSettings& entry = profile.palettes[kind];
    const TPaletteKindSettings& fallback = defaults.palettes[kind];
    // A name of blanks only counts as empty.
    if (Trim(entry.paletteName).empty()) entry.paletteName = fallback.paletteName;
    // Both ends are replaced together; depth 50 to 50 inshore becomes 0 to 100, and only a depth
    // replacement is reported.
    if (entry.minimum >= entry.maximum) {
      entry.minimum = fallback.minimum;
      entry.maximum = fallback.maximum;
      if (kind == TPaletteSettings::Depth) corrections.depthRangeReplaced = true;
    }
  }
  if (profile.contourInterval < 1) profile.contourInterval = defaults.contourInterval;
  // Out-of-range levels are pulled to the nearest end: 7 becomes 4 and -1 becomes 0.
  profile.shadingIndex = std::clamp(profile.shadingIndex, 0, kMaxShadingIndex);
  // NaN is replaced before the clamp, which cannot order NaN.
  if (!std::isfinite(profile.verticalScale)) profile.verticalScale = defaults.verticalScale;
  // A negative scale becomes 0 and 250 becomes 100.
  profile.verticalScale = std::clamp(profile.verticalScale, 0.0, kMaxVerticalScale);
  if (profile.activeKind < 0 || profile.activeKind >= TPaletteSettings::KindCount) {
    profile.activeKind = TPaletteSettings::Depth;
  }
  return corrections;
}

}  // namespace velmara
