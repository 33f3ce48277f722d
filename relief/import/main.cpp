// velmara-import: registers downloaded relief grids for the chart's background.
#include <iostream>
#include <string>
#include <vector>

#include "relief/import/ImportCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return velmara::RunImport(arguments, std::cout, std::cerr);
}
