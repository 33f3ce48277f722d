/*
 * Checks TakeSounding, which turns a depth sentence from one source into a TSounding once the
 * TNavigationFusion holds a position and heading, moving the position from the antenna to the
 * transducer and adding the transducer's depth below the waterline. Only depths from the preferred
 * sounder are taken.
 */
#include "logger/Sounding.h"

#include <gtest/gtest.h>

#include "tests/logger/ParsedSentence.h"

using namespace velmara::logger;

using velmara::logger::test::Sentence;

TEST(SoundingTest, TheDepthIsPlacedAtTheTransducerAlongTheHeading) {
    // The transducer 20 m aft of the antenna and 0.5 m down; the boat heading due north.
    TNavigationFusion fusion(TFusionSettings{3.0, 0.5, -20.0, 0.0});
    const int gps = fusion.AddSource("gps", 0);
    const int sounder = fusion.AddSource("sounder", 1);
    const int spare = fusion.AddSource("spare sounder", 2);
    const TNmeaSentence depth = Sentence("$SDDBT,,f,41.5,M,,F");
    EXPECT_FALSE(TakeSounding(fusion, sounder, depth, 0.0, 1e9, {})) << "no position yet";

    fusion.Take(gps, Sentence("$GPGLL,5730.000,N,00945.000,E"), 0.0);
    fusion.Take(gps, Sentence("$HEHDT,000.0,T"), 0.0);
    fusion.Take(sounder, depth, 0.1);
    // 41.5 m below the transducer plus 0.5 m gives 42.0; 20 m aft with the heading north moves the
    // latitude 20/1852 minutes, about 0.00018 degrees, south and leaves the longitude unchanged.
    const std::optional<TSounding> sounding = TakeSounding(fusion, sounder, depth, 0.1, 1.7e9, 1.25);
    ASSERT_TRUE(sounding);
    EXPECT_DOUBLE_EQ(sounding->depth, 42.0);
    EXPECT_NEAR((sounding->latitude - 57.5) * 60 * 1852, -20.0, 0.1) << "20 m south of the antenna";
    EXPECT_DOUBLE_EQ(sounding->longitude, 9.75);
    EXPECT_EQ(sounding->time, 1.7e9) << "the clock of the computer when the GPS gives no date";
    EXPECT_EQ(sounding->tide, 1.25);
    EXPECT_EQ(sounding->source, sounder);

    fusion.Take(spare, Sentence("$SDDBT,,f,80.0,M,,F"), 0.2);
    EXPECT_FALSE(TakeSounding(fusion, spare, Sentence("$SDDBT,,f,80.0,M,,F"), 0.2, 1.7e9, {}))
        << "only the preferred sounder's depths are kept";
    EXPECT_FALSE(TakeSounding(fusion, gps, Sentence("$HEHDT,010.0,T"), 0.2, 1.7e9, {})) << "not a depth";
}
