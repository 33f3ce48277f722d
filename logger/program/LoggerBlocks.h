#pragma once
// The logger's shared blocks: the vessel block KVTNAUTREC_DATA that the chart reads, and our
// navigation block VELMARANAV beside it, each with its robust mutex. Created at start, removed
// when the logger ends.
#include "link/NavigationRecord.h"
#include "logger/VesselPublisher.h"
#include "platform/SharedMemory.h"

namespace velmara::logger {

class TLoggerBlocks {
public:
    static constexpr int LockTimeoutMs = 1000;

    // Throws std::system_error when a block cannot be created; replaceExisting removes blocks a
    // killed logger left behind.
    explicit TLoggerBlocks(bool replaceExisting);

    // Writes both blocks, each under its mutex; reads the chart's logging switch under the same
    // lock into `publishing` first. False when a mutex could not be had in time (nothing written
    // to that block; the next round tries again).
    bool Publish(const TNavigationFix& fix, TVesselPublishing& publishing, const TNavigationRecord& navigation);

private:
    platform::SharedBlockOwner vessel_, navigation_;
};

} // namespace velmara::logger
