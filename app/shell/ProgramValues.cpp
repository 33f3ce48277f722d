/*
 * Resets the one function-local instance of the program-wide values for a program folder, and
 * builds file paths under that folder.
 */
#include "app/shell/ProgramValues.h"

namespace velmara {

void TProgramValues::Initialise(const std::string& programDir) {
  *this = TProgramValues();
  HalfGrid = GridSize / 2;
  ThirdGrid = GridSize / 3;
  ThreeQuarterGrid = (GridSize / 4) * 3;
  ProgramDir = programDir;
  while (ProgramDir.size() > 1 && ProgramDir.back() == '/') ProgramDir.pop_back();
  ProgramDirSlash = ProgramDir + "/";
}

TProgramValues& Program() {
  static TProgramValues values;
  return values;
}

std::string ProgramFile(const std::string& relative) { return Program().ProgramDir + "/" + relative; }

}  // namespace velmara
