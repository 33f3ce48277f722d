#pragma once
// Cuts a byte stream (a serial line, a TCP connection) into lines. A line ends at LF or CR; empty
// lines are skipped; a line longer than any sentence (noise, a wrong speed) is dropped whole and
// counted, so that the next good sentence after it is still found.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmara::logger {

class TLineAssembler {
public:
    static constexpr std::size_t MaxLine = 1024;

    // Calls take(std::string_view line) for every complete line in `bytes`.
    template <typename Take>
    void Feed(std::string_view bytes, Take&& take) {
        for (const char c : bytes) {
            if (c == '\n' || c == '\r') {
                if (!overlong_ && !line_.empty()) take(std::string_view(line_));
                line_.clear();
                overlong_ = false;
            } else if (overlong_) {
                continue;
            } else if (line_.size() == MaxLine) {
                overlong_ = true;
                ++dropped_;
                line_.clear();
            } else {
                line_.push_back(c);
            }
        }
    }

    // A connection lost in the middle of a line: the part heard so far is not a line.
    void Reset() {
        line_.clear();
        overlong_ = false;
    }

    std::uint64_t Dropped() const { return dropped_; }

private:
    std::string line_;
    bool overlong_ = false;
    std::uint64_t dropped_ = 0;
};

} // namespace velmara::logger
