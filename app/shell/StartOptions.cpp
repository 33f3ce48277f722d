/*
 * Turns the command line and the window-port variable into start flags; any other argument is
 * ignored.
 */
#include "app/shell/StartOptions.h"

#include <string_view>

namespace velmara {

TStartOptions ParseStartOptions(int argc, const char* const* argv, const char* windowPortVariable) {
  TStartOptions options;
  // Only exactly "1" switches the port on; a command-line --window-port still can.
  options.WindowPort = windowPortVariable && std::string_view(windowPortVariable) == "1";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--chart") options.Chart = true;
    if (argument == "--window-port") options.WindowPort = true;
  }
  return options;
}

}  // namespace velmara
