/*
 * Checks how source specs and the logger's settings text are read. ParseSourceSpec turns one
 * "kind:..." string into either an address or an error message. ReadLoggerConfig reads a [Logger]
 * section and [Source NAME] sections into a TLoggerConfig, collecting each mistake as a
 * line-numbered error instead of stopping. UseCommandLineSources then lets --source strings
 * replace the file's sources. The spec tests compare whole TSourceSpec values, built from a flat
 * table row, so that every field is checked at once.
 */
#include "logger/LoggerConfig.h"
#include "logger/SourceSpec.h"

#include <gtest/gtest.h>

using namespace velmara::logger;

namespace {

// deviceOrHost and baudOrPort fill device and baud for a Serial row, and host and port for every
// other kind.
struct TSourceCase {
    const char* name;
    const char* text;
    TSourceKind kind;
    const char* deviceOrHost;
    int baudOrPort;
};

// Builds the spec a row should parse to, leaving the unused pair at TSourceSpec's defaults so
// operator== also checks that they stay untouched. For example, "udp:10110" expects host "" and
// port 10110.
TSourceSpec Address(const TSourceCase& c) {
    TSourceSpec address;
    address.kind = c.kind;
    address.text = c.text;
    (c.kind == TSourceKind::Serial ? address.device : address.host) = c.deviceOrHost;
    (c.kind == TSourceKind::Serial ? address.baud : address.port) = c.baudOrPort;
    return address;
}

} // namespace

// The table shows the defaults: serial at 4800 when no speed is given, gpsd on 2947 and signalk on
// 3000 when no port is given. A udp spec takes only a port.
TEST(SourceSpecTest, ReadsEveryKindWithItsDefaults) {
    const TSourceCase cases[] = {
        {"serial at the NMEA speed", "nmea:/dev/ttyUSB0", TSourceKind::Serial, "/dev/ttyUSB0", 4800},
        {"serial at AIS speed", "nmea:/dev/ttyS1:38400", TSourceKind::Serial, "/dev/ttyS1", 38400},
        {"multiplexer", "tcp:192.168.1.20:10110", TSourceKind::Tcp, "192.168.1.20", 10110},
        {"broadcast", "udp:10110", TSourceKind::Udp, "", 10110},
        {"gpsd on its port", "gpsd:localhost", TSourceKind::Gpsd, "localhost", 2947},
        {"gpsd elsewhere", "gpsd:chartpc:3000", TSourceKind::Gpsd, "chartpc", 3000},
        {"signal k", "signalk:boat.local", TSourceKind::SignalK, "boat.local", 3000},
    };
    for (const TSourceCase& c : cases) {
        const TSourceParse parse = ParseSourceSpec(c.text);
        // ASSERT rather than EXPECT, so that an empty address is never dereferenced on the next
        // line.
        ASSERT_TRUE(parse.address) << c.name << ": " << parse.error;
        EXPECT_EQ(*parse.address, Address(c)) << c.name;
    }
}

// Only a phrase of each error is matched, so the wording around it may change. 4801 is not one of
// the accepted speeds, 70000 is past a port's range, and udp:0 is refused like a missing port.
TEST(SourceSpecTest, RefusesMistakesWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"serial:/dev/ttyUSB0", "unknown kind"},      {"nmea:", "device is missing"},
        {"nmea:/dev/ttyUSB0:4801", "speed"},          {"nmea:/dev/ttyUSB0:fast", "speed"},
        {"tcp:host", "port is missing"},               {"tcp:host:70000", "port"},
        {"udp:", "udp:PORT"},                          {"udp:0", "udp:PORT"},
        {"gpsd:", "host name is missing"},             {"tcp:a:1:2", "too many"},
        {"", "unknown kind"},
    };
    for (const auto& [text, why] : cases) {
        const TSourceParse parse = ParseSourceSpec(text);
        EXPECT_FALSE(parse.address) << text;
        EXPECT_NE(parse.error.find(why), std::string::npos) << text << " gave: " << parse.error;
    }
}

// Spaces around '=', a CRLF ending and lines starting with ';' or '#' are all accepted. Sources
// are sorted by Priority: Main GPS (0), then Backup GPS (2). The Sounder gives no Priority, so it
// is sorted after them and is given 3.
TEST(LoggerConfigTest, ReadsTheSettingsAndOrdersTheSourcesByPriority) {
    const TLoggerConfig config = ReadLoggerConfig(
        "; the wheelhouse\n"
        "[Logger]\n"
        "Timeout = 5\n"
        "MaxDepth=1200\n"
        "TransducerDepth=0.8\r\n"
        "TransducerForward=-12.5\n"
        "TransducerStarboard=1.5\n"
        "Store=false\n"
        "Database=/data/Bathymetry.FDB\n"
        "[Source Backup GPS]\n"
        "Source=gpsd:localhost\n"
        "Priority=2\n"
        "[Source Sounder]\n"
        "Source=nmea:/dev/ttyUSB1:4800\n"
        "[Source Main GPS]\n"
        "# preferred\n"
        "Source=tcp:10.0.0.5:10110\n"
        "Priority=0\n");
    // front() is only streamed when the expectation fails, which is when errors is not empty.
    EXPECT_TRUE(config.errors.empty()) << config.errors.front();
    EXPECT_EQ(config.fusion.timeoutSeconds, 5.0);
    EXPECT_EQ(config.maxDepth, 1200.0);
    EXPECT_EQ(config.fusion.transducerDepth, 0.8);
    EXPECT_EQ(config.fusion.transducerForward, -12.5);
    EXPECT_EQ(config.fusion.transducerStarboard, 1.5);
    EXPECT_FALSE(config.storeSoundings);
    EXPECT_EQ(config.database, "/data/Bathymetry.FDB");
    ASSERT_EQ(config.sources.size(), 3u);
    EXPECT_EQ(config.sources[0].text, "tcp:10.0.0.5:10110");
    EXPECT_EQ(config.sources[1].text, "gpsd:localhost");
    EXPECT_EQ(config.sources[2].text, "nmea:/dev/ttyUSB1:4800") << "without a priority: after those with one";
    EXPECT_EQ(config.sources[2].priority, 3);
}

// Errors met while reading come first, in line order. Checks on each source section follow,
// reported at that section's header line. Source A is dropped for its speed and Source C for
// lacking Source=. B is kept despite both bad Priority lines.
TEST(LoggerConfigTest, AMistakeIsReportedWithItsLineAndTheRestStillCounts) {
    const TLoggerConfig config = ReadLoggerConfig(
        "[Logger]\n"
        "Timeout=soon\n"
        "Colour=red\n"
        "[Source A]\n"
        "Source=nmea:/dev/ttyUSB0:1200\n"
        "[Source B]\n"
        "Source=udp:10110\n"
        "Priority=first\n"
        "Priority=1e27\n"
        "[Source C]\n"
        "[Screen]\n"
        "stray line\n");
    ASSERT_EQ(config.sources.size(), 1u);
    EXPECT_EQ(config.sources[0].text, "udp:10110");
    // The refused Timeout leaves the default value in place.
    EXPECT_EQ(config.fusion.timeoutSeconds, TFusionSettings{}.timeoutSeconds);
    const std::vector<std::string> expected = {
        "line 2: Timeout needs a number above 0",
        "line 3: \"Colour\" is not a setting of [Logger]",
        "line 8: Priority is a whole number from 0 to 1000",
        "line 9: Priority is a whole number from 0 to 1000",
        "line 11: unknown section [Screen]",
        "line 12: \"stray line\" is not KEY=VALUE",
        "line 4: \"nmea:/dev/ttyUSB0:1200\": the speed is not one of 4800, 9600, 19200, 38400, 57600, 115200",
        "line 10: section [Source C] has no Source=",
    };
    EXPECT_EQ(config.errors, expected);
}

// An empty list returns no errors and keeps the file's sources. A non-empty list replaces them,
// and "bogus" costs one error without stopping the rest.
TEST(LoggerConfigTest, CommandLineSourcesReplaceTheFilesInTheirOrder) {
    TLoggerConfig config = ReadLoggerConfig("[Source A]\nSource=udp:10110\n");
    EXPECT_TRUE(UseCommandLineSources(config, {}).empty());
    EXPECT_EQ(config.sources.size(), 1u) << "no --source keeps the file's";

    const std::vector<std::string> errors =
        UseCommandLineSources(config, {"nmea:/dev/ttyUSB0:4800", "bogus", "gpsd:localhost"});
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(config.sources.size(), 2u);
    EXPECT_EQ(config.sources[0].kind, TSourceKind::Serial);
    EXPECT_EQ(config.sources[1].kind, TSourceKind::Gpsd);
    // gpsd is the third string given but the second one kept, and its priority follows that
    // position.
    EXPECT_EQ(config.sources[1].priority, 1);
}
