#pragma once
// The logging program's work: hears every configured source, fuses their readings into one
// picture, publishes it five times a second in the vessel and navigation blocks, and hands each
// sounding to the store while the chart's logging switch is on.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logger/LoggerConfig.h"
#include "logger/NavigationFusion.h"
#include "logger/Sounding.h"
#include "logger/VesselPublisher.h"
#include "logger/program/LoggerBlocks.h"
#include "logger/program/Source.h"

namespace velmara::logger {

class TLogger : public QObject {
public:
    static constexpr int PublishMs = 200;
    static constexpr double TideTimeoutSeconds = 600;  // a tide is good for ten minutes

    using Log = std::function<void(const std::string&)>;
    using Store = std::function<void(const TSounding&)>;

    // `store` may be empty (no sounding store).
    TLogger(const TLoggerConfig& config, TLoggerBlocks& blocks, Log log, Store store);
    ~TLogger() override;

    void Start();
    const std::vector<std::unique_ptr<TSource>>& sources() const { return sources_; }
    const TNavigationFusion& fusion() const { return fusion_; }
    bool LoggingSuspended() const { return publishing_.loggingSuspended; }

private:
    double Now() const { return static_cast<double>(clock_.nsecsElapsed()) * 1e-9; }
    void Reading(int source, const TNmeaSentence& reading);
    void Publish();
    std::optional<double> CurrentTide() const;

    TLoggerConfig config_;
    TLoggerBlocks& blocks_;
    Log log_;
    Store store_;
    TNavigationFusion fusion_;
    std::vector<std::unique_ptr<TSource>> sources_;
    TVesselPublishing publishing_;
    std::optional<double> tide_;
    double tideTime_ = 0;
    std::optional<TPosition> lastSounding_;
    uint32_t sequence_ = 0;
    bool publishFailed_ = false;
    QElapsedTimer clock_;
    QTimer publishTimer_;
};

} // namespace velmara::logger
