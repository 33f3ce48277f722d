/*
 * Turns a depth reading into a stored sounding, but only when the fused picture at that moment has
 * a position and a surface depth from this same source. The sounding is placed at the transducer
 * when a heading or course is known.
 */
#include "logger/Sounding.h"

namespace velmara::logger {

std::optional<TSounding> TakeSounding(const TNavigationFusion& fusion, int source, const TNmeaSentence& reading,
                                      double now, double wallClock, std::optional<double> tide) {
    // A sentence with neither depth field, such as a GPS or heading sentence, never makes a
    // sounding.
    if (!reading.depthBelowSurface && !reading.depthBelowTransducer) return std::nullopt;
    const TNavigationFix fix = fusion.Current(now);
    // The stored depth comes from the fused fix, not from the reading itself, so a reading from a
    // sounder the fusion does not prefer returns nothing.
    if (!fix.position || !fix.depthBelowSurface || fix.sounderSource != source) return std::nullopt;
    TSounding sounding;
    sounding.time = fix.UnixTime().value_or(wallClock);
    const std::optional<double> heading = fix.headingTrue ? fix.headingTrue : fix.courseTrue;
    // Without a heading the offset cannot be turned the right way: the antenna's position it is.
    const TPosition at = heading ? fusion.TransducerPosition(*fix.position, *heading) : *fix.position;
    sounding.latitude = at.latitude;
    sounding.longitude = at.longitude;
    sounding.depth = *fix.depthBelowSurface;
    sounding.tide = tide;
    sounding.source = source;
    sounding.quality = fix.fixQuality;
    return sounding;
}

} // namespace velmara::logger
