#pragma once
// How the program was asked to start, from its command line and environment.
//   --chart         straight into the chart; the graphics test waits for "Run FPS Test" and its
//                   verdict's "Continue" leaves the program running. Without it the program starts
//                   as the graphics test, whose verdict ends the program.
//   --window-port   (or VELMARA_WINDOW_PORT=1) the main window's port answers the commands of
//                   tests and automation: press a control, hold a key, write a position, report
//                   the state. Off by default.

namespace velmara {

struct TStartOptions {
  bool Chart = false;
  bool WindowPort = false;
};

// `windowPortVariable` is the value of VELMARA_WINDOW_PORT (null when unset).
TStartOptions ParseStartOptions(int argc, const char* const* argv, const char* windowPortVariable);

}  // namespace velmara
