/*
 * Tests that WritePlotterMarks copies flagged mark entries of a TMarkTable into the System half of
 * a TPlotterMarks block, and that WritePlotterLines copies flagged line entries with their nodes
 * from a TLineNodeTable into a TPlotterLines block. Each test builds entries with Entry, adds them
 * through the fixture's Add, runs one write and checks the returned written and leftOut counts,
 * the SystemChanged flag and the slots' contents. Both blocks live on the heap and are zeroed in
 * SetUp, so a slot nothing wrote reads as latitude 0.
 */
#include "marks/PlotterWrite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace velmara {
namespace {

// Every entry sits at longitude 174.5, so slots are told apart by latitude; colour and height have
// defaults that a test can override.
TMarkRecord Entry(int32_t key, int32_t type, double lat, bool onPlotter, int32_t colour = 0x00FF00, int32_t height = 30) {
  TMarkRecord rec;
  rec.Key = key;
  rec.MarkType = type;
  rec.Lat = lat;
  rec.Lng = 174.5;
  rec.Colour = colour;
  rec.Height = height;
  rec.OnPlotter = onPlotter ? 1 : 0;
  return rec;
}

// Stops at the first NUL but never reads past the field, so a name that fills the whole array
// still gives a bounded string.
std::string Name(const TPlotterMarkSlot& slot) { return std::string(slot.Name, strnlen(slot.Name, sizeof slot.Name)); }

class PlotterWriteTest : public ::testing::Test {
protected:
  // Appended, then flagged as "Display On Plotter" does (a new entry starts off the plotter).
  void Add(const TMarkRecord& rec) {
    table.Append(rec);
    table.SetOnPlotter(rec.Key, rec.OnPlotter != 0);
  }
  std::unique_ptr<TPlotterMarks> marks = std::make_unique<TPlotterMarks>();
  std::unique_ptr<TPlotterLines> lines = std::make_unique<TPlotterLines>();
  TMarkTable table;
  TLineNodeTable nodes;
  void SetUp() override {
    // The tests treat Lat == 0.0 as an empty slot, which holds only because both blocks start
    // zeroed here.
    std::memset(marks.get(), 0, sizeof *marks);
    std::memset(lines.get(), 0, sizeof *lines);
  }
};

TEST_F(PlotterWriteTest, FlaggedMarksGoInTableOrderWithTheirLook) {
  Add(Entry(1, mtFish, -41.1, true));
  Add(Entry(2, mtSphere, -41.2, false));
  Add(Entry(3, mtSphere, -41.3, true, 0x0000FF));
  // A raw type 4 with no mt constant: its slot is expected to carry position and depth but symbol
  // 0, colour 0 and an empty name.
  Add(Entry(4, 4, -41.4, true));
  Add(Entry(5, mtDangerSign, -41.5, true, 0x0000FF, 12));
  // A flagged line entry is not a mark, so five flagged entries give four written.
  Add(Entry(6, mtLine, -41.6, true));
  const TPlotterWriteResult result = WritePlotterMarks(*marks, table, false);
  EXPECT_EQ(result.written, 4);
  EXPECT_EQ(result.leftOut, 0);
  EXPECT_EQ(+marks->SystemChanged, 1);

  struct Expected {
    double lat;
    int symbol;
    int32_t colour;
    const char* name;
  };
  // The fish is expected in 0xFF0000 and the danger sign with colour 0, although their entries
  // gave 0x00FF00 and 0x0000FF.
  const Expected expected[] = {{-41.1, 254, 0xFF0000, "PFish"}, {-41.3, 99, 0x0000FF, "PSphere"}, {-41.4, 0, 0, ""}, {-41.5, 87, 0, "PDanger"}};
  for (int i = 0; i < 4; ++i) {
    const TPlotterMarkSlot& slot = marks->System[i];
    EXPECT_DOUBLE_EQ(+slot.Lat, expected[i].lat) << i;
    EXPECT_EQ(+slot.Symbol, expected[i].symbol) << i << " (a type 4 carries position and depth only)";
    EXPECT_EQ(+slot.Colour, expected[i].colour) << i;
    EXPECT_EQ(Name(slot), expected[i].name) << i;
  }
  // The danger sign's Height of 12 arrives in the slot as Depth.
  EXPECT_FLOAT_EQ(+marks->System[3].Depth, 12.0f);
  EXPECT_EQ(+marks->System[4].Lat, 0.0) << "the line is no mark";
}

TEST_F(PlotterWriteTest, ADeletedMarkLeavesThePlotterAndThirtyTwoFit) {
  Add(Entry(1, mtCube, -41.1, true));
  WritePlotterMarks(*marks, table, false);
  ASSERT_NE(+marks->System[0].Lat, 0.0);
  table.MarkDeleted(1);
  // Cleared so the check below proves that the second write set the flag while emptying a slot.
  marks->SystemChanged = 0;
  WritePlotterMarks(*marks, table, false);
  EXPECT_EQ(+marks->System[0].Lat, 0.0);
  EXPECT_EQ(+marks->SystemChanged, 1);

  // Keys 10 to 42 make 33 flagged marks for 32 slots, so one is left out; slot 31 holds key 41, at
  // -41.041.
  for (int key = 10; key < 43; ++key) Add(Entry(key, mtCone, -41.0 - key * 0.001, true));
  const TPlotterWriteResult result = WritePlotterMarks(*marks, table, false);
  EXPECT_EQ(result.written, 32);
  EXPECT_EQ(result.leftOut, 1);
  EXPECT_DOUBLE_EQ(+marks->System[31].Lat, -41.0 - 41 * 0.001) << "the first 32 in table order";

  // With true as the last argument every System slot is cleared.
  WritePlotterMarks(*marks, table, true);
  for (const TPlotterMarkSlot& slot : marks->System) EXPECT_EQ(+slot.Lat, 0.0);
  EXPECT_EQ(+marks->Plotter[0].Lat, 0.0) << "the plotter's half is never written";
}

TEST_F(PlotterWriteTest, LinesCarryTheirNodesUpToAHundred) {
  Add(Entry(7, mtLine, -41.0, true, 0x00FFFF));
  Add(Entry(8, mtLine, -42.0, false));
  Add(Entry(9, mtBoatTrack, -43.0, true));
  for (int n = 0; n < 4; ++n) nodes.Append(7, -41.0 - (n + 1) * 0.01, 174.6);
  nodes.Append(8, -42.5, 174.6);
  for (int n = 0; n < 150; ++n) nodes.Append(9, -43.0 - n * 0.001, 174.6);
  // Set before writing so the check below shows the writer keeps this byte.
  lines->System[0].Undefined[2] = 0x5A;
  const TPlotterWriteResult result = WritePlotterLines(*lines, table, nodes, false);
  EXPECT_EQ(result.written, 2);
  EXPECT_EQ(+lines->SystemChanged, 1);
  const TPlotterLineSlot& first = lines->System[0];
  EXPECT_EQ(+first.InUse, 1);
  EXPECT_EQ(+first.Colour, 0x00FFFF);
  EXPECT_DOUBLE_EQ(+first.Node[0].Lat, -41.0) << "the line's own position first";
  // Node[4] is the fourth stored node, -41.0 - 4 * 0.01 = -41.04, since Node[0] holds the line's
  // own position.
  EXPECT_DOUBLE_EQ(+first.Node[4].Lat, -41.04);
  EXPECT_EQ(+first.Node[5].Lat, 0.0) << "then the end";
  EXPECT_EQ(+first.Undefined[2], 0x5A) << "bytes the plotter owns stay";
  const std::optional<TPlotterLine> track = ReadLineSlot(lines->System[1]);
  ASSERT_TRUE(track);
  // 150 stored nodes plus the track's own position make 151, and 100 come back.
  EXPECT_EQ(track->Nodes.size(), 100u) << "101 nodes and more give 100";
}

}  // namespace
}  // namespace velmara
