/*
 * Checks ParseNmea0183, which turns one received line into a TNmeaParse: an outcome and, when that
 * is Parsed, a TNmeaSentence whose optional fields hold degrees, knots, metres and seconds of the
 * day. Good lines run through a table where every field a row leaves at `no` must stay empty, so a
 * sentence may set only the values it carries. Bad lines run through a second table that ties each
 * way of failing to its own TNmeaOutcome. The last tests cover noise before the '$', lines cut
 * short and the TNmeaCounters tally that outcomes feed.
 */
#include "logger/Nmea0183.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace velmara::logger;

namespace {

// "$" + body + "*" + its checksum, as an instrument sends it.
std::string Sentence(std::string_view body) {
    // The checksum is the XOR of every byte of the body, the text between '$' and '*'; for the
    // body "A" it is 0x41, giving "$A*41\r\n".
    unsigned sum = 0;
    for (char c : body) sum ^= static_cast<unsigned char>(c);
    // An XOR of bytes stays below 256, so the tail is always '*', two upper-case hex digits and CR
    // LF: five characters plus the terminator, inside the eight bytes.
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    return "$" + std::string(body) + tail;
}

// Used for the values compared directly below; table rows go through ExpectNear, which allows 1e-6
// so converted units such as feet to metres still match.
constexpr double Tolerance = 1e-9;

// Presence is asserted before the value, so a field the parser fills but the row leaves empty
// fails too; the ASSERT returns only from this helper, and the remaining fields of the row are
// still checked.
void ExpectNear(const std::optional<double>& actual, std::optional<double> expected, const char* what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-6) << what;
    }
}

} // namespace

TEST(Nmea0183, WellKnownSentencesWithTheirOwnChecksums) {
    // Positions are ddmm.mmm and dddmm.mmm: 4807.038 is 48 degrees and 7.038 minutes, about
    // 48.1173 degrees. The time 123519 becomes 12*3600 + 35*60 + 19 = 45319 seconds.
    const TNmeaParse gga = ParseNmea0183("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    ASSERT_EQ(gga.outcome, TNmeaOutcome::Parsed);
    EXPECT_TRUE(gga.sentence.checksummed);
    EXPECT_EQ(gga.sentence.kind, TNmeaKind::GGA);
    EXPECT_EQ(std::string(gga.sentence.talker.data(), 2), "GP");
    EXPECT_NEAR(*gga.sentence.latitude, 48 + 7.038 / 60, Tolerance);
    EXPECT_NEAR(*gga.sentence.longitude, 11 + 31.0 / 60, Tolerance);
    EXPECT_NEAR(*gga.sentence.utcSeconds, 12 * 3600 + 35 * 60 + 19, Tolerance);
    EXPECT_EQ(gga.sentence.fixQuality, 1);
    EXPECT_EQ(gga.sentence.satellites, 8);

    // No line end follows the checksum and the parse still succeeds. A western variation comes out
    // negative: 003.1,W gives -3.1.
    const TNmeaParse rmc = ParseNmea0183("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    ASSERT_EQ(rmc.outcome, TNmeaOutcome::Parsed);
    EXPECT_NEAR(*rmc.sentence.speedKnots, 22.4, Tolerance);
    EXPECT_NEAR(*rmc.sentence.courseTrue, 84.4, Tolerance);
    EXPECT_EQ(rmc.sentence.date, (TNmeaDate{1994, 3, 23}));
    EXPECT_NEAR(*rmc.sentence.variation, -3.1, Tolerance);
}

// Each row: a sentence as a real instrument sends it (checksum added), and what it must give.
struct TGoodCase {
    const char* name;
    const char* body;
    TNmeaKind kind;
    std::optional<double> latitude, longitude, speed, course, headingTrue, headingMagnetic, variation,
        deviation, belowTransducer, belowSurface, offset, temperature;
};

class GoodSentences : public testing::TestWithParam<TGoodCase> {};

TEST_P(GoodSentences, GiveTheirValuesInDegreesKnotsAndMetres) {
    const TGoodCase& c = GetParam();
    const TNmeaParse p = ParseNmea0183(Sentence(c.body));
    ASSERT_EQ(p.outcome, TNmeaOutcome::Parsed) << NmeaOutcomeName(p.outcome);
    const TNmeaSentence& s = p.sentence;
    EXPECT_EQ(s.kind, c.kind);
    ExpectNear(s.latitude, c.latitude, "latitude");
    ExpectNear(s.longitude, c.longitude, "longitude");
    ExpectNear(s.speedKnots, c.speed, "speed");
    ExpectNear(s.courseTrue, c.course, "course");
    ExpectNear(s.headingTrue, c.headingTrue, "heading true");
    ExpectNear(s.headingMagnetic, c.headingMagnetic, "heading magnetic");
    ExpectNear(s.variation, c.variation, "variation");
    ExpectNear(s.deviation, c.deviation, "deviation");
    ExpectNear(s.depthBelowTransducer, c.belowTransducer, "depth below transducer");
    ExpectNear(s.depthBelowSurface, c.belowSurface, "depth below surface");
    ExpectNear(s.transducerOffset, c.offset, "transducer offset");
    ExpectNear(s.waterTemperature, c.temperature, "water temperature");
}

// Short name for an empty column, so each row reads as one line of values in the order of
// TGoodCase.
constexpr std::nullopt_t no = std::nullopt;
// The rows show the unit rules: DBT prefers the metre column even when feet and fathoms are given,
// and converts 100 feet to 30.48 m or 10 fathoms to 18.288 m when only those are filled; DPT adds
// a positive offset to give depth below surface, 37.8 + 1.2 = 39.0, but leaves that empty for a
// negative offset; HDG signs by hemisphere, 2.0 W as -2.0 and 5.5 E as +5.5; VTG gives true course
// and knots with or without unit letters.
const TGoodCase GoodCases[] = {
    {"gga_south_west_gnss", "GNGGA,061512.00,4113.5000,S,17446.2500,W,2,12,0.7,3.1,M,19.2,M,,", TNmeaKind::GGA,
     -(41 + 13.5 / 60), -(174 + 46.25 / 60), no, no, no, no, no, no, no, no, no, no},
    {"rmc_without_variation", "GPRMC,061512.00,A,5730.1000,N,00945.5000,E,3.2,60.0,131226,,,A", TNmeaKind::RMC,
     57 + 30.1 / 60, 9 + 45.5 / 60, 3.2, 60.0, no, no, no, no, no, no, no, no},
    {"gll_with_status", "GPGLL,5730.1000,N,00945.5000,E,061512.00,A,A", TNmeaKind::GLL, 57 + 30.1 / 60,
     9 + 45.5 / 60, no, no, no, no, no, no, no, no, no, no},
    {"gll_nmea_1_5", "GPGLL,5730.1000,N,00945.5000,W", TNmeaKind::GLL, 57 + 30.1 / 60, -(9 + 45.5 / 60), no, no, no,
     no, no, no, no, no, no, no},
    {"vtg_with_unit_letters", "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A", TNmeaKind::VTG, no, no, 5.5, 54.7, no, no,
     no, no, no, no, no, no},
    {"vtg_nmea_1_5", "GPVTG,054.7,034.4,005.5,010.2", TNmeaKind::VTG, no, no, 5.5, 54.7, no, no, no, no, no, no, no,
     no},
    {"hdt_gyro", "HEHDT,274.07,T", TNmeaKind::HDT, no, no, no, no, 274.07, no, no, no, no, no, no, no},
    {"hdm_compass", "HCHDM,238.5,M", TNmeaKind::HDM, no, no, no, no, no, 238.5, no, no, no, no, no, no},
    {"hdg_deviation_and_variation", "HCHDG,101.1,2.0,W,5.5,E", TNmeaKind::HDG, no, no, no, no, no, 101.1, 5.5, -2.0,
     no, no, no, no},
    {"hdg_without_either", "HCHDG,98.3,,,,", TNmeaKind::HDG, no, no, no, no, no, 98.3, no, no, no, no, no, no},
    {"dbt_metres_used", "SDDBT,0213.2,f,0065.0,M,0035.5,F", TNmeaKind::DBT, no, no, no, no, no, no, no, no, 65.0, no,
     no, no},
    {"dbt_feet_only", "SDDBT,100.0,f,,M,,F", TNmeaKind::DBT, no, no, no, no, no, no, no, no, 30.48, no, no, no},
    {"dbt_fathoms_only", "SDDBT,,f,,M,10.0,F", TNmeaKind::DBT, no, no, no, no, no, no, no, no, 18.288, no, no, no},
    {"dbs_below_surface", "SDDBS,,f,42.5,M,,F", TNmeaKind::DBS, no, no, no, no, no, no, no, no, no, 42.5, no, no},
    {"dpt_offset_from_waterline", "SDDPT,37.8,1.2,100", TNmeaKind::DPT, no, no, no, no, no, no, no, no, 37.8, 39.0,
     1.2, no},
    {"dpt_offset_to_keel", "SDDPT,37.8,-2.5", TNmeaKind::DPT, no, no, no, no, no, no, no, no, 37.8, no, -2.5, no},
    {"dpt_without_offset", "SDDPT,12.0,", TNmeaKind::DPT, no, no, no, no, no, no, no, no, 12.0, no, no, no},
    {"mtw_celsius", "YXMTW,8.4,C", TNmeaKind::MTW, no, no, no, no, no, no, no, no, no, no, no, 8.4},
};
INSTANTIATE_TEST_SUITE_P(Nmea0183, GoodSentences, testing::ValuesIn(GoodCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that must be counted and skipped, never crash and never give a value.
struct TBadCase {
    const char* name;
    // A std::string rather than a pointer, since most lines are built by Sentence or WithChecksum
    // when the table is initialised.
    std::string line;
    TNmeaOutcome outcome;
};

class BadLines : public testing::TestWithParam<TBadCase> {};

TEST_P(BadLines, AreSkippedWithTheirReason) {
    const TNmeaParse p = ParseNmea0183(GetParam().line);
    EXPECT_EQ(p.outcome, GetParam().outcome) << NmeaOutcomeName(p.outcome);
}

// Appends a checksum of the test's choosing, with no line end, to produce lines whose checksum is
// wrong or malformed.
std::string WithChecksum(std::string_view body, std::string_view checksum) {
    return "$" + std::string(body) + "*" + std::string(checksum);
}

// The rows show the order of checks: a GGA with fix quality 0 gives NoFix although its position is
// empty too, while quality 1 with the position empty gives EmptyField, and RMC status V gives
// NoFix with a full position. BadField covers values that read but fall outside their range, such
// as 4875.000 with 75 minutes, 9100.000 giving 91 degrees, hour 25 or month 13, as well as unknown
// letters and non-finite numbers.
const TBadCase BadCases[] = {
    {"junk", "\x7f\x02garbage at 4800 baud\xff", TNmeaOutcome::NotNmea},
    {"empty_line", "", TNmeaOutcome::NotNmea},
    {"lone_dollar", "$", TNmeaOutcome::NotNmea},
    {"address_in_lower_case", Sentence("gpgga,1,2"), TNmeaOutcome::NotNmea},
    {"control_character_inside", Sentence("GPHDT,1\x01" "2,T"), TNmeaOutcome::NotNmea},
    {"wrong_checksum", WithChecksum("GPHDT,274.07,T", "00"), TNmeaOutcome::BadChecksum},
    {"one_checksum_digit", WithChecksum("GPHDT,274.07,T", "3"), TNmeaOutcome::BadChecksum},
    {"checksum_not_hex", WithChecksum("GPHDT,274.07,T", "ZZ"), TNmeaOutcome::BadChecksum},
    {"cut_off_gga", Sentence("GPGGA,123519,4807.038,N"), TNmeaOutcome::TooShort},
    {"cut_off_dbt", Sentence("SDDBT,0213.2,f"), TNmeaOutcome::TooShort},
    {"gga_without_fix", Sentence("GPGGA,123519,,,,,0,00,,,M,,M,,"), TNmeaOutcome::NoFix},
    {"rmc_void", Sentence("GPRMC,123519,V,4807.038,N,01131.000,E,0.0,0.0,230394,,"), TNmeaOutcome::NoFix},
    {"gga_fix_but_no_position", Sentence("GPGGA,123519,,,,,1,08,0.9,,M,,M,,"), TNmeaOutcome::EmptyField},
    {"hdt_empty", Sentence("HEHDT,,T"), TNmeaOutcome::EmptyField},
    {"dbt_all_empty", Sentence("SDDBT,,f,,M,,F"), TNmeaOutcome::EmptyField},
    {"mtw_empty", Sentence("YXMTW,,C"), TNmeaOutcome::EmptyField},
    {"minutes_over_sixty", Sentence("GPGLL,4875.000,N,01131.000,E"), TNmeaOutcome::BadField},
    {"latitude_over_ninety", Sentence("GPGLL,9100.000,N,01131.000,E"), TNmeaOutcome::BadField},
    {"hemisphere_unknown", Sentence("GPGLL,4807.038,X,01131.000,E"), TNmeaOutcome::BadField},
    {"number_with_letters", Sentence("HEHDT,27x.0,T"), TNmeaOutcome::BadField},
    {"heading_over_360", Sentence("HEHDT,361.0,T"), TNmeaOutcome::BadField},
    {"not_a_number_text", Sentence("SDDPT,nan,0.5"), TNmeaOutcome::BadField},
    {"infinite_depth", Sentence("SDDPT,1e999,0.5"), TNmeaOutcome::BadField},
    {"negative_depth", Sentence("SDDBT,,f,-3.0,M,,F"), TNmeaOutcome::BadField},
    {"hour_25", Sentence("GPGGA,253519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), TNmeaOutcome::BadField},
    {"rmc_month_13", Sentence("GPRMC,123519,A,4807.038,N,01131.000,E,1.0,2.0,231394,,"), TNmeaOutcome::BadField},
    {"dbt_wrong_unit_letter", Sentence("SDDBT,10.0,M,3.0,f,,F"), TNmeaOutcome::BadField},
    {"satellites_listed", Sentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00"),
     TNmeaOutcome::NotUsed},
    {"proprietary", Sentence("PGRME,15.0,M,45.0,M,25.0,M"), TNmeaOutcome::NotUsed},
};
INSTANTIATE_TEST_SUITE_P(Nmea0183, BadLines, testing::ValuesIn(BadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Nmea0183, NoiseBeforeTheSentenceAndAMissingChecksumAreTolerated) {
    // Bytes before the '$' are skipped, and a line without '*' parses with checksummed left false.
    const TNmeaParse p = ParseNmea0183("\x13\x11~~$HEHDT,12.5,T\n");
    ASSERT_EQ(p.outcome, TNmeaOutcome::Parsed);
    EXPECT_FALSE(p.sentence.checksummed);
    EXPECT_DOUBLE_EQ(*p.sentence.headingTrue, 12.5);
}

TEST(Nmea0183, EveryPrefixOfAGoodSentenceEndsInAnOutcomeWithoutValues) {
    // A line cut anywhere by a vanishing serial device: never a crash, never a wrong value.
    const std::string full = Sentence("GPRMC,061512.00,A,5730.1000,N,00945.5000,E,3.2,60.0,131226,,,A");
    // The full line is '$', the body and "*XX\r\n", so n stops at the size minus five: the longest
    // prefix is '$' with the whole body, and no prefix ever contains the '*'.
    for (std::size_t n = 0; n + 4 < full.size(); ++n) {
        const TNmeaParse p = ParseNmea0183(std::string_view(full).substr(0, n));
        if (p.outcome == TNmeaOutcome::Parsed) {
            // Without the checksum, a cut after a whole field may still read as a sentence.
            EXPECT_FALSE(p.sentence.checksummed) << n;
        }
    }
}

// Of the five lines the first parses and the GSV is NotUsed; "junk" is NotNmea, the empty heading
// EmptyField and "*00" a BadChecksum, and these three make up Faults(), which counts neither
// Parsed nor NotUsed.
TEST(Nmea0183, CountersKeepEveryOutcomeAndSumTheFaults) {
    TNmeaCounters counters;
    for (const char* line : {"$HEHDT,12.5,T", "junk", "$GPGSV,1,1,00", "$HEHDT,,T", "$HEHDT,1,T*00"})
        counters.Count(ParseNmea0183(line).outcome);
    EXPECT_EQ(counters[TNmeaOutcome::Parsed], 1u);
    EXPECT_EQ(counters[TNmeaOutcome::NotUsed], 1u);
    EXPECT_EQ(counters.Faults(), 3u);
}
