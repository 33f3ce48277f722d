// The incoming-data texts of the logging program's status word, and which lamps go out.

#include "app/logic/IncomingStatus.h"

#include <gtest/gtest.h>

namespace velmara {
namespace {

// The word's bits: 1 is an invalid date, 2 a position problem, 4 and 8 the two depth faults, and
// 16 suspended logging.
TEST(IncomingStatus, TextsAndLampsOfTheStatusWord) {
  const struct {
    const char* name;
    std::uint16_t word;
    bool good, gpsOff, depthOff;
    const char* gps;
    const char* depth;
  } rows[] = {
      {"all good", 0, true, false, false, "Incoming Data Good.", ""},
      {"invalid date only", 1, true, false, false, "Incoming Data Good. Info only! Invalid date from GPS.", ""},
      {"logging suspended", 16, true, false, false, "Incoming Data Good. Note! Data logging suspended", ""},
      {"invalid date, logging suspended", 17, true, false, false,
       "Incoming Data Good. Info only! Invalid date from GPS. Note! Data logging suspended", ""},
      {"position problem", 2, false, true, false, "Position problem, usually no new position from GPS. ", ""},
      {"no depth and out of range", 12, false, false, true, "",
       "No depth received since last log entry. Depth outside predefined range. "},
      {"invalid date and position problem", 3, false, true, false,
       "Invalid date from GPS. Position problem, usually no new position from GPS. ", ""},
  };
  for (const auto& row : rows) {
    const TIncomingStatus status = IncomingDataStatus(row.word);
    EXPECT_EQ(status.good, row.good) << row.name;
    EXPECT_EQ(status.gpsOff, row.gpsOff) << row.name;
    EXPECT_EQ(status.depthOff, row.depthOff) << row.name;
    EXPECT_EQ(status.gpsText, row.gps) << row.name;
    EXPECT_EQ(status.depthText, row.depth) << row.name;
  }
}

}  // namespace
}  // namespace velmara
