/*
 * Checks the readers of the plotter's mark and line slots and the helpers around them. Slot
 * contents are read as foreign input: a position at 0,0, non-finite or beyond ±90/±180 yields no
 * object. TPlotterSlotCopies keeps the slots from its last Compare and lists which objects to
 * remove and which to show. Cursor positions travel as integer millionths, incoming cursors pass a
 * 100 ms gate, and the view centre is taken across the date line.
 */
#include "link/PlotterBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace velmara {
namespace {

// Name gets no terminating zero when the name is as long as the field, so a full name tests the
// reader's bound.
TPlotterMarkSlot MarkSlot(double lat, double lon, const char* name = "Reef") {
  TPlotterMarkSlot slot{};
  slot.Lat = lat;
  slot.Lng = lon;
  slot.Symbol = 12;
  slot.Colour = 0x0000FF;
  std::memcpy(slot.Name, name, std::min<std::size_t>(std::strlen(name), sizeof slot.Name));
  slot.Depth = 42.5f;
  return slot;
}

TEST(PlotterBlocks, PlotterSlotsAreForeignInput) {
  struct Case {
    const char* what;
    double lat, lon;
    bool shown;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Both coordinates zero means an empty slot; a zero latitude alone and a longitude of exactly
  // -180 are still positions.
  const Case cases[] = {
      {"a position", -41.2, 174.3, true},      {"empty", 0, 0, false},
      {"NaN", nan, 174.3, false},              {"infinite", -41.2, inf, false},
      {"beyond the pole", 95.0, 10.0, false},  {"beyond 180", 10.0, 181.0, false},
      {"on the equator", 0.0, 174.3, true},    {"the date line", -41.0, -180.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMarkSlot(MarkSlot(c.lat, c.lon)).has_value(), c.shown) << c.what;

  // A name filling all eleven bytes has no zero after it.
  const std::optional<TPlotterMark> full = ReadMarkSlot(MarkSlot(-41.0, 174.0, "ElevenBytes"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Name, "ElevenBytes");
  EXPECT_EQ(full->Symbol, 12);
  EXPECT_FLOAT_EQ(full->Depth, 42.5f);
}

TEST(PlotterBlocks, LineNodesEndAtTheFirstEmptyOneOrAtAHundred) {
  auto slot = std::make_unique<TPlotterLineSlot>();
  std::memset(slot.get(), 0, sizeof *slot);
  slot->InUse = 1;
  slot->Colour = 0x00FF00;
  // Nodes after index 4 stay zero, and the first zero node ends the line.
  for (int i = 0; i < 5; ++i) {
    slot->Node[i].Lat = -41.0 - i * 0.01;
    slot->Node[i].Lng = 174.0;
  }
  ASSERT_TRUE(ReadLineSlot(*slot));
  EXPECT_EQ(ReadLineSlot(*slot)->Nodes.size(), 5u);
  // With every node set, reading stops at the end of the array, at 100 nodes; a NaN at index 3
  // then cuts the line to nodes 0 to 2.
  for (int i = 0; i < TPlotterLineSlot::Nodes; ++i) slot->Node[i] = {-41.0 - i * 0.001, 174.0};
  EXPECT_EQ(ReadLineSlot(*slot)->Nodes.size(), 100u) << "a full slot stops at the last node";
  slot->Node[3].Lat = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ReadLineSlot(*slot)->Nodes.size(), 3u);
  slot->InUse = 0;
  EXPECT_FALSE(ReadLineSlot(*slot));
}

TEST(PlotterBlocks, UnchangedSlotsKeepTheirObjectsChangedOnesAreShownAgain) {
  TPlotterSlotCopies<TPlotterMarkSlot, 4> copies;
  TPlotterMarkSlot marks[4] = {MarkSlot(-41, 174), MarkSlot(-41.1, 174), {}, MarkSlot(-41.3, 174)};
  auto valid = [](const TPlotterMarkSlot& s) { return ReadMarkSlot(s).has_value(); };
  auto first = copies.Compare(marks, false, valid);
  EXPECT_TRUE(first.removed.empty());
  EXPECT_EQ(first.shown, (std::vector<int>{0, 1, 3})) << "the first read shows every filled slot";

  marks[1].Colour = 0x123456;  // changed
  marks[3] = {};               // cleared
  marks[2].Lat = std::numeric_limits<double>::quiet_NaN();  // junk
  // Slot 1 changed and slot 3 was cleared, so both are removed and only 1 is shown again; slot 0
  // is unchanged and slot 2 was never shown, so neither appears.
  auto second = copies.Compare(marks, false, valid);
  EXPECT_EQ(second.removed, (std::vector<int>{1, 3}));
  EXPECT_EQ(second.shown, (std::vector<int>{1}));

  // Forcing removes every object now shown, 0 and 1, and shows every valid slot again.
  auto forced = copies.Compare(marks, true, valid);
  EXPECT_EQ(forced.removed, (std::vector<int>{0, 1})) << "new heights: every object again";
  EXPECT_EQ(forced.shown, (std::vector<int>{0, 1}));
}

TEST(PlotterBlocks, CursorInMillionthsRoundedHalfToEven) {
  struct Case {
    double lat, lon;
    int64_t w, l;
  };
  // Each coordinate is multiplied by a million and rounded half to even: 0.0000015 gives 1.5,
  // rounded to 2, and 0.0000005 gives 0.5, rounded to 0; 190 wraps to -170.
  const Case cases[] = {
      {-41.2166665, 174.3241665, -41216666, 174324166},  // the halves go to the even neighbour
      {0.0000005, 0.0000015, 0, 2},
      {-41.0, 190.0, -41000000, -170000000},  // longitudes above 180 come back to −180 … 180
      {10.0, -180.0, 10000000, -180000000},
  };
  for (const Case& c : cases) {
    const TCursorParams p = EncodeCursor(c.lat, c.lon);
    EXPECT_EQ(p.wParam, c.w) << c.lat;
    EXPECT_EQ(p.lParam, c.l) << c.lon;
  }
  // DecodeCursor rejects 0,0 as no cursor and 95,000,000, a latitude of 95, as out of range.
  EXPECT_FALSE(DecodeCursor(0, 0)) << "no cursor";
  EXPECT_FALSE(DecodeCursor(95000000, 0));
  ASSERT_TRUE(DecodeCursor(-41216666, 174324166));
  EXPECT_DOUBLE_EQ(DecodeCursor(-41216666, 174324166)->second, 174.324166);
}

TEST(PlotterBlocks, IncomingCursorsAreGatedAtATenthOfASecond) {
  TCursorGate gate;
  const auto t0 = TCursorGate::Clock::time_point{} + std::chrono::hours(1);
  // A time 100 ms after the last accepted one passes; 99 ms does not.
  EXPECT_TRUE(gate.Accept(t0));
  EXPECT_FALSE(gate.Accept(t0 + std::chrono::milliseconds(99)));
  EXPECT_TRUE(gate.Accept(t0 + std::chrono::milliseconds(100)));
  EXPECT_FALSE(gate.Accept(t0 + std::chrono::milliseconds(150))) << "measured from the last accepted one";
}

TEST(PlotterBlocks, TheViewCentreStaysOnItsSideOfTheDateLine) {
  struct Case {
    const char* what;
    double lat1, lon1, lat2, lon2;
    std::optional<std::pair<double, double>> centre;
  };
  // 179.5 and -179.5 average to 180, not 0; across Greenwich the plain average, -0.1, holds.
  const Case cases[] = {
      {"an ordinary view", -41.0, 174.0, -41.4, 174.6, std::pair{-41.2, 174.3}},
      {"across 180", -41.0, 179.5, -41.4, -179.5, std::pair{-41.2, 180.0}},
      {"across Greenwich", 50.0, -0.5, 50.2, 0.3, std::pair{50.1, -0.1}},
      {"a corner at 0, 0", 0.0, 0.0, -41.4, 174.6, std::nullopt},
      {"a NaN corner", std::nan(""), 174.0, -41.4, 174.6, std::nullopt},
  };
  for (const Case& c : cases) {
    TPlotterData data{};
    data.Lat1 = c.lat1;
    data.Lng1 = c.lon1;
    data.Lat2 = c.lat2;
    data.Lng2 = c.lon2;
    const auto centre = PlotterViewCentre(data);
    ASSERT_EQ(centre.has_value(), c.centre.has_value()) << c.what;
    if (!centre) continue;
    EXPECT_NEAR(centre->first, c.centre->first, 1e-9) << c.what;
    // Longitudes are compared modulo 360, so 180 and -180 both match.
    EXPECT_NEAR(std::remainder(centre->second - c.centre->second, 360.0), 0.0, 1e-9) << c.what;
  }
}

}  // namespace
}  // namespace velmara
