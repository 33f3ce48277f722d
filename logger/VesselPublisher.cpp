/*
 * Builds the vessel block's status word from the fix and the publishing settings, then writes
 * position, status and tide into the record.
 */
#include "logger/VesselPublisher.h"

namespace velmara::logger {

uint16_t VesselStatusWord(const TNavigationFix& fix, const TVesselPublishing& publishing) {
    uint16_t status = 0;
    if (!fix.UnixTime()) status |= StatusInvalidGpsDate;
    if (!fix.GpsGood()) status |= StatusPositionProblem;
    // Range is checked only for a good sounder: zero or negative is out, and with the default
    // maxDepth 3000.0 passes while 3000.1 sets the bit.
    if (!fix.SounderGood()) status |= StatusNoDepth;
    else if (*fix.depthBelowSurface <= 0 || *fix.depthBelowSurface > publishing.maxDepth)
        status |= StatusDepthOutOfRange;
    if (publishing.loggingSuspended) status |= StatusLoggingSuspended;
    return status;
}

void PublishVessel(const TNavigationFix& fix, const TVesselPublishing& publishing, TVesselRecord& record) {
    if (fix.position) {
        record.Latitude = fix.position->latitude;
        record.Longitude = fix.position->longitude;
    }
    record.Status = VesselStatusWord(fix, publishing);
    record.TideValid = publishing.tide ? 1 : 0;
    record.Tide = publishing.tide.value_or(0.0);
}

} // namespace velmara::logger
