/*
 * Builds the logger's navigation block record from a fused fix: each present value is copied with
 * its valid bit set, then the sounding position, fix quality, satellite count, heading source and
 * source names are added.
 */
#include "logger/NavigationBlock.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace velmara::logger {
namespace {

template <std::size_t N>
void CopyName(char (&to)[N], std::string_view name) {
    // Zero-fills the array and copies at most N-1 bytes, so a long name is cut short and still
    // ends in a zero.
    std::memset(to, 0, N);
    std::memcpy(to, name.data(), std::min(name.size(), N - 1));  // always ends in a zero
}

} // namespace

TNavigationRecord MakeNavigationRecord(const TNavigationFusion& fusion, const TNavigationFix& fix,
                                       std::optional<TPosition> sounding, uint32_t sequence) {
    // Value-initialised, so a field whose value is missing stays zero with its valid bit clear.
    TNavigationRecord r{};
    r.Sequence = sequence;
    r.LayoutVersion = NavigationLayoutVersion;
    auto set = [&r](const std::optional<double>& value, double& field, uint16_t bit) {
        if (!value) return;
        field = *value;
        r.Valid |= bit;
    };
    set(fix.UnixTime(), r.UtcTime, NavTimeValid);
    set(fix.headingTrue, r.HeadingTrue, NavHeadingValid);
    set(fix.speedKnots, r.SpeedOverGround, NavSpeedValid);
    set(fix.courseTrue, r.CourseOverGround, NavCourseValid);
    set(fix.depthBelowSurface, r.SounderDepth, NavDepthValid);
    set(fix.waterTemperature, r.WaterTemperature, NavTemperatureValid);
    set(fix.variation, r.Variation, NavVariationValid);
    if (sounding) {
        r.SoundingLatitude = sounding->latitude;
        r.SoundingLongitude = sounding->longitude;
        r.Valid |= NavSoundingPositionValid;
    }
    // Clamped to 0 ... 255 before narrowing, so an out-of-range count saturates instead of
    // wrapping; no satellite count gives 0.
    r.FixQuality = static_cast<uint8_t>(std::clamp(fix.fixQuality, 0, 255));
    r.Satellites = static_cast<uint8_t>(std::clamp(fix.satellites.value_or(0), 0, 255));
    r.HeadingSource = static_cast<uint8_t>(!fix.headingTrue     ? THeadingSource::None
                                           : fix.headingFromGyro ? THeadingSource::Gyro
                                                                 : THeadingSource::CompassMadeTrue);
    // A source of -1, which Current gives when there is no fresh position or depth, leaves the
    // name all zeros.
    if (fix.gpsSource >= 0) CopyName(r.GpsSource, fusion.SourceName(fix.gpsSource));
    if (fix.sounderSource >= 0) CopyName(r.SounderSource, fusion.SourceName(fix.sounderSource));
    return r;
}

} // namespace velmara::logger
