/*
 * Parses one NMEA 0183 line into a TNmeaSentence and an outcome. ParseNmea0183 finds the '$',
 * checks the optional checksum and the characters, splits the body at commas into TFields and
 * matches the address's formatter. A per-kind Read function then pulls fields through a TReader,
 * whose helpers convert and range-check each field and keep the first fault in `outcome`. Values
 * read before a fault stay in the sentence; the outcome tells the caller it failed.
 * NmeaOutcomeName and TNmeaCounters::Faults report on outcomes.
 */
#include "logger/Nmea0183.h"

#include <charconv>
#include <cmath>

namespace velmara::logger {
namespace {

constexpr double MetresPerFoot = 0.3048;
constexpr double MetresPerFathom = 1.8288;
constexpr std::size_t MaxFields = 32;

// The comma-separated fields of a sentence body; field 0 is the address ("GPGGA").
struct TFields {
    std::array<std::string_view, MaxFields> at{};
    std::size_t count = 0;

    // A field past the end reads as empty, so optional trailing fields need no length check.
    std::string_view operator[](std::size_t i) const { return i < count ? at[i] : std::string_view{}; }
};

// Example: "GPHDT,123.4,T" gives three fields. With no comma left, substr takes the rest of the
// body; past 32 fields the remainder is ignored.
TFields Split(std::string_view body) {
    TFields fields;
    std::size_t start = 0;
    while (fields.count < MaxFields) {
        const std::size_t comma = body.find(',', start);
        fields.at[fields.count++] = body.substr(start, comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A field that must be a number: empty gives nullopt through `present`, junk gives `bad`.
struct TNumber {
    bool present = false;
    bool bad = false;
    double value = 0;
};

// from_chars takes no leading '+', so it is skipped; a lone "+", trailing junk such as "1.2x", or
// "inf" and "nan" mark the field bad.
TNumber Number(std::string_view text) {
    TNumber n;
    if (text.empty()) return n;
    n.present = true;
    const char* first = text.data();
    if (*first == '+') ++first;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, n.value);
    n.bad = error != std::errc{} || end != last || !std::isfinite(n.value);
    return n;
}

// Reads the sentence's fields into a TNmeaSentence; the first fault ends it.
class TReader {
public:
    TReader(const TFields& fields, TNmeaSentence& out) : fields_(fields), out_(out) {}

    TNmeaOutcome outcome = TNmeaOutcome::Parsed;
    bool failed() const { return outcome != TNmeaOutcome::Parsed; }
    // Only the first fault is kept: later helpers still run but cannot change the outcome.
    void Fail(TNmeaOutcome why) {
        if (!failed()) outcome = why;
    }

    bool Needs(std::size_t fieldCount) {
        // The count includes field 0, the address, so Needs(9) asks for fields 1 ... 9.
        if (fields_.count < fieldCount + 1) Fail(TNmeaOutcome::TooShort);
        return !failed();
    }

    std::optional<double> Value(std::size_t i) {
        const TNumber n = Number(fields_[i]);
        if (n.bad) Fail(TNmeaOutcome::BadField);
        // An empty field is no fault here; it just gives no value.
        if (!n.present || n.bad) return std::nullopt;
        return n.value;
    }

    // A value the sentence is for: empty is a fault of its own.
    std::optional<double> Essential(std::size_t i) {
        if (fields_[i].empty()) Fail(TNmeaOutcome::EmptyField);
        return Value(i);
    }

    // "hhmmss.ss" as seconds of the day.
    void Time(std::size_t i) {
        const std::string_view text = fields_[i];
        if (text.empty()) return;
        const TNumber n = Number(text);
        // Example: "123519.50" gives 12 h, 35 min and 19.5 s, i.e. 45319.5; seconds below 61 allow
        // a leap second. An empty time is no fault.
        if (n.bad || text.size() < 6 || n.value < 0) return Fail(TNmeaOutcome::BadField);
        const double hours = std::floor(n.value / 10000);
        const double minutes = std::floor(n.value / 100) - hours * 100;
        const double seconds = n.value - hours * 10000 - minutes * 100;
        if (hours >= 24 || minutes >= 60 || seconds >= 61) return Fail(TNmeaOutcome::BadField);
        out_.utcSeconds = hours * 3600 + minutes * 60 + seconds;
    }

    // "ddmm.mmmm" (latitude) or "dddmm.mmmm" (longitude) with its hemisphere letter in the next field.
    std::optional<double> Angle(std::size_t i, double limit, char positive, char negative) {
        const std::string_view text = fields_[i];
        const std::string_view hemisphere = fields_[i + 1];
        // Both fields empty is no fault here; one of them empty, a value below zero or a
        // hemisphere of other than one letter is a BadField.
        if (text.empty() && hemisphere.empty()) return std::nullopt;
        const TNumber n = Number(text);
        if (!n.present || n.bad || n.value < 0 || hemisphere.size() != 1) {
            Fail(n.present || !hemisphere.empty() ? TNmeaOutcome::BadField : TNmeaOutcome::EmptyField);
            return std::nullopt;
        }
        // Example: "4807.038" with "N" gives 48 + 7.038/60 = 48.1173, with "S" -48.1173; lowercase
        // letters are rejected.
        const double degrees = std::floor(n.value / 100);
        const double minutes = n.value - degrees * 100;
        const double angle = degrees + minutes / 60;
        if (minutes >= 60 || angle > limit) {
            Fail(TNmeaOutcome::BadField);
            return std::nullopt;
        }
        if (hemisphere[0] == positive) return angle;
        if (hemisphere[0] == negative) return -angle;
        Fail(TNmeaOutcome::BadField);
        return std::nullopt;
    }

    // A position whose fields must be there: empty ones mean the receiver has none.
    void Position(std::size_t latitudeField) {
        out_.latitude = Angle(latitudeField, 90, 'N', 'S');
        out_.longitude = Angle(latitudeField + 2, 180, 'E', 'W');
        // Longitude is read even after a latitude fault; the missing-position EmptyField applies
        // only when neither had a fault.
        if (!failed() && (!out_.latitude || !out_.longitude)) Fail(TNmeaOutcome::EmptyField);
    }

    // An angle in degrees, 0 ... 360.
    std::optional<double> Heading(std::size_t i, bool essential) {
        const std::optional<double> value = essential ? Essential(i) : Value(i);
        // Both ends, 0 and 360, are accepted.
        if (value && (*value < 0 || *value > 360)) {
            Fail(TNmeaOutcome::BadField);
            return std::nullopt;
        }
        return value;
    }

    // A magnitude with its "E"/"W" letter in the next field, east positive.
    std::optional<double> EastWest(std::size_t i) {
        const std::optional<double> value = Value(i);
        // An empty magnitude gives nothing whatever its letter; a magnitude with a letter other
        // than "E" or "W" is a BadField.
        if (!value) return std::nullopt;
        const std::string_view side = fields_[i + 1];
        if (side == "E") return *value;
        if (side == "W") return -*value;
        Fail(TNmeaOutcome::BadField);
        return std::nullopt;
    }

    // Status "A" valid, "V" void.
    void Status(std::size_t i) {
        const std::string_view status = fields_[i];
        if (status == "A") return;
        // An empty or unknown status is a BadField; "V" marks a receiver without a fix.
        Fail(status == "V" ? TNmeaOutcome::NoFix : TNmeaOutcome::BadField);
    }

    // The unit letter of a value must be the one expected (an empty one is taken as it).
    void Unit(std::size_t i, std::string_view letter) {
        const std::string_view text = fields_[i];
        if (!text.empty() && text != letter) Fail(TNmeaOutcome::BadField);
    }

    // DBT/DBS: feet, "f", metres, "M", fathoms, "F"; the metres are used when given.
    std::optional<double> Depth() {
        const std::optional<double> feet = Value(1), metres = Value(3), fathoms = Value(5);
        Unit(2, "f"), Unit(4, "M"), Unit(6, "F");
        // Metres win over feet, feet over fathoms: feet alone, "10.0,f", gives 3.048 m. Any bad
        // value or unit letter voids the depth even when one was found.
        std::optional<double> depth = metres    ? metres
                                      : feet    ? std::optional(*feet * MetresPerFoot)
                                      : fathoms ? std::optional(*fathoms * MetresPerFathom)
                                                : std::nullopt;
        if (!depth) Fail(TNmeaOutcome::EmptyField);
        if (depth && *depth < 0) Fail(TNmeaOutcome::BadField);
        return failed() ? std::nullopt : depth;
    }

    // RMC's "ddmmyy".
    void Date(std::size_t i) {
        const std::string_view text = fields_[i];
        if (text.empty()) return;
        // Six digits, leading zeros allowed, read as ddmmyy; years 00 to 79 become 2000 to 2079
        // and 80 to 99 become 1980 to 1999. The day is checked only against 1 ... 31, not against
        // its month.
        const std::optional<int> value = text.size() == 6 ? Integer(i, 0, 311299) : std::nullopt;
        if (!value) return Fail(TNmeaOutcome::BadField);
        const int day = *value / 10000, month = *value / 100 % 100, year = *value % 100;
        if (day < 1 || day > 31 || month < 1 || month > 12) return Fail(TNmeaOutcome::BadField);
        out_.date = TNmeaDate{year < 80 ? 2000 + year : 1900 + year, month, day};
    }

    std::optional<int> Integer(std::size_t i, int low, int high) {
        const std::optional<double> value = Value(i);
        if (!value) return std::nullopt;
        // A non-whole value such as 3.5, or one outside low ... high, is a BadField.
        if (*value != std::floor(*value) || *value < low || *value > high) {
            Fail(TNmeaOutcome::BadField);
            return std::nullopt;
        }
        return static_cast<int>(*value);
    }

private:
    const TFields& fields_;
    TNmeaSentence& out_;
};

void ReadGGA(TReader& r, TNmeaSentence& s) {
    if (!r.Needs(9)) return;
    r.Time(1);
    const std::optional<int> quality = r.Integer(6, 0, 9);
    // A bad quality has already failed as BadField inside Integer, which this EmptyField cannot
    // overwrite.
    if (!quality) return r.Fail(TNmeaOutcome::EmptyField);
    s.fixQuality = *quality;
    // Quality 0 stops before the position, so a receiver without a fix reports NoFix, not
    // EmptyField, for its empty position.
    if (s.fixQuality == 0) return r.Fail(TNmeaOutcome::NoFix);
    r.Position(2);
    s.satellites = r.Integer(7, 0, 99);
    s.hdop = r.Value(8);
}

// RMC: time, status, position, speed, course, date, and (not from every receiver) the variation.
void ReadRMC(TReader& r, TNmeaSentence& s, const TFields& f) {
    if (!r.Needs(9)) return;
    r.Time(1);
    // Status comes before Position, so a void sentence with empty position fields reports NoFix.
    r.Status(2);
    r.Position(3);
    s.fixQuality = 1;
    s.speedKnots = r.Value(7);
    if (s.speedKnots && *s.speedKnots < 0) r.Fail(TNmeaOutcome::BadField);
    s.courseTrue = r.Heading(8, false);
    r.Date(9);
    // The variation is read only when its letter field, field 11, is there.
    if (f.count > 11) s.variation = r.EastWest(10);
}

// GLL: position, then (since NMEA 2.0) time and status.
void ReadGLL(TReader& r, TNmeaSentence& s, const TFields& f) {
    if (!r.Needs(4)) return;
    r.Position(1);
    // Time and status are optional: an empty or missing field 5 is no fault, and field 6 is
    // checked only when present.
    r.Time(5);
    if (f.count > 6) r.Status(6);
    s.fixQuality = 1;
}

void ReadVTG(TReader& r, TNmeaSentence& s, const TFields& f) {
    if (!r.Needs(4)) return;
    // Field 2 holds "T" only in the unit-letter layout; in the older one it is the magnetic
    // course.
    if (f[2] == "T") {  // since NMEA 2.0: each value followed by its unit letter
        if (!r.Needs(8)) return;
        s.courseTrue = r.Heading(1, false);
        s.speedKnots = r.Value(5);
        r.Unit(6, "N");
    } else {  // NMEA 1.5: course true, course magnetic, knots, km/h
        s.courseTrue = r.Heading(1, false);
        s.speedKnots = r.Value(3);
    }
    if (s.speedKnots && *s.speedKnots < 0) r.Fail(TNmeaOutcome::BadField);
    // A VTG with neither course nor speed is an EmptyField.
    if (!r.failed() && !s.courseTrue && !s.speedKnots) r.Fail(TNmeaOutcome::EmptyField);
}

// ZDA: time, day, month, year, local zone.
void ReadZDA(TReader& r, TNmeaSentence& s) {
    if (!r.Needs(4)) return;
    r.Time(1);
    const std::optional<int> day = r.Integer(2, 1, 31), month = r.Integer(3, 1, 12),
                             year = r.Integer(4, 1980, 2999);
    // Time, day, month and year must all be present; unlike RMC or GLL, a ZDA without time fails.
    if (!r.failed() && (!day || !month || !year || !s.utcSeconds)) r.Fail(TNmeaOutcome::EmptyField);
    if (!r.failed()) s.date = TNmeaDate{*year, *month, *day};
}

// HDG: magnetic sensor heading, deviation, variation.
void ReadHDG(TReader& r, TNmeaSentence& s) {
    if (!r.Needs(1)) return;
    s.headingMagnetic = r.Heading(1, true);
    // A missing or bad heading ends the sentence before deviation (fields 2, 3) and variation
    // (fields 4, 5) are read.
    if (r.failed()) return;
    s.deviation = r.EastWest(2);
    s.variation = r.EastWest(4);
}

// DPT: depth below the transducer, the transducer's offset (positive: from the waterline,
// negative: to the keel), since NMEA 3.0 the range in use.
void ReadDPT(TReader& r, TNmeaSentence& s) {
    if (!r.Needs(1)) return;
    s.depthBelowTransducer = r.Essential(1);
    if (s.depthBelowTransducer && *s.depthBelowTransducer < 0) r.Fail(TNmeaOutcome::BadField);
    s.transducerOffset = r.Value(2);
    // A surface depth is formed only for an offset from the waterline (zero or positive): 12.3
    // below the transducer with offset 0.8 gives 13.1; a keel offset leaves just the transducer
    // depth.
    if (!r.failed() && s.transducerOffset && *s.transducerOffset >= 0)
        s.depthBelowSurface = *s.depthBelowTransducer + *s.transducerOffset;
}

void ReadMTW(TReader& r, TNmeaSentence& s, const TFields& f) {
    if (!r.Needs(1)) return;
    s.waterTemperature = r.Essential(1);
    // The unit letter is checked only when its field exists.
    if (f.count > 2) r.Unit(2, "C");
}

std::optional<TNmeaKind> KindOf(std::string_view formatter) {
    struct TName {
        std::string_view name;
        TNmeaKind kind;
    };
    static constexpr TName names[] = {
        {"GGA", TNmeaKind::GGA}, {"RMC", TNmeaKind::RMC}, {"GLL", TNmeaKind::GLL}, {"VTG", TNmeaKind::VTG},
        {"ZDA", TNmeaKind::ZDA}, {"HDT", TNmeaKind::HDT}, {"HDG", TNmeaKind::HDG}, {"HDM", TNmeaKind::HDM},
        {"DBT", TNmeaKind::DBT}, {"DPT", TNmeaKind::DPT}, {"DBS", TNmeaKind::DBS}, {"MTW", TNmeaKind::MTW}};
    // The formatter is the address after its two-letter talker.
    for (const TName& n : names)
        if (n.name == formatter) return n.kind;
    return std::nullopt;
}

bool IsAddressCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

} // namespace

TNmeaParse ParseNmea0183(std::string_view line) {
    TNmeaParse result;
    // Anything before the first '$' is skipped; a line with none returns with the outcome
    // TNmeaParse starts with.
    const std::size_t dollar = line.find('$');
    if (dollar == std::string_view::npos) return result;
    line.remove_prefix(dollar + 1);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);

    // The checksum: XOR of every character between "$" and "*", as two hexadecimal digits.
    std::string_view body = line;
    const std::size_t star = line.find('*');
    if (star != std::string_view::npos) {
        body = line.substr(0, star);
        const std::string_view digits = line.substr(star + 1);
        unsigned sum = 0;
        for (char c : body) sum ^= static_cast<unsigned char>(c);
        // Example: body "AB" XORs 0x41 and 0x42 to 0x03, so the line must end "*03"; exactly two
        // digits, either case. A line without '*' goes on unchecked.
        const int high = digits.size() == 2 ? HexDigit(digits[0]) : -1;
        const int low = digits.size() == 2 ? HexDigit(digits[1]) : -1;
        if (high < 0 || low < 0 || sum != static_cast<unsigned>(high * 16 + low)) {
            result.outcome = TNmeaOutcome::BadChecksum;
            return result;
        }
        result.sentence.checksummed = true;
    }
    for (char c : body) {
        // A control character, a byte above '~' or a second '$' ends the parse with the initial
        // outcome.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e || c == '$') return result;
    }

    const TFields fields = Split(body);
    const std::string_view address = fields[0];
    if (address.size() < 3 || address.size() > 6) return result;
    for (char c : address)
        if (!IsAddressCharacter(c)) return result;
    // From here the line counts as NMEA: a well-formed sentence this code does not read reports
    // NotUsed.
    result.outcome = TNmeaOutcome::NotUsed;
    if (address.size() != 5 || address[0] == 'P') return result;  // proprietary or query
    const std::optional<TNmeaKind> kind = KindOf(address.substr(2));
    if (!kind) return result;

    TNmeaSentence& s = result.sentence;
    s.kind = *kind;
    // The talker is the address's first two characters, "GP" in "GPGGA".
    s.talker = {address[0], address[1]};
    TReader r(fields, s);
    switch (*kind) {
    case TNmeaKind::GGA: ReadGGA(r, s); break;
    case TNmeaKind::RMC: ReadRMC(r, s, fields); break;
    case TNmeaKind::GLL: ReadGLL(r, s, fields); break;
    case TNmeaKind::VTG: ReadVTG(r, s, fields); break;
    case TNmeaKind::ZDA: ReadZDA(r, s); break;
    case TNmeaKind::HDT:
        if (r.Needs(1)) s.headingTrue = r.Heading(1, true);
        break;
    case TNmeaKind::HDM:
        if (r.Needs(1)) s.headingMagnetic = r.Heading(1, true);
        break;
    case TNmeaKind::HDG: ReadHDG(r, s); break;
    case TNmeaKind::DBT:
        if (r.Needs(6)) s.depthBelowTransducer = r.Depth();
        break;
    case TNmeaKind::DBS:
        if (r.Needs(6)) s.depthBelowSurface = r.Depth();
        break;
    case TNmeaKind::DPT: ReadDPT(r, s); break;
    case TNmeaKind::MTW: ReadMTW(r, s, fields); break;
    }
    // The reader's first fault, or Parsed.
    result.outcome = r.outcome;
    return result;
}

std::string_view NmeaOutcomeName(TNmeaOutcome outcome) {
    // Indexed by the outcome's numeric value, so this list must keep the order of TNmeaOutcome.
    static constexpr std::string_view names[NmeaOutcomeCount] = {
        "parsed", "not NMEA", "bad checksum", "too short", "empty field", "bad field", "no fix", "not used"};
    return names[static_cast<std::size_t>(outcome)];
}

std::uint64_t TNmeaCounters::Faults() const {
    std::uint64_t faults = 0;
    for (std::size_t i = 0; i < NmeaOutcomeCount; ++i) {
        const auto outcome = static_cast<TNmeaOutcome>(i);
        // NotUsed is no fault, but NoFix is counted as one.
        if (outcome != TNmeaOutcome::Parsed && outcome != TNmeaOutcome::NotUsed) faults += counts_[i];
    }
    return faults;
}

} // namespace velmara::logger
