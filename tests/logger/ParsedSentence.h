#pragma once
// A sentence the test knows to be good, parsed; the test fails where it is not.
#include <gtest/gtest.h>

#include <string_view>

#include "logger/Nmea0183.h"

namespace velmara::logger::test {

inline TNmeaSentence Sentence(std::string_view line) {
    const TNmeaParse parse = ParseNmea0183(line);
    EXPECT_EQ(parse.outcome, TNmeaOutcome::Parsed) << line;
    return parse.sentence;
}

} // namespace velmara::logger::test
