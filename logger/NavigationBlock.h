#pragma once
// What the logger publishes in its navigation block from the picture of the moment.
#include <cstdint>
#include <optional>

#include "link/NavigationRecord.h"
#include "logger/NavigationFusion.h"

namespace velmara::logger {

// The record for `fix`: every value with its valid bit, the source names, and `sounding` (the
// transducer's position of the last depth) when there is one. `sequence` is the write counter.
TNavigationRecord MakeNavigationRecord(const TNavigationFusion& fusion, const TNavigationFix& fix,
                                       std::optional<TPosition> sounding, uint32_t sequence);

} // namespace velmara::logger
