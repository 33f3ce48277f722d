/*
 * Parses the argument list and one optional text value into two start flags, the chart and the
 * window port. The chart comes from "--chart", and "--charts" is not taken for it; the port comes
 * from "--window-port" or a value of "1", while "0" and "yes" leave it off and null means no
 * value.
 */
#include "app/shell/StartOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmara {
namespace {

TEST(StartOptions, TheGraphicsTestAndAClosedPortUnlessAskedFor) {
  const struct {
    const char* name;
    std::vector<const char*> arguments;
    const char* variable;
    bool chart, windowPort;
  } cases[] = {
      {"nothing", {"velmara"}, nullptr, false, false},
      {"chart", {"velmara", "--chart"}, nullptr, true, false},
      {"port flag", {"velmara", "--window-port"}, nullptr, false, true},
      {"port variable", {"velmara"}, "1", false, true},
      {"port variable not 1", {"velmara"}, "0", false, false},
      {"both", {"velmara", "--window-port", "--chart"}, nullptr, true, true},
      {"unknown switch", {"velmara", "--charts"}, "yes", false, false},
  };
  for (const auto& c : cases) {
    const TStartOptions options = ParseStartOptions(static_cast<int>(c.arguments.size()), c.arguments.data(), c.variable);
    EXPECT_EQ(options.Chart, c.chart) << c.name;
    EXPECT_EQ(options.WindowPort, c.windowPort) << c.name;
  }
}

}  // namespace
}  // namespace velmara
