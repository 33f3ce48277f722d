// plotter-sim: stands in for the chart plotter beside the chart. Creates the plotter blocks,
// registers the plotter's window, takes commands on standard input and prints what the chart sends:
// its cursor ("cursor LAT LON", "cursor off") and, whenever it rewrote them, its marks and lines.
#include "link/PlotterBlocks.h"
#include "platform/MessagePort.h"
#include "tools/plotter-sim/PlotterSim.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

const char* Usage =
    "usage: plotter-sim [--kind keelplot|tavoplot] [--replace]\n"
    "commands on standard input, one a line:\n"
    "  mark SLOT LAT LON SYMBOL COLOUR NAME   a plotter mark in slot 1..64\n"
    "  clear-mark SLOT\n"
    "  line SLOT COLOUR LAT,LON ...            a plotter line in slot 1..32, up to 100 nodes\n"
    "  clear-line SLOT\n"
    "  view LAT LON LAT LON                    the corners of the plotter's view\n"
    "  cursor LAT LON | cursor-off             the plotter's cursor, sent to the chart\n";

void Quit(int) { QCoreApplication::quit(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace velmara;
  bool replace = false;
  int kind = 2;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--replace") {
      replace = true;
    } else if (arg == "--kind" && i + 1 < argc && (std::strcmp(argv[i + 1], "keelplot") == 0 || std::strcmp(argv[i + 1], "tavoplot") == 0)) {
      kind = std::strcmp(argv[++i], "keelplot") == 0 ? 2 : 0;
    } else {
      std::fputs(Usage, stderr);
      return 2;
    }
  }
  QCoreApplication app(argc, argv);
  std::unique_ptr<plottersim::PlotterSim> sim;
  try {
    sim = std::make_unique<plottersim::PlotterSim>(replace);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "plotter-sim: %s (another simulator running? --replace removes stale blocks)\n", error.what());
    return 1;
  }
  // Blocks and port go with the program however it is asked to end.
  std::signal(SIGINT, Quit);
  std::signal(SIGTERM, Quit);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  platform::MessagePort window(PlotterWindowClass(kind), [](const platform::TWindowMessage& m) {
    if (m.number != CursorToPlotterMessage) return;
    if (const auto at = DecodeCursor(m.wParam, m.lParam))
      std::printf("cursor %.6f %.6f\n", at->first, at->second);
    else
      std::printf("cursor off\n");
  });
  const auto sendCursor = [](int64_t wParam, int64_t lParam) {
    if (!platform::PostMessage("TView3Dfrm", {CursorFromPlotterMessage, wParam, lParam})) std::printf("no chart\n");
  };
  // Standard input read as it comes, whole lines taken as commands.
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      input.setEnabled(false);
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      const std::string error = sim->Command(line, sendCursor);
      std::printf("%s\n", error.empty() ? ("ok " + line).c_str() : ("error " + error).c_str());
    }
  });
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &app, [&] {
    for (const std::string& line : sim->TakeChartObjects()) std::printf("%s\n", line.c_str());
  });
  poll.start(100);
  std::printf("plotter-sim: blocks %s, %s and %s created, window \"%s\"\n", "TVP_Data", "TVP_Marks", "TVP_Lines", PlotterWindowClass(kind));
  return app.exec();
}
