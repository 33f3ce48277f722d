#pragma once
// NMEA 0183 sentences as the wheelhouse instruments send them: GPS (GGA, RMC, GLL, VTG, ZDA),
// gyro and compass (HDT, HDG, HDM), echo sounder (DBT, DPT, DBS) and water temperature (MTW).
//
// The parser reads one line at a time without allocating and never throws: whatever the line
// holds (noise on a serial line, a cut-off sentence, a wrong checksum, an unknown sentence) ends
// in an outcome that says why it was not used, so that a source can count its faults.
// Thread-safe: it keeps no state.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmara::logger {

enum class TNmeaKind : std::uint8_t { GGA, RMC, GLL, VTG, ZDA, HDT, HDG, HDM, DBT, DPT, DBS, MTW };

// Why a line was used or not. Only `Parsed` carries values worth using.
enum class TNmeaOutcome : std::uint8_t {
    Parsed,       // a sentence of ours with its values
    NotNmea,      // no "$" sentence in the line, or an address that is not one
    BadChecksum,  // the checksum does not match, or is not two hexadecimal digits
    TooShort,     // fewer fields than the sentence has
    EmptyField,   // the field the sentence is for is empty (no depth, no heading)
    BadField,     // a field that does not read as what it holds
    NoFix,        // a position the receiver itself marks as invalid
    NotUsed,      // a valid sentence of a kind the logger does not use (GSV, proprietary ...)
};
inline constexpr std::size_t NmeaOutcomeCount = 8;

struct TNmeaDate {
    int year = 0, month = 0, day = 0;
    friend bool operator==(const TNmeaDate&, const TNmeaDate&) = default;
};

// The values of one sentence; which are set depends on its kind. Angles in degrees (latitude and
// longitude north and east positive, variation and deviation east positive), speeds in knots,
// depths and offsets in metres, temperature in degrees Celsius, time in seconds of the UTC day.
struct TNmeaSentence {
    TNmeaKind kind = TNmeaKind::GGA;
    std::array<char, 2> talker{};
    bool checksummed = false;  // false: the sender gave no checksum to check

    std::optional<double> utcSeconds;
    std::optional<TNmeaDate> date;
    std::optional<double> latitude, longitude;
    int fixQuality = 0;  // GGA: 1 GPS, 2 DGPS, 4/5 RTK ...; others: 1 when valid
    std::optional<int> satellites;
    std::optional<double> hdop;

    std::optional<double> speedKnots, courseTrue;
    std::optional<double> headingTrue, headingMagnetic, deviation, variation;

    std::optional<double> depthBelowTransducer, depthBelowSurface, transducerOffset;
    std::optional<double> waterTemperature;
};

struct TNmeaParse {
    TNmeaOutcome outcome = TNmeaOutcome::NotNmea;
    TNmeaSentence sentence;
};

// Parses one line (with or without its CR LF; anything before the "$" is line noise and skipped).
TNmeaParse ParseNmea0183(std::string_view line);

// The name of an outcome, for logs and the logger's status line.
std::string_view NmeaOutcomeName(TNmeaOutcome outcome);

// How many lines of a source ended in each outcome.
class TNmeaCounters {
public:
    void Count(TNmeaOutcome outcome) { ++counts_[static_cast<std::size_t>(outcome)]; }
    std::uint64_t operator[](TNmeaOutcome outcome) const { return counts_[static_cast<std::size_t>(outcome)]; }
    std::uint64_t Faults() const;  // every line neither parsed nor merely unused

private:
    std::array<std::uint64_t, NmeaOutcomeCount> counts_{};
};

} // namespace velmara::logger
