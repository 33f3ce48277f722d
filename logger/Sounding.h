#pragma once
// A sounding as the logger keeps it: the depth the sounder measured, where the transducer was
// at that moment, and what the depth can be trusted for.
#include <optional>
#include <string>

#include "logger/NavigationFusion.h"

namespace velmara::logger {

struct TSounding {
    double time = 0;                 // seconds since 1970-01-01 UTC
    double latitude = 0, longitude = 0;  // at the transducer
    double depth = 0;                // metres below the surface, positive down
    std::optional<double> tide;      // metres, the tide in force when a source gave it
    int source = -1;                 // the fusion's source id of the depth
    int quality = 0;                 // the GPS fix quality at that moment (1 GPS, 2 DGPS, 4/5 RTK)
};

// The sounding a depth reading of `source` makes, or nothing: only the depth that the picture
// takes (the preferred sounder), only with a current position, and placed at the transducer
// along the heading (the course over ground when no heading is heard). `wallClock` stands in
// when the GPS gives no date and time.
std::optional<TSounding> TakeSounding(const TNavigationFusion& fusion, int source, const TNmeaSentence& reading,
                                      double now, double wallClock, std::optional<double> tide);

} // namespace velmara::logger
