/*
 * Turns one Signal K JSON delta into a reading plus an optional tide. ReadSignalKDelta picks out
 * the server's hello, drops deltas about other contexts, and hands each path and value of every
 * update to Take, which fills the matching field converted to degrees, knots or Celsius. Values
 * that are not numbers, and positions out of range, leave the field as it was; a delta from which
 * nothing was taken carries no reading.
 */
#include "logger/program/SignalKDelta.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <numbers>

namespace velmara::logger {
namespace {

// Radians times this give degrees: pi radians give 180.
constexpr double Degrees = 180.0 / std::numbers::pi;
// A knot is 1852 metres an hour, so 1 m/s is 3600/1852, about 1.944 knots.
constexpr double KnotsPerMetrePerSecond = 3600.0 / 1852.0;
// Kelvin minus this gives Celsius: 288.15 K is 15 degrees.
constexpr double ZeroCelsius = 273.15;

std::optional<double> Number(const QJsonValue& value) {
    // Strings, nulls and missing keys give no value, so a malformed entry is skipped rather than
    // read as zero.
    if (!value.isDouble()) return std::nullopt;
    return value.toDouble();
}

std::optional<double> Angle(const QJsonValue& value) {
    const std::optional<double> radians = Number(value);
    if (!radians) return std::nullopt;
    // Wrapped into 0 up to but not including 360: -pi/2 radians gives -90, then 270; 2 pi gives
    // 360, then 0.
    double degrees = *radians * Degrees;
    while (degrees < 0) degrees += 360.0;
    while (degrees >= 360.0) degrees -= 360.0;
    return degrees;
}

// Takes one path's value; true when the reading gained something.
bool Take(const QString& path, const QJsonValue& value, TNmeaSentence& reading, std::optional<double>& tide) {
    if (path == "navigation.position") {
        const QJsonObject position = value.toObject();
        const std::optional<double> lat = Number(position["latitude"]), lon = Number(position["longitude"]);
        // A position needs both numbers inside their ranges; otherwise neither is kept.
        if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return false;
        reading.latitude = lat;
        reading.longitude = lon;
        // The delta gives no fix quality, so each accepted position is set to 1.
        reading.fixQuality = 1;
        return true;
    }
    if (path == "navigation.datetime") {
        // The date and the seconds since midnight are split from the UTC time: 12:30:15.500 gives
        // 45015.5 seconds.
        const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC();
        if (!time.isValid()) return false;
        reading.date = TNmeaDate{time.date().year(), time.date().month(), time.date().day()};
        reading.utcSeconds = time.time().msecsSinceStartOfDay() / 1000.0;
        return true;
    }
    // The tide goes into the delta, not the reading; a value that is not a number empties a tide
    // taken earlier in the same delta.
    if (path == "environment.tide.heightNow") return (tide = Number(value)).has_value();
    std::optional<double>* field = nullptr;
    std::optional<double> converted;
    if (path == "navigation.headingTrue") field = &reading.headingTrue, converted = Angle(value);
    else if (path == "navigation.headingMagnetic") field = &reading.headingMagnetic, converted = Angle(value);
    else if (path == "navigation.courseOverGroundTrue") field = &reading.courseTrue, converted = Angle(value);
    else if (path == "navigation.magneticVariation") {
        // Variation is converted but not wrapped, so -0.1 radians stays about -5.73 degrees.
        field = &reading.variation;
        if (const std::optional<double> radians = Number(value)) converted = *radians * Degrees;
    } else if (path == "navigation.speedOverGround") {
        field = &reading.speedKnots;
        if (const std::optional<double> speed = Number(value)) converted = *speed * KnotsPerMetrePerSecond;
    } else if (path == "environment.depth.belowSurface") field = &reading.depthBelowSurface, converted = Number(value);
    else if (path == "environment.depth.belowTransducer") field = &reading.depthBelowTransducer, converted = Number(value);
    else if (path == "environment.water.temperature") {
        field = &reading.waterTemperature;
        if (const std::optional<double> kelvin = Number(value)) converted = *kelvin - ZeroCelsius;
    }
    // An unknown path leaves field null and an unusable value leaves converted empty; either way
    // nothing changes.
    if (!field || !converted) return false;
    *field = converted;
    return true;
}

} // namespace

TSignalKDelta ReadSignalKDelta(const QByteArray& message, const std::string& self) {
    TSignalKDelta delta;
    const QJsonObject root = QJsonDocument::fromJson(message).object();
    // A message with self but no updates is the hello: it carries the vessel's context, never a
    // reading.
    if (root.contains("self") && !root.contains("updates")) {  // the server's hello
        delta.self = root["self"].toString().toStdString();
        return delta;
    }
    const std::string context = root["context"].toString().toStdString();
    // The hello's context counts only once it is known; until then only a missing context or
    // vessels.self means the vessel.
    delta.about_self = context.empty() || context == "vessels.self" || (!self.empty() && context == self);
    if (!delta.about_self) return delta;
    TNmeaSentence reading;
    bool any = false;
    // All updates fill one reading, so a later value for the same field overwrites an earlier one.
    for (const QJsonValue& update : root["updates"].toArray())
        for (const QJsonValue& entry : update.toObject()["values"].toArray()) {
            const QJsonObject value = entry.toObject();
            any |= Take(value["path"].toString(), value["value"], reading, delta.tide);
        }
    // A delta with only a tide, or nothing usable, carries no reading.
    if (any) delta.reading = reading;
    return delta;
}

} // namespace velmara::logger
