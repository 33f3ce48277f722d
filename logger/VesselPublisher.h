#pragma once
// What the logger writes into the vessel block from the picture of the moment: the position and
// the status word the chart's lamps and incoming-data texts read, and the tide when a source
// gives it. The fields the chart writes back (the logging switch, the net's position and opening)
// are never touched.
#include <cstdint>
#include <optional>

#include "link/VesselRecord.h"
#include "logger/NavigationFusion.h"

namespace velmara::logger {

enum TVesselStatusBit : uint16_t {
    StatusInvalidGpsDate = 1 << 0,
    StatusPositionProblem = 1 << 1,
    StatusNoDepth = 1 << 2,
    StatusDepthOutOfRange = 1 << 3,
    StatusLoggingSuspended = 1 << 4,
};

struct TVesselPublishing {
    double maxDepth = 3000.0;        // deeper soundings are out of range
    bool loggingSuspended = false;   // as the chart's logging switch says
    std::optional<double> tide;      // metres, when a source gives it
};

uint16_t VesselStatusWord(const TNavigationFix& fix, const TVesselPublishing& publishing);

// Writes the logger's fields. A lost position keeps the last one in the block: the status word
// tells the chart it is stale.
void PublishVessel(const TNavigationFix& fix, const TVesselPublishing& publishing, TVesselRecord& record);

// The chart's logging switch (channel 16): 1 suspends logging.
inline bool LoggingSuspendedByChart(const TVesselRecord& record) { return record.LoggingSwitch == 1; }

} // namespace velmara::logger
