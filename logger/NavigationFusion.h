#pragma once
// One navigation picture from several instruments. Each source has a priority (lower is
// preferred); every quantity (position, true heading, speed and course, depth, water temperature)
// is taken from the most preferred source that delivered it within the time-out, so that a GPS
// that falls silent hands over to the next one, and takes over again when it comes back. A value
// older than the time-out is lost, which the chart's lamps and incoming-data texts then show.
//
// Not thread-safe: one reader thread feeds it and asks it.
#include <optional>
#include <string>
#include <vector>

#include "logger/Nmea0183.h"

namespace velmara::logger {

struct TFusionSettings {
    double timeoutSeconds = 3.0;
    // The sounder's transducer below the water line, for depths given below the transducer.
    double transducerDepth = 0.0;
    // Where the transducer sits from the GPS antenna, in metres forward and to starboard.
    double transducerForward = 0.0;
    double transducerStarboard = 0.0;
};

struct TPosition {
    double latitude = 0, longitude = 0;
};

// The picture at one moment; a quantity is empty when no source gave it within the time-out.
struct TNavigationFix {
    std::optional<TPosition> position;  // at the GPS antenna
    int fixQuality = 0;
    std::optional<int> satellites;
    std::optional<double> headingTrue, speedKnots, courseTrue;
    bool headingFromGyro = false;  // else from a compass made true
    std::optional<double> depthBelowSurface;  // metres, positive down
    std::optional<double> waterTemperature;
    std::optional<double> variation;  // the last known, east positive; never times out
    std::optional<TNmeaDate> date;
    std::optional<double> utcSeconds;
    int gpsSource = -1, sounderSource = -1;  // the sources the position and the depth come from

    // Seconds since 1970-01-01 UTC of the last time and date heard, when both are current.
    std::optional<double> UnixTime() const;

    bool GpsGood() const { return position.has_value(); }
    bool SounderGood() const { return depthBelowSurface.has_value(); }
};

class TNavigationFusion {
public:
    explicit TNavigationFusion(TFusionSettings settings = {}) : settings_(settings) {}

    // Registers a source; the returned id goes with each of its sentences.
    int AddSource(std::string name, int priority);
    const std::string& SourceName(int source) const { return sources_.at(static_cast<std::size_t>(source)).name; }

    // Takes one parsed sentence of `source`, received at `now` (seconds on a steady clock).
    void Take(int source, const TNmeaSentence& sentence, double now);

    TNavigationFix Current(double now) const;

    // The position of the transducer, from the antenna's and the heading (degrees true).
    TPosition TransducerPosition(TPosition antenna, double headingTrue) const;

    const TFusionSettings& settings() const { return settings_; }

private:
    struct TSource {
        std::string name;
        int priority = 0;
    };
    template <typename T>
    struct TSlot {
        std::optional<T> value;
        double time = 0;
        int priority = 0;
        int source = -1;
    };
    struct THeading {
        double degrees = 0;
        bool gyro = false;
    };
    template <typename T>
    void Offer(TSlot<T>& slot, const std::optional<T>& value, int source, double now);
    template <typename T>
    std::optional<T> Fresh(const TSlot<T>& slot, double now) const;
    std::optional<double> TrueFromMagnetic(const TNmeaSentence& s) const;

    TFusionSettings settings_;
    std::vector<TSource> sources_;
    TSlot<TPosition> position_;
    TSlot<int> fixQuality_, satellites_;
    TSlot<THeading> heading_;
    TSlot<double> speed_, course_, depth_, temperature_, utc_;
    TSlot<TNmeaDate> date_;
    std::optional<double> variation_;
};

} // namespace velmara::logger
