/*
 * Checks the net setup rules through their free functions. It covers CheckNet's ordered validation
 * with its message texts, the sensor choice, which controls each net option shows, and the net's
 * distance behind the boat with the lateral offset clamp. It also covers the net file, which is
 * saved in metres and read back in the display unit. The file tests run in a per-process temporary
 * folder that the NetFiles fixture makes and removes around each test. Most expected numbers are
 * fathom (1.8288 m) or foot (0.3048 m) conversions traced from the inputs.
 */
#include "net/NetSetup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmara {
namespace {

namespace fs = std::filesystem;

// Cases follow the order CheckNet applies its rules: wire range, then spread, then sweep against
// spread by net type. 1700 fm is 3108.96 m and fails, 1640 fm is 2999.23 m and passes, and 9843 ft
// is 3000.13 m and fails. Net types 1 and 0 need a sweep of at least half the spread (50 for 100),
// and type 2 a quarter (100 for 400).
TEST(NetSetup, ApplyNetChecksInOrderWithTheirTexts) {
  const struct {
    const char* name;
    TNetBoxes boxes;
    int netType;
    TDepthUnit unit;
    std::optional<TNetBox> focus;  // nothing: accepted
    const char* message;
  } cases[] = {
      {"1700 fm is 3109 m", {1700, 50, 0, 5, 100, 0, 0}, 1, TDepthUnit::Fathoms, TNetBox::WireEdit,
       "Wire out is too large. Max range is 3000 metres"},
      {"1640 fm is 2999 m", {1640, 50, 0, 5, 100, 0, 0}, 1, TDepthUnit::Fathoms, std::nullopt, ""},
      {"3001 m", {3001, 50, 0, 5, 100, 0, 0}, 1, TDepthUnit::Metres, TNetBox::WireEdit, "Wire out is too large. Max range is 3000 metres"},
      {"9843 ft is 3000.1 m", {9843, 50, 0, 5, 100, 0, 0}, 1, TDepthUnit::Feet, TNetBox::WireEdit, "Wire out is too large. Max range is 3000 metres"},
      {"no spread before no sweep", {100, 0, 0, 5, 0, 0, 0}, 1, TDepthUnit::Metres, TNetBox::edtSpread, "Spread can not be zero length"},
      {"no sweep", {100, 0, 0, 5, 100, 0, 0}, 1, TDepthUnit::Metres, TNetBox::SweepEdit, "Sweep can not be zero length"},
      {"bottom trawl sweep 49 for spread 100", {100, 49, 0, 5, 100, 0, 0}, 1, TDepthUnit::Metres, TNetBox::SweepEdit,
       "Warning net sweep must be at least half distance of net spread"},
      {"bottom trawl sweep 50 for spread 100", {100, 50, 0, 5, 100, 0, 0}, 1, TDepthUnit::Metres, std::nullopt, ""},
      {"midwater sweep 49 for spread 100", {100, 49, 0, 20, 100, 0, 0}, 0, TDepthUnit::Metres, TNetBox::SweepEdit,
       "Warning net sweep must be at least half distance of net spread"},
      {"twin rig sweep 100 for spread 400", {100, 100, 0, 5, 400, 0, 0}, 2, TDepthUnit::Metres, std::nullopt, ""},
      {"twin rig sweep 99 for spread 400", {100, 99, 0, 5, 400, 0, 0}, 2, TDepthUnit::Metres, TNetBox::SweepEdit,
       "Warning net sweep must be at least quarter distance of net spread"},
  };
  for (const auto& c : cases) {
    const std::optional<TNetCheckFailure> failure = CheckNet(c.boxes, c.netType, c.unit);
    // ASSERT ends the test on a mismatch, so the dereferences of focus below only run when both
    // sides hold a value.
    ASSERT_EQ(failure.has_value(), c.focus.has_value()) << c.name;
    if (!failure) continue;
    EXPECT_EQ(failure->Focus, *c.focus) << c.name;
    EXPECT_EQ(failure->Message, c.message) << c.name;
    // Only the wire range failure is an error; every other failure is a warning.
    EXPECT_EQ(failure->Warning, *c.focus != TNetBox::WireEdit) << c.name;
  }
}

// ITI, Scanmar and Netview3D are rejected with no box ticked, and ITI is accepted once the fourth
// is ticked; VirtualNet, Matchnet and Pacha need no tick.
TEST(NetSetup, SensorOptionsNeedOneSensorTickedAndTheLaterTickWins) {
  EXPECT_FALSE(CheckSensorChosen(ITI, false, false, false, false));
  EXPECT_FALSE(CheckSensorChosen(Scanmar, false, false, false, false));
  EXPECT_FALSE(CheckSensorChosen(Netview3D, false, false, false, false));
  EXPECT_TRUE(CheckSensorChosen(ITI, false, false, false, true));
  for (int option : {VirtualNet, Matchnet, Pacha}) EXPECT_TRUE(CheckSensorChosen(option, false, false, false, false)) << option;
  // The boxes are port door, starboard door, headline and cod end in that order, and the last
  // ticked one decides the bit: two ticked give starboard, all four give cod end.
  EXPECT_EQ(ChosenSensorBit(true, false, false, false), PortDoorSensor);
  EXPECT_EQ(ChosenSensorBit(true, true, false, false), StarboardDoorSensor);
  EXPECT_EQ(ChosenSensorBit(true, true, true, true), CodEndSensor);
  EXPECT_EQ(ChosenSensorBit(false, false, true, false), HeadLineSensor);
  EXPECT_EQ(ChosenSensorBit(false, false, false, false), 0);
}

TEST(NetSetup, OptionLayoutShowsTheSearchAreaOnlyForMatchnet) {
  // The loop and the option <= Matchnet check rely on the option constants running contiguously
  // from VirtualNet to Netview3D, with VirtualNet and Matchnet before the rest.
  for (int option = VirtualNet; option <= Netview3D; ++option) {
    const TNetOptionLayout layout = NetOptionLayout(option);
    EXPECT_EQ(layout.SearchAreaShown, option == Matchnet) << option;
    EXPECT_EQ(layout.WireOutBoxWritable, option <= Matchnet) << option;
    EXPECT_EQ(layout.SideOffsetsEnabled, option == VirtualNet) << option;
    EXPECT_EQ(layout.SensorButtonsShown, option == ITI || option == Scanmar || option == Netview3D) << option;
  }
}

// Traced on the first case: the rig's first field 20 plus 0.9 × √(wire² − 100²) = 0.9 × 222.2 =
// 200 gives 220, and the 300 m port offset is clamped to three quarters of 220, giving −165. With
// the wire no longer than the depth, the distance is the first field plus the depth (30 + 80 =
// 110) and the wire is raised to 113, that is 80√2 rounded; in fathoms that is 61.8, shown as 62
// and stored back as 62 × 1.8288 m.
TEST(NetSetup, DistanceBehindTheBoatAndTheOffsetClamp) {
  const struct {
    const char* name;
    TNetRig rig;
    double depth;
    TDepthUnit unit;
    double distance, offset;
    std::optional<int> corrected;
    double wireAfter;
  } cases[] = {
      {"300 m to port at 200 m", {20, std::sqrt(200.0 * 200.0 / 0.81 + 100.0 * 100.0), -300}, 100, TDepthUnit::Metres, 220, -165,
       std::nullopt, std::sqrt(200.0 * 200.0 / 0.81 + 100.0 * 100.0)},
      {"offset within three quarters stays", {0, 500, 100}, 300, TDepthUnit::Metres, 360, 100, std::nullopt, 500},
      {"60 m out with the net at 80 m", {30, 60, 0}, 80, TDepthUnit::Metres, 110, 0, 113, 113},
      {"wire as deep as the net", {0, 80, 0}, 80, TDepthUnit::Metres, 80, 0, 113, 113},
      {"in fathoms the wire shows 62 fm", {30, 60, 0}, 80, TDepthUnit::Fathoms, 110, 0, 62, 62 * 1.8288},
  };
  // Each case is copied because NetDistance writes the clamped offset and any corrected wire back
  // into the rig it is given.
  for (auto c : cases) {
    const TNetDistance result = NetDistance(c.rig, c.depth, c.unit);
    EXPECT_NEAR(result.Distance, c.distance, 1e-6) << c.name;
    EXPECT_NEAR(result.Offset, c.offset, 1e-6) << c.name;
    EXPECT_NEAR(c.rig.LateralOffset, c.offset, 1e-6) << c.name;
    // CorrectedWireOut is in the display unit, and it is empty when the wire was kept.
    EXPECT_EQ(result.CorrectedWireOut, c.corrected) << c.name;
    EXPECT_NEAR(c.rig.WireOutMetres, c.wireAfter, 1e-3) << c.name;
  }
  // The worked case: 300 m to port with a horizontal distance of 200 m becomes 150 m to port.
  TNetRig rig{0, std::sqrt(200.0 * 200.0 / 0.81), -300};
  EXPECT_NEAR(NetDistance(rig, 0, TDepthUnit::Metres).Offset, -150, 1e-6);
}

// The sixth box is a port offset, returned negative, and the seventh a starboard offset, returned
// positive; a non-zero starboard wins, and 10 fm to port gives −18.288 m.
TEST(NetSetup, LateralOffsetPrefersStarboard) {
  EXPECT_DOUBLE_EQ(LateralOffsetMetres({100, 0, 0, 0, 0, 30, 0}, TDepthUnit::Metres), -30);
  EXPECT_DOUBLE_EQ(LateralOffsetMetres({100, 0, 0, 0, 0, 30, 20}, TDepthUnit::Metres), 20);
  EXPECT_NEAR(LateralOffsetMetres({100, 0, 0, 0, 0, 10, 0}, TDepthUnit::Fathoms), -18.288, 1e-5);
  EXPECT_DOUBLE_EQ(LateralOffsetMetres({100, 0, 0, 0, 0, 0, 0}, TDepthUnit::Metres), 0);
}

class NetFiles : public ::testing::Test {
protected:
  // The process id in the folder name keeps test runs going on at the same time from sharing
  // files.
  fs::path folder = fs::temp_directory_path() / ("velmara-netfiles-" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(folder); }
  void TearDown() override { fs::remove_all(folder); }
  std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Binary mode writes CR LF and a missing final line break exactly as the case text gives them.
  void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(NetFiles, SavedInMetresAndReadBackInEachUnit) {
  const fs::path file = NetFilePath(folder, 1);
  // Net type 1 maps to this file name.
  EXPECT_EQ(file.filename(), "Bottom Trawl.txt");
  const TNetBoxes metres{250, 40, 60, 5, 80, 0, 12};
  ASSERT_EQ(SaveNetFile(file, metres, TDepthUnit::Metres), "");
  // Values are stored in metres, one per line, in exponent form with only the digits needed.
  EXPECT_EQ(Read(file), "2.5e+02\n4e+01\n6e+01\n5e+00\n8e+01\n0e+00\n1.2e+01\n");
  // The save writes a .part file first and moves it over the target, so none remains after
  // success.
  EXPECT_FALSE(fs::exists(file.string() + ".part"));
  EXPECT_EQ(LoadNetFile(file, TDepthUnit::Metres), metres);
  // Loading converts each stored metre value to the display unit and rounds to nearest: 250 m is
  // 136.7 fm, giving 137, and 60 m is 196.85 ft, giving 197.
  EXPECT_EQ(LoadNetFile(file, TDepthUnit::Fathoms), (TNetBoxes{137, 22, 33, 3, 44, 0, 7}));
  EXPECT_EQ(LoadNetFile(file, TDepthUnit::Feet), (TNetBoxes{820, 131, 197, 16, 262, 0, 39}));

  // Saved in fathoms the file still holds metres.
  ASSERT_EQ(SaveNetFile(file, {100, 20, 0, 3, 50, 0, 0}, TDepthUnit::Fathoms), "");
  const auto values = ReadNetFileText(Read(file));
  ASSERT_TRUE(values);
  EXPECT_NEAR((*values)[0], 182.88, 1e-4);
  // 182.88 m divided by 1.8288 is 100 fm again, so this save and load in the same unit returns the
  // boxes unchanged.
  EXPECT_EQ(LoadNetFile(file, TDepthUnit::Fathoms), (TNetBoxes{100, 20, 0, 3, 50, 0, 0}));
}

TEST_F(NetFiles, AnyNumberFormIsReadAndJunkIsUnreadableAsAWhole) {
  const struct {
    const char* name;
    const char* text;
    bool readable;
  } cases[] = {
      {"plain and scientific, CR LF", "250\r\n4.0E1\r\n60.0\r\n 5 \r\n8e+01\r\n0\r\n12\r\n", true},
      {"no last line break", "250\n40\n60\n5\n80\n0\n12", true},
      {"empty", "", false},
      {"text", "wire\n40\n60\n5\n80\n0\n12\n", false},
      {"decimal comma", "250,5\n40\n60\n5\n80\n0\n12\n", false},
      {"NaN", "nan\n40\n60\n5\n80\n0\n12\n", false},
      {"infinite", "250\n40\n60\n5\ninf\n0\n12\n", false},
      {"1e300", "1e300\n40\n60\n5\n80\n0\n12\n", false},
      {"negative", "250\n-40\n60\n5\n80\n0\n12\n", false},
      {"opening beyond its box", "250\n40\n60\n101\n80\n0\n12\n", false},
      {"six lines", "250\n40\n60\n5\n80\n0\n", false},
      {"8 lines", "250\n40\n60\n5\n80\n0\n12\n13\n", false},
      {"an empty line inside", "250\n\n40\n60\n5\n80\n0\n12\n", false},
  };
  for (const auto& c : cases) {
    // A readable text has exactly seven lines, each a finite non-negative number in plain or
    // exponent form, with surrounding spaces and CR allowed. One bad line, a value beyond its box
    // such as 101 for the opening, or 1e300 makes the whole text unreadable, and the file load
    // must agree.
    EXPECT_EQ(ReadNetFileText(c.text).has_value(), c.readable) << c.name;
    const fs::path file = folder / "Midwater Trawl.txt";
    Write(file, c.text);
    const auto boxes = LoadNetFile(file, TDepthUnit::Metres);
    EXPECT_EQ(boxes.has_value(), c.readable) << c.name;
    if (boxes) {
      EXPECT_EQ(*boxes, (TNetBoxes{250, 40, 60, 5, 80, 0, 12})) << c.name;
    }
  }
  // A file that does not exist loads as nothing, not as defaults.
  EXPECT_FALSE(LoadNetFile(folder / "Twinrig.txt", TDepthUnit::Metres));
}

TEST_F(NetFiles, AFailedSaveSaysSoAndLeavesNothingBehind) {
  // No folder to write in.
  const fs::path nowhere = NetFilePath(folder / "missing", 0);
  // The error text names the full path; a successful save returns an empty string.
  EXPECT_EQ(SaveNetFile(nowhere, {250, 40, 60, 5, 80, 0, 12}, TDepthUnit::Metres), "Could not save the net file " + nowhere.string());
  // The move over the old file fails (a folder of that name is in the way): the part file goes.
  const fs::path blocked = NetFilePath(folder, 2);
  // A non-empty folder at the target path makes the final move fail after the part file was
  // written.
  fs::create_directories(blocked / "inside");
  EXPECT_EQ(SaveNetFile(blocked, {250, 40, 60, 5, 80, 0, 12}, TDepthUnit::Metres), "Could not save the net file " + blocked.string());
  EXPECT_FALSE(fs::exists(blocked.string() + ".part"));
  // The failed save leaves the folder in the way and its contents in place.
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
}

TEST(NetSetup, TypeDefaultsAndAppliedSetupInWholeMetres) {
  EXPECT_EQ(NetTypeDefaults(0).Opening, 20);
  EXPECT_EQ(NetTypeDefaults(0).Spread, 100);
  EXPECT_EQ(NetTypeDefaults(1).Opening, 5);
  EXPECT_EQ(NetTypeDefaults(1).Spread, 100);
  EXPECT_EQ(NetTypeDefaults(2).Opening, 5);
  EXPECT_EQ(NetTypeDefaults(2).Spread, 400);
  TNetSetup setup;
  // Boxes map as wire, sweep, net length, opening, spread and then the two offsets; each is turned
  // into metres and rounded to a whole metre, as the trailing values show.
  ApplyBoxesToSetup(setup, {100, 30, 45, 3, 55, 0, 0}, TDepthUnit::Fathoms);
  EXPECT_EQ(setup.Sweep, 55);       // 54.864
  EXPECT_EQ(setup.NetLength, 82);   // 82.296
  EXPECT_EQ(setup.Opening, 5);      // 5.4864
  EXPECT_EQ(setup.Spread, 101);     // 100.584
  // One foot is 0.3048 m, which rounds to 0.
  EXPECT_EQ(BoxMetres(1, TDepthUnit::Feet), 0);
  // 3000 m is 9842.52 ft but comes out as 9842, not rounded up, and 1640.42 fm as 1640; both still
  // pass the 3000 m wire check.
  EXPECT_EQ(DisplayBox(3000, TDepthUnit::Feet), 9842);
  EXPECT_EQ(DisplayBox(3000, TDepthUnit::Fathoms), 1640);
}

}  // namespace
}  // namespace velmara
