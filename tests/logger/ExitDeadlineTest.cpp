// The bound on the logger's ending: it fires only when the ending outlasts it.
#include "logger/program/ExitDeadline.h"

#include <gtest/gtest.h>

#include <atomic>

namespace velmara::logger {
namespace {

using namespace std::chrono_literals;

TEST(ExitDeadline, FiresOnlyWhenTheEndingOutlastsIt) {
    std::atomic<int> fired{0};
    {
        const TExitDeadline deadline(2s, [&] { ++fired; });
    }
    EXPECT_EQ(fired, 0) << "an ending within the bound";
    {
        const TExitDeadline deadline(20ms, [&] { ++fired; });
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_EQ(fired, 1) << "an ending past the bound";
}

}  // namespace
}  // namespace velmara::logger
