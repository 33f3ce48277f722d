#pragma once
// The maker's plotter blocks as they lie in memory (packed, little-endian), and the rules for
// what crosses them: the plotter's slots read as foreign input, the cursor's encoding in the
// plotter messages, the gate on incoming cursors and the centre of the plotter's view. Plain
// functions and records; the blocks themselves are opened and locked by TShipData.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velmara {

#pragma pack(push, 1)
struct TPlotterMarkSlot {
  double Lat;
  double Lng;
  uint8_t Symbol;
  int32_t Colour;  // 0x00BBGGRR
  char Name[11];   // zero-padded, not always zero-ended
  float Depth;     // metres
};
struct TPlotterMarks {
  static constexpr int PlotterSlots = 64;
  static constexpr int SystemSlots = 32;
  uint8_t PlotterChanged;
  uint8_t SystemChanged;
  TPlotterMarkSlot Plotter[PlotterSlots];
  TPlotterMarkSlot System[SystemSlots];
};
struct TPlotterLineNode {
  double Lat;
  double Lng;
};
struct TPlotterLineSlot {
  static constexpr int Nodes = 100;
  uint8_t InUse;
  uint8_t Undefined[5];  // the plotter's own; never written here
  int32_t Colour;
  TPlotterLineNode Node[Nodes];
};
struct TPlotterLines {
  static constexpr int PlotterSlots = 32;
  static constexpr int SystemSlots = 32;
  uint8_t PlotterChanged;
  uint8_t SystemChanged;
  TPlotterLineSlot Plotter[PlotterSlots];
  TPlotterLineSlot System[SystemSlots];
};
// The plotter's data block: only the two corners of its view are read here.
struct TPlotterData {
  uint8_t Undefined[129];
  double Lat1;
  double Lng1;
  double Lat2;
  double Lng2;
  uint8_t Rest[50];
};
#pragma pack(pop)

static_assert(sizeof(TPlotterMarkSlot) == 36 && offsetof(TPlotterMarkSlot, Symbol) == 16 && offsetof(TPlotterMarkSlot, Colour) == 17 &&
              offsetof(TPlotterMarkSlot, Name) == 21 && offsetof(TPlotterMarkSlot, Depth) == 32);
static_assert(sizeof(TPlotterMarks) == 3458 && offsetof(TPlotterMarks, Plotter) == 2 && offsetof(TPlotterMarks, System) == 2306);
static_assert(sizeof(TPlotterLineSlot) == 1610 && offsetof(TPlotterLineSlot, Colour) == 6 && offsetof(TPlotterLineSlot, Node) == 10);
static_assert(sizeof(TPlotterLines) == 103042 && offsetof(TPlotterLines, Plotter) == 2 && offsetof(TPlotterLines, System) == 51522);
static_assert(sizeof(TPlotterData) == 211 && offsetof(TPlotterData, Lat1) == 129 && offsetof(TPlotterData, Lng1) == 137 &&
              offsetof(TPlotterData, Lat2) == 145 && offsetof(TPlotterData, Lng2) == 153);

// A plotter mark as the chart shows it; none for an empty slot or one that holds no position
// (NaN, infinite, beyond ±90/±180).
struct TPlotterMark {
  double Lat = 0.0;
  double Lng = 0.0;
  uint8_t Symbol = 0;
  int32_t Colour = 0;
  std::string Name;
  float Depth = 0.0f;
};
std::optional<TPlotterMark> ReadMarkSlot(const TPlotterMarkSlot& slot);

// A plotter line: its colour and nodes up to the first empty one, at most 100; none when not in
// use or without a valid first node. A node that holds no position ends the line too.
struct TPlotterLine {
  int32_t Colour = 0;
  std::vector<std::pair<double, double>> Nodes;  // latitude, longitude
};
std::optional<TPlotterLine> ReadLineSlot(const TPlotterLineSlot& slot);

// The chart's copies of the plotter's slots as last shown, to tell what changed. A slot is shown
// again when its bytes differ from the copy; a forced read (new terrain, new heights) shows every
// slot again.
template <typename Slot, int Count>
class TPlotterSlotCopies {
public:
  struct Changes {
    std::vector<int> removed;  // slots (0-based) whose object goes
    std::vector<int> shown;    // slots (0-based) to show from their new bytes
  };
  // `valid(slot)`: whether the slot holds something to show.
  template <typename Valid>
  Changes Compare(const Slot (&current)[Count], bool force, Valid valid) {
    Changes changes;
    for (int i = 0; i < Count; ++i) {
      const bool same = copies_[i] && std::memcmp(&*copies_[i], &current[i], sizeof(Slot)) == 0;
      if (same && !force) continue;
      if (copies_[i]) changes.removed.push_back(i);
      copies_[i].reset();
      if (valid(current[i])) {
        copies_[i] = current[i];
        changes.shown.push_back(i);
      }
    }
    return changes;
  }

private:
  std::array<std::optional<Slot>, Count> copies_{};
};

// The plotter messages: 12345 to the plotter, 12346 from it; both parameters 0 mean no cursor.
inline constexpr uint32_t CursorToPlotterMessage = 12345;
inline constexpr uint32_t CursorFromPlotterMessage = 12346;
// The plotter's main window by plotter kind.
inline const char* PlotterWindowClass(int plotterKind) { return plotterKind == 2 ? "RWN Keelplot Main Window" : "Tavoplot Pro"; }

// Millionths of a degree, rounded half to even; the longitude in −180 … 180 first.
struct TCursorParams {
  int64_t wParam = 0;
  int64_t lParam = 0;
};
TCursorParams EncodeCursor(double lat, double lon);
// None for "no cursor" (both 0) and for parameters that are no position.
std::optional<std::pair<double, double>> DecodeCursor(int64_t wParam, int64_t lParam);

// Incoming cursors closer than 100 ms to the last accepted one are dropped.
class TCursorGate {
public:
  using Clock = std::chrono::steady_clock;
  bool Accept(Clock::time_point now);

private:
  std::optional<Clock::time_point> last_;
};

// The centre of the plotter's view: the mean of its corners, the longitude taken on the circle so
// that a view across 180° stays there. None when a corner is no position (both 0, NaN, out of range).
std::optional<std::pair<double, double>> PlotterViewCentre(const TPlotterData& data);

}  // namespace velmara
