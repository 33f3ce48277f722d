/*
 * Keeps one slot per quantity with its last accepted value, time, source and that source's
 * priority. Take splits a parsed sentence into the quantities it carries and offers each to its
 * slot; Offer decides whether it replaces the held value. Current reads every slot through Fresh,
 * which drops what is older than the time-out.
 */
#include "logger/NavigationFusion.h"

#include <cmath>

#include "base/Geodesy.h"

namespace velmara::logger {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double MetresPerDegree = ChartEarthRadius * Pi / 180.0;

// fmod keeps the sign: -10 stays -10 and is raised to 350, while 370 gives 10.
double Wrap360(double degrees) {
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

} // namespace

int TNavigationFusion::AddSource(std::string name, int priority) {
    sources_.push_back({std::move(name), priority});
    // The id is the index in sources_; Offer and SourceName look it up with at(), which throws for
    // an id never returned here.
    return static_cast<int>(sources_.size()) - 1;
}

template <typename T>
void TNavigationFusion::Offer(TSlot<T>& slot, const std::optional<T>& value, int source, double now) {
    if (!value) return;
    const int priority = sources_.at(static_cast<std::size_t>(source)).priority;
    // A less preferred source fills in only while the preferred one is silent.
    if (slot.value && priority > slot.priority && now - slot.time <= settings_.timeoutSeconds) return;
    slot = {value, now, priority, source};
}

template <typename T>
std::optional<T> TNavigationFusion::Fresh(const TSlot<T>& slot, double now) const {
    if (!slot.value || now - slot.time > settings_.timeoutSeconds) return std::nullopt;
    return slot.value;
}

// A compass heading made true: deviation and variation of the sentence itself, else the last
// variation known from any source; without a variation there is no true heading.
std::optional<double> TNavigationFusion::TrueFromMagnetic(const TNmeaSentence& s) const {
    if (!s.headingMagnetic) return std::nullopt;
    const std::optional<double> variation = s.variation ? s.variation : variation_;
    if (!variation) return std::nullopt;
    return Wrap360(*s.headingMagnetic + s.deviation.value_or(0.0) + *variation);
}

void TNavigationFusion::Take(int source, const TNmeaSentence& s, double now) {
    // The latest variation from any source is kept without time-out, for later compass headings
    // whose sentence carries none.
    if (s.variation) variation_ = s.variation;
    if (s.latitude && s.longitude) {
        Offer(position_, std::optional(TPosition{*s.latitude, *s.longitude}), source, now);
        Offer(fixQuality_, std::optional(s.fixQuality), source, now);
        Offer(satellites_, s.satellites, source, now);
    }
    if (s.headingTrue) Offer(heading_, std::optional(THeading{*s.headingTrue, true}), source, now);
    else if (const std::optional<double> compass = TrueFromMagnetic(s))
        Offer(heading_, std::optional(THeading{*compass, false}), source, now);
    Offer(speed_, s.speedKnots, source, now);
    Offer(course_, s.courseTrue, source, now);
    // Depth below the transducer becomes depth below the surface: 12.0 with transducerDepth 0.5
    // gives 12.5; a surface depth in the sentence wins.
    const std::optional<double> belowTransducer =
        s.depthBelowTransducer ? std::optional(*s.depthBelowTransducer + settings_.transducerDepth) : std::nullopt;
    Offer(depth_, s.depthBelowSurface ? s.depthBelowSurface : belowTransducer, source, now);
    Offer(temperature_, s.waterTemperature, source, now);
    Offer(utc_, s.utcSeconds, source, now);
    Offer(date_, s.date, source, now);
}

TNavigationFix TNavigationFusion::Current(double now) const {
    TNavigationFix fix;
    fix.position = Fresh(position_, now);
    // fixQuality_ has no freshness check of its own but is read only while the position is fresh.
    fix.fixQuality = fix.position ? fixQuality_.value.value_or(0) : 0;
    fix.satellites = fix.position ? Fresh(satellites_, now) : std::nullopt;
    if (const std::optional<THeading> heading = Fresh(heading_, now)) {
        fix.headingTrue = heading->degrees;
        fix.headingFromGyro = heading->gyro;
    }
    fix.speedKnots = Fresh(speed_, now);
    fix.courseTrue = Fresh(course_, now);
    fix.depthBelowSurface = Fresh(depth_, now);
    fix.waterTemperature = Fresh(temperature_, now);
    fix.utcSeconds = Fresh(utc_, now);
    fix.date = Fresh(date_, now);
    fix.variation = variation_;
    fix.gpsSource = fix.position ? position_.source : -1;
    fix.sounderSource = fix.depthBelowSurface ? depth_.source : -1;
    return fix;
}

std::optional<double> TNavigationFix::UnixTime() const {
    if (!date || !utcSeconds) return std::nullopt;
    // Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
    const int y = date->year - (date->month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (date->month + (date->month > 2 ? -3 : 9)) + 2) / 5 + date->day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long days = static_cast<long>(era) * 146097 + dayOfEra - 719468;
    return static_cast<double>(days) * 86400.0 + *utcSeconds;
}

TPosition TNavigationFusion::TransducerPosition(TPosition antenna, double headingTrue) const {
    const double h = headingTrue * Pi / 180.0;
    const double forward = settings_.transducerForward, starboard = settings_.transducerStarboard;
    // Rotates the hull offsets by the heading: at 090 true, forward -12 and starboard 1.5 give
    // north -1.5 and east -12, i.e. 12 m west and 1.5 m south of the antenna.
    const double north = forward * std::cos(h) - starboard * std::sin(h);
    const double east = forward * std::sin(h) + starboard * std::cos(h);
    TPosition at = antenna;
    at.latitude += north / MetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude; the result is put back into
    // (-180, 180].
    at.longitude += east / (MetresPerDegree * std::cos(antenna.latitude * Pi / 180.0));
    if (at.longitude > 180) at.longitude -= 360;
    if (at.longitude <= -180) at.longitude += 360;
    return at;
}

} // namespace velmara::logger
