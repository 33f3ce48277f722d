/*
 * Buffers soundings as store rows and writes the whole buffer on each one-second tick and once
 * more on destruction. A failed write keeps the rows for the next tick, and the log hears only
 * when storing switches between working and failing.
 */
#include "logger/program/SoundingWriter.h"

namespace velmara::logger {

TSoundingWriter::TSoundingWriter(TDatabaseSettings settings, SourceName sourceName,
                                 std::function<void(const std::string&)> log)
    : store_(std::move(settings)), sourceName_(std::move(sourceName)), log_(std::move(log)) {
    timer_.setInterval(FlushMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Flush(); });
    timer_.start();
}

TSoundingWriter::~TSoundingWriter() { Flush(); }

void TSoundingWriter::Add(const TSounding& sounding) {
    if (pending_.size() == MaxPending) {
        // At 180000 rows the oldest tenth, 18000, goes, so while the store stays down this line is
        // logged again only after another 18000 soundings.
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(MaxPending / 10));
        log_("the sounding store has failed for an hour: the oldest soundings kept in memory are dropped");
    }
    TStoredSounding row;
    row.Time = sounding.time;
    row.Lat = sounding.latitude;
    row.Lng = sounding.longitude;
    row.Depth = static_cast<float>(sounding.depth);
    if (sounding.tide) row.Tide = static_cast<float>(*sounding.tide);
    row.Quality = static_cast<int16_t>(sounding.quality);
    // A source name longer than 24 characters keeps only its first 24.
    row.Source = sourceName_(sounding.source).substr(0, 24);
    pending_.push_back(std::move(row));
}

bool TSoundingWriter::Flush() {
    if (pending_.empty()) return true;
    const bool stored = store_.Store(pending_);
    if (stored) {
        stored_ += pending_.size();
        pending_.clear();
    }
    // Equal exactly when the state changes: a failure while working, or a success while failing.
    if (stored == failing_) {
        failing_ = !stored;
        log_(stored ? "soundings are stored again" : store_.LastError() + " (kept in memory, trying again)");
    }
    return stored;
}

} // namespace velmara::logger
