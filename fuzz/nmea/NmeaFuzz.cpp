// libFuzzer target for the NMEA 0183 parser: any bytes give an outcome, a parsed sentence only
// finite values in their ranges.
#include "logger/Nmea0183.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
void InRange(const std::optional<double>& value, double low, double high) {
    if (value) Check(std::isfinite(*value) && *value >= low && *value <= high);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto parse = velmara::logger::ParseNmea0183(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parse.outcome != velmara::logger::TNmeaOutcome::Parsed) return 0;
    const auto& s = parse.sentence;
    InRange(s.latitude, -90, 90);
    InRange(s.longitude, -180, 180);
    InRange(s.utcSeconds, 0, 86401);
    InRange(s.courseTrue, 0, 360);
    InRange(s.headingTrue, 0, 360);
    InRange(s.headingMagnetic, 0, 360);
    InRange(s.depthBelowTransducer, 0, HUGE_VAL);
    InRange(s.depthBelowSurface, 0, HUGE_VAL);
    return 0;
}
