/*
 * Connection upkeep shared by every source: bytes become parsed, counted lines, and each failure
 * arms a single-shot retry that calls the subclass's Start.
 */
#include "logger/program/Source.h"

namespace velmara::logger {

TSource::TSource(TSourceSpec address, TSourceEvents events) : address_(std::move(address)), events_(std::move(events)) {
    retry_.setSingleShot(true);
    retry_.setInterval(RetryMs);
    // Single-shot: each Lost arms one attempt, so retries go on only while failures keep coming.
    connect(&retry_, &QTimer::timeout, this, [this] { Start(); });
}

void TSource::HeardBytes(std::string_view bytes) {
    lines_.Feed(bytes, [this](std::string_view line) {
        const TNmeaParse parse = ParseNmea0183(line);
        counters_.Count(parse.outcome);
        if (parse.outcome == TNmeaOutcome::Parsed) Heard(parse.sentence);
    });
}

void TSource::Lost(const std::string& why) {
    ForgetHalfLine();
    // A source that stays away would fill the log every two seconds: each new reason once.
    if (why != lastFailure_) Log(why + "; trying again every " + std::to_string(RetryMs / 1000) + " s");
    // Remembered even when not logged; Connected clears it, so the same failure after a good spell
    // is logged again.
    lastFailure_ = why;
    retry_.start();
}

void TSource::Connected() {
    Log("connected");
    lastFailure_.clear();
}

} // namespace velmara::logger
