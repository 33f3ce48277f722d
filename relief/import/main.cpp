// velmara-import: registers downloaded relief grids for the chart's background, and draws the
// raster of a chart window for scripts and checks.
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "relief/import/ImportCommand.h"
#include "relief/import/ProduceCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments.front() == "--produce") {
    // The soundings are read through the database driver, which wants an application object.
    QCoreApplication application(argc, argv);
    return velmara::RunProduce({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
  }
  return velmara::RunImport(arguments, std::cout, std::cerr);
}
