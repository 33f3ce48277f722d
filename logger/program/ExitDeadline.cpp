/*
 * A watcher thread waits up to the limit and runs the callback unless the destructor disarms it
 * first.
 */
#include "logger/program/ExitDeadline.h"

namespace velmara::logger {

TExitDeadline::TExitDeadline(std::chrono::milliseconds limit, std::function<void()> expired) {
    watch_ = std::thread([this, limit, expired = std::move(expired)] {
        std::unique_lock lock(mutex_);
        // The predicate covers spurious wakeups and a disarm that happens before the wait starts.
        if (!done_.wait_for(lock, limit, [this] { return disarmed_; })) expired();
    });
}

TExitDeadline::~TExitDeadline() {
    {
        std::lock_guard lock(mutex_);
        disarmed_ = true;
    }
    done_.notify_one();
    watch_.join();
}

} // namespace velmara::logger
