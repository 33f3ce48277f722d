/*
 * Checks how a TNavigationFix reaches the TVesselRecord shared with the chart: VesselStatusWord
 * sets one bit for each missing part, and PublishVessel writes the fix while leaving the fields
 * the chart owns alone. TLineAssembler, which cuts serial reads into lines, is checked here as
 * well.
 */
#include "logger/LineAssembler.h"
#include "logger/VesselPublisher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmara;
using namespace velmara::logger;

namespace {

// The depth is passed straight through, so the range cases can give 0 and 3500.
TNavigationFix Fix(bool position, bool date, std::optional<double> depth) {
    TNavigationFix fix;
    if (position) fix.position = TPosition{57.5, 9.75};
    if (date) {
        fix.date = TNmeaDate{2026, 12, 13};
        fix.utcSeconds = 3600;
    }
    fix.depthBelowSurface = depth;
    return fix;
}

} // namespace

TEST(VesselPublisherTest, TheStatusWordSaysWhatIsMissing) {
    struct {
        const char* name;
        TNavigationFix fix;
        bool suspended;
        uint16_t status;
    } const cases[] = {
        {"all good", Fix(true, true, 42.0), false, 0},
        {"no date from the GPS", Fix(true, false, 42.0), false, 1},
        {"logging switched off by the chart", Fix(true, true, 42.0), true, 16},
        {"GPS lost", Fix(false, true, 42.0), false, 2},
        {"sounder silent", Fix(true, true, std::nullopt), false, 4},
        {"depth beyond the range", Fix(true, true, 3500.0), false, 8},
        {"depth of nothing", Fix(true, true, 0.0), false, 8},
        {"everything lost", Fix(false, false, std::nullopt), true, 1 | 2 | 4 | 16},
    };
    // The bits are 1 for no date, 2 for no position, 4 for no depth, 8 for a depth out of range
    // and 16 for suspended logging; everything lost gives 1|2|4|16 = 23, without 8 since an empty
    // depth is not out of range.
    for (const auto& c : cases) {
        TVesselPublishing publishing;
        publishing.loggingSuspended = c.suspended;
        EXPECT_EQ(VesselStatusWord(c.fix, publishing), c.status) << c.name;
    }
}

TEST(VesselPublisherTest, ALostPositionKeepsTheLastAndTheChartsFieldsStay) {
    TVesselRecord record{};
    record.LoggingSwitch = 1;
    record.NetLatitude = 57.49;
    record.NetOpening = 5;
    TVesselPublishing publishing;
    publishing.tide = 1.25;
    PublishVessel(Fix(true, true, 42.0), publishing, record);
    EXPECT_EQ(+record.Latitude, 57.5);
    EXPECT_EQ(+record.Longitude, 9.75);
    EXPECT_EQ(+record.TideValid, 1);
    EXPECT_EQ(+record.Tide, 1.25);

    // An empty TVesselPublishing carries no tide, so TideValid drops to 0; the previous latitude
    // stays while Status reports the position problem.
    PublishVessel(Fix(false, true, 42.0), TVesselPublishing{}, record);
    EXPECT_EQ(+record.Latitude, 57.5);
    EXPECT_EQ(+record.Status, StatusPositionProblem);
    EXPECT_EQ(+record.TideValid, 0);
    EXPECT_EQ(+record.LoggingSwitch, 1);
    EXPECT_EQ(+record.NetLatitude, 57.49);
    EXPECT_EQ(+record.NetOpening, 5.0f);
    EXPECT_TRUE(LoggingSuspendedByChart(record));
}

TEST(LineAssemblerTest, CutsLinesAcrossReadsAndDropsNoise) {
    TLineAssembler lines;
    std::vector<std::string> got;
    auto take = [&got](std::string_view line) { got.emplace_back(line); };
    lines.Feed("$GPHDT,12", take);
    lines.Feed("3.4,T*00\r\n\r\n$SDDBT", take);
    lines.Feed(",,f,12.0,M,,F\n", take);
    // A line longer than MaxLine is dropped and counted once, and the "$GPZDA" after it still
    // comes through; empty lines between line ends are never delivered.
    lines.Feed(std::string(TLineAssembler::MaxLine + 5, 'x') + "\n$GPZDA\n", take);
    lines.Feed("$GPGLL,half", take);
    // Reset throws away the unfinished "$GPGLL,half", so the following line end delivers nothing.
    lines.Reset();
    lines.Feed("\n", take);
    EXPECT_EQ(got, (std::vector<std::string>{"$GPHDT,123.4,T*00", "$SDDBT,,f,12.0,M,,F", "$GPZDA"}));
    EXPECT_EQ(lines.Dropped(), 1u);
}
