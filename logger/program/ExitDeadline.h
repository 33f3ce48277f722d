#pragma once
// A bound on how long the program's own ending may take. The database engine has been seen to
// spin for ever closing its connection after another program sharing the file has closed; by then
// every sounding is committed, so the program ends without waiting for the engine any longer.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velmara::logger {

class TExitDeadline {
public:
    // From now on: when the object is still alive after `limit`, `expired` runs on a thread of
    // its own (it is expected to end the process).
    TExitDeadline(std::chrono::milliseconds limit, std::function<void()> expired);
    ~TExitDeadline();  // disarms it
    TExitDeadline(const TExitDeadline&) = delete;
    TExitDeadline& operator=(const TExitDeadline&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread watch_;
};

} // namespace velmara::logger
