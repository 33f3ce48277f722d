#include "logger/program/LoggerBlocks.h"

#include <cstring>

#include "link/ShipDataX.h"

namespace velmara::logger {
namespace {

// Runs `change` on the block's bytes under its mutex; an abandoned mutex (a chart killed while
// holding it) has been made consistent by the lock and counts as had.
template <typename Change>
bool UnderLock(platform::SharedBlockOwner& block, Change change) {
    platform::LockResult lock = block.mutex().lock(TLoggerBlocks::LockTimeoutMs);
    if (lock == platform::LockResult::Abandoned) lock = block.mutex().lock(TLoggerBlocks::LockTimeoutMs);
    if (lock != platform::LockResult::Obtained) return false;
    change(block.data());
    block.mutex().unlock();
    return true;
}

} // namespace

TLoggerBlocks::TLoggerBlocks(bool replaceExisting)
    : vessel_(VesselBlock.name, VesselBlock.size, replaceExisting),
      navigation_(NavigationBlock.name, NavigationBlock.size, replaceExisting) {
    UnderLock(vessel_, [](unsigned char* bytes) { ResetVesselRecord(*reinterpret_cast<TVesselRecord*>(bytes)); });
}

bool TLoggerBlocks::Publish(const TNavigationFix& fix, TVesselPublishing& publishing,
                            const TNavigationRecord& navigation) {
    const bool vessel = UnderLock(vessel_, [&](unsigned char* bytes) {
        auto& record = *reinterpret_cast<TVesselRecord*>(bytes);
        publishing.loggingSuspended = LoggingSuspendedByChart(record);
        PublishVessel(fix, publishing, record);
    });
    const bool nav = UnderLock(navigation_, [&](unsigned char* bytes) {
        std::memcpy(bytes, &navigation, sizeof navigation);
    });
    return vessel && nav;
}

} // namespace velmara::logger
