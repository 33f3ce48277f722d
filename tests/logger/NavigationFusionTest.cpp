/*
 * Drives TNavigationFusion, which takes parsed NMEA sentences from added sources, each with a
 * priority and a receive time. Current(now) builds a fix from values younger than the time-out,
 * preferring the source with the lower priority number. Depths are turned into depths below the
 * surface and magnetic headings into true ones. TransducerPosition shifts the antenna position by
 * the configured offset, and MakeNavigationRecord packs a fix into the shared record with validity
 * bits and source names.
 */
#include "logger/NavigationBlock.h"
#include "logger/NavigationFusion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/Geodesy.h"

using namespace velmara::logger;

namespace {

// A parse failure is only a non-fatal expectation naming the line, and the sentence is still
// returned.
TNmeaSentence Sentence(std::string_view line) {
    const TNmeaParse parse = ParseNmea0183(line);
    EXPECT_EQ(parse.outcome, TNmeaOutcome::Parsed) << line;
    return parse.sentence;
}

// The two fixes lie a minute of latitude apart, 57.5 and 57 + 31/60, so the latitude of the result
// shows which source won.
const TNmeaSentence PrimaryFix = Sentence("$GPGLL,5730.000,N,00945.000,E");
const TNmeaSentence SecondaryFix = Sentence("$GNGLL,5731.000,N,00946.000,E");

struct TFusionFixture : testing::Test {
    // Time-out 3 s, transducer 1.5 m below the surface, no forward or starboard offset.
    TNavigationFusion fusion{TFusionSettings{3.0, 1.5, 0, 0}};
    // Priority 0 is preferred over 1.
    int primary = fusion.AddSource("nmea:/dev/ttyUSB0", 0);
    int secondary = fusion.AddSource("gpsd:localhost", 1);
};

} // namespace

// At 1.0 the primary's fix is 1 s old, inside the 3 s time-out, so it wins. At 3.5 it is 3.5 s
// old, so the secondary takes over. At 4.0 the primary is fresh again and wins back.
TEST_F(TFusionFixture, ThePreferredSourceWinsWhileItSpeaksAndTakesBackOverWhenItReturns) {
    fusion.Take(primary, PrimaryFix, 0.0);
    fusion.Take(secondary, SecondaryFix, 0.5);
    EXPECT_DOUBLE_EQ(fusion.Current(1.0).position->latitude, 57.5) << "the second GPS only stands by";

    fusion.Take(secondary, SecondaryFix, 3.5);  // the first has been silent past the time-out
    EXPECT_NEAR(fusion.Current(3.5).position->latitude, 57 + 31.0 / 60, 1e-12);

    fusion.Take(primary, PrimaryFix, 4.0);
    EXPECT_DOUBLE_EQ(fusion.Current(4.0).position->latitude, 57.5);
}

// At 3.0 the values are exactly 3 s old and still good, so the bound is inclusive. By 3.01 they
// are lost, and fixQuality drops to 0.
TEST_F(TFusionFixture, ValuesOlderThanTheTimeOutAreLostAndTheLampsGoBad) {
    fusion.Take(primary, PrimaryFix, 0.0);
    fusion.Take(primary, Sentence("$SDDBT,,f,40.0,M,,F"), 0.0);
    EXPECT_TRUE(fusion.Current(3.0).GpsGood());
    EXPECT_TRUE(fusion.Current(3.0).SounderGood());
    const TNavigationFix late = fusion.Current(3.01);
    EXPECT_FALSE(late.GpsGood());
    EXPECT_FALSE(late.SounderGood());
    EXPECT_EQ(late.fixQuality, 0);
}

// Each case arrives a second after the last and replaces it. DBT adds the 1.5 m transducer depth.
// DPT with a positive offset adds that offset instead. A negative offset falls back to the 1.5 m,
// and DBS is taken as it stands.
TEST_F(TFusionFixture, DepthsAreBelowTheSurfaceWhateverTheSounderSends) {
    const struct {
        const char* line;
        double expected;
    } cases[] = {
        {"$SDDBT,,f,40.0,M,,F", 41.5},   // below the transducer, which is 1.5 m down
        {"$SDDPT,40.0,0.8", 40.8},       // the sounder's own offset to the water line
        {"$SDDPT,40.0,-2.0", 41.5},      // an offset to the keel says nothing of the surface
        {"$SDDBS,,f,39.0,M,,F", 39.0},   // below the surface already
    };
    double now = 0;
    for (const auto& c : cases) {
        fusion.Take(primary, Sentence(c.line), now += 1);
        EXPECT_DOUBLE_EQ(*fusion.Current(now).depthBelowSurface, c.expected) << c.line;
    }
}

// HDG brings its own deviation and variation: 100 + 1 E − 4 W = 97. Later, the HDM has none, so
// the variation of 6 E from the other source's RMC is used: 358 + 6 = 364, wrapped to 4. HDT is
// taken as it stands.
TEST_F(TFusionFixture, CompassHeadingsAreMadeTrueWithTheVariationKnown) {
    fusion.Take(primary, Sentence("$HCHDM,100.0,M"), 0.0);
    EXPECT_FALSE(fusion.Current(0.0).headingTrue) << "no variation known yet";

    fusion.Take(primary, Sentence("$HCHDG,100.0,1.0,E,4.0,W"), 1.0);
    EXPECT_DOUBLE_EQ(*fusion.Current(1.0).headingTrue, 97.0);

    fusion.Take(secondary, Sentence("$GPRMC,123519,A,5730.000,N,00945.000,E,5.0,090.0,131226,6.0,E"), 2.0);
    fusion.Take(primary, Sentence("$HCHDM,358.0,M"), 2.5);
    EXPECT_DOUBLE_EQ(*fusion.Current(2.5).headingTrue, 4.0) << "the RMC's variation, wrapped past north";

    fusion.Take(primary, Sentence("$HEHDT,12.0,T"), 3.0);
    EXPECT_DOUBLE_EQ(*fusion.Current(3.0).headingTrue, 12.0);
}

// The offset turns with the heading. At 90 forward points east and starboard points south, giving
// north −5 and east 10. Metres become degrees through ChartEarthRadius, with longitude scaled by
// cos(latitude).
TEST(NavigationFusion, TheTransducerLiesWhereTheOffsetPointsForEachHeading) {
    const TNavigationFusion fusion(TFusionSettings{3.0, 0.0, 10.0, 5.0});  // 10 m forward, 5 m to starboard
    const double metresPerDegree = velmara::ChartEarthRadius * M_PI / 180.0;
    const TPosition antenna{60.0, 5.0};
    const double cosLat = std::cos(60.0 * M_PI / 180.0);
    const struct {
        double heading, north, east;
    } cases[] = {{0, 10, 5}, {90, -5, 10}, {180, -10, -5}, {270, 5, -10}};
    for (const auto& c : cases) {
        const TPosition at = fusion.TransducerPosition(antenna, c.heading);
        EXPECT_NEAR((at.latitude - antenna.latitude) * metresPerDegree, c.north, 1e-6) << c.heading;
        EXPECT_NEAR((at.longitude - antenna.longitude) * metresPerDegree * cosLat, c.east, 1e-6) << c.heading;
    }
}

// The time comes from the RMC's 061512 and 131226. SounderDepth is 40 + 0.8, and the variation of
// 2.0 W becomes −2.0. The sounding position is the argument that was passed in. The sequence
// number is 7, the value passed in.
TEST_F(TFusionFixture, TheNavigationBlockCarriesEachCurrentValueWithItsBitAndSource) {
    fusion.Take(primary, Sentence("$GPRMC,061512.00,A,5730.000,N,00945.000,E,3.2,60.0,131226,2.0,W"), 10.0);
    fusion.Take(secondary, Sentence("$GPGGA,061512.00,5730.000,N,00945.000,E,2,11,0.8,3.0,M,40.0,M,,"), 10.0);
    fusion.Take(secondary, Sentence("$HEHDT,61.5,T"), 10.0);
    fusion.Take(primary, Sentence("$SDDPT,40.0,0.8"), 10.0);
    const TNavigationFix fix = fusion.Current(10.5);
    const velmara::TNavigationRecord r = MakeNavigationRecord(fusion, fix, TPosition{57.5001, 9.75}, 7);

    EXPECT_EQ(+r.Sequence, 7u);
    EXPECT_EQ(+r.LayoutVersion, velmara::NavigationLayoutVersion);
    EXPECT_EQ(+r.Valid, velmara::NavTimeValid | velmara::NavHeadingValid | velmara::NavSpeedValid |
                           velmara::NavCourseValid | velmara::NavDepthValid | velmara::NavVariationValid |
                           velmara::NavSoundingPositionValid)
        << "no water temperature was heard";
    EXPECT_DOUBLE_EQ(+r.UtcTime, 1797142512.0);  // 2026-12-13 06:15:12 UTC
    EXPECT_DOUBLE_EQ(+r.HeadingTrue, 61.5);
    EXPECT_EQ(+r.HeadingSource, static_cast<uint8_t>(velmara::THeadingSource::Gyro));
    EXPECT_DOUBLE_EQ(+r.SounderDepth, 40.8);
    EXPECT_DOUBLE_EQ(+r.Variation, -2.0);
    EXPECT_DOUBLE_EQ(+r.SoundingLatitude, 57.5001);
    EXPECT_EQ(+r.FixQuality, 1) << "the position of the preferred RMC, not the second GPS's DGPS";
    EXPECT_STREQ(r.GpsSource, "nmea:/dev/ttyUSB0");
    EXPECT_STREQ(r.SounderSource, "nmea:/dev/ttyUSB0");

    // At 20.0 every value is older than 3 s except the variation. No sounding position is given,
    // so its bit stays clear, and GpsSource is left empty.
    const velmara::TNavigationRecord stale = MakeNavigationRecord(fusion, fusion.Current(20.0), std::nullopt, 8);
    EXPECT_EQ(stale.Valid, velmara::NavVariationValid) << "only the variation outlives the time-out";
    EXPECT_EQ(stale.GpsSource[0], '\0');
}
