#pragma once
// A Signal K server's delta messages, read into the same readings the NMEA 0183 sources give.
// Signal K speaks SI units (radians, metres per second, kelvin); the readings are in degrees,
// knots and degrees Celsius. Only the vessel itself counts: deltas about other vessels (AIS
// targets) are skipped.
#include <QByteArray>

#include <optional>
#include <string>

#include "logger/Nmea0183.h"

namespace velmara::logger {

struct TSignalKDelta {
    bool about_self = false;
    std::optional<TNmeaSentence> reading;  // empty when the delta held nothing the logger uses
    std::optional<double> tide;            // metres
    std::string self;                      // from the server's hello: the vessel's own context
};

// Reads one message; `self` is the context of the vessel itself once the hello told it (empty
// before: then a delta without a context, or with "vessels.self", counts as the vessel's).
TSignalKDelta ReadSignalKDelta(const QByteArray& message, const std::string& self);

} // namespace velmara::logger
