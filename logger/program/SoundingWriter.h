#pragma once
// Hands the soundings to the store once a second, each second's soundings one transaction, so
// that a logger killed at any moment loses at most the last second. A store that fails (the
// database away, the disk full) keeps the soundings in memory and tries again; past an hour of
// soundings the oldest are dropped and the log says so.
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "logger/Sounding.h"
#include "marks/SoundingStore.h"

namespace velmara::logger {

class TSoundingWriter : public QObject {
public:
    static constexpr int FlushMs = 1000;
    static constexpr std::size_t MaxPending = 3600 * 50;

    using SourceName = std::function<std::string(int source)>;
    TSoundingWriter(TDatabaseSettings settings, SourceName sourceName, std::function<void(const std::string&)> log);
    ~TSoundingWriter() override;  // stores what is pending

    void Add(const TSounding& sounding);
    // Stores what is pending now; false when the store failed (the soundings stay pending).
    bool Flush();
    std::size_t Stored() const { return stored_; }

private:
    TSoundingStore store_;
    SourceName sourceName_;
    std::function<void(const std::string&)> log_;
    std::vector<TStoredSounding> pending_;
    std::size_t stored_ = 0;
    bool failing_ = false;
    QTimer timer_;
};

} // namespace velmara::logger
