/*
 * Routes each configured source's readings into one fusion, storing soundings as they arise. A
 * timer periodically writes the fused picture into the shared blocks. A tide is kept together with
 * the time it arrived.
 */
#include "logger/program/Logger.h"

#include <QDateTime>

#include "logger/NavigationBlock.h"

namespace velmara::logger {

TLogger::TLogger(const TLoggerConfig& config, TLoggerBlocks& blocks, Log log, Store store)
    : config_(config), blocks_(blocks), log_(std::move(log)), store_(std::move(store)), fusion_(config.fusion) {
    publishing_.maxDepth = config.maxDepth;
    clock_.start();
    for (const TSourceSpec& address : config_.sources) {
        // The callback captures this id, so each source's sentences land in its own fusion slot,
        // where TakeSounding compares it with the preferred sounder.
        const int id = fusion_.AddSource(address.text, address.priority);
        TSourceEvents events;
        events.reading = [this, id](const TNmeaSentence& reading) { Reading(id, reading); };
        events.tide = [this](double metres) {
            tide_ = metres;
            tideTime_ = Now();
        };
        events.log = log_;
        sources_.push_back(MakeSource(address, std::move(events)));
    }
    publishTimer_.setInterval(PublishMs);
    connect(&publishTimer_, &QTimer::timeout, this, [this] { Publish(); });
}

TLogger::~TLogger() = default;

void TLogger::Start() {
    for (const std::unique_ptr<TSource>& source : sources_) source->Start();
    publishTimer_.start();
}

std::optional<double> TLogger::CurrentTide() const {
    // A tide older than TideTimeoutSeconds counts as absent, so neither soundings nor the block
    // carry a stale value.
    if (!tide_ || Now() - tideTime_ > TideTimeoutSeconds) return std::nullopt;
    return tide_;
}

void TLogger::Reading(int source, const TNmeaSentence& reading) {
    const double now = Now();
    // The fusion must take the reading first, because TakeSounding reads the fused fix, including
    // the depth just heard.
    fusion_.Take(source, reading, now);
    const double wallClock = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const std::optional<TSounding> sounding = TakeSounding(fusion_, source, reading, now, wallClock, CurrentTide());
    if (!sounding) return;
    lastSounding_ = TPosition{sounding->latitude, sounding->longitude};
    if (store_ && !publishing_.loggingSuspended) store_(*sounding);
}

void TLogger::Publish() {
    const TNavigationFix fix = fusion_.Current(Now());
    publishing_.tide = CurrentTide();
    const bool suspendedBefore = publishing_.loggingSuspended;
    // The last sounding's position goes out only while the sounder is good.
    const TNavigationRecord navigation =
        MakeNavigationRecord(fusion_, fix, fix.SounderGood() ? lastSounding_ : std::nullopt, ++sequence_);
    const bool published = blocks_.Publish(fix, publishing_, navigation);
    // Logs only on change: starting from false, a failure (false == false) logs once and sets the
    // flag, and the next success (true == true) logs recovery and clears it.
    if (published == publishFailed_) {
        publishFailed_ = !published;
        log_(published ? "the blocks are written again" : "a block's mutex stays held by another program");
    }
    // blocks_.Publish may change the suspension flag, and Reading checks that flag before each
    // store.
    if (publishing_.loggingSuspended != suspendedBefore)
        log_(publishing_.loggingSuspended ? "logging suspended by the chart" : "logging resumed by the chart");
}

} // namespace velmara::logger
