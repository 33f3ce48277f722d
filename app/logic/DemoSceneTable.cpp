/*
 * Keeps the four demo scenes in a function-local static array that is built on the first call and
 * returned by reference, so every caller reads the same entries. The two Torry Channel scenes
 * share a position and interval "5"; the Cook Strait pair share theirs and "100".
 */
#include "app/logic/DemoSceneTable.h"

namespace velmara {

const std::array<TDemoScene, 4>& DemoSceneTable() {
  static const std::array<TDemoScene, 4> scenes = {{
      {"btnScene1", "Inshore 2nm", "Torry Channel NZ", -41.216666, 174.32416666, 5, "5", "2 nm", 1, "myIS2nmRaster.dat", true},
      {"btnScene2", "Inshore 20nm", "Torry Channel NZ", -41.216666, 174.32416666, 48, "5", "20 nm", 4, "myIS5nmRaster.dat", true},
      {"btnScene3", "Deepsea 5nm", "Cook Strait NZ", -41.619666, 174.848, 12, "100", "5 nm", 0, "myDS10nmRaster.dat", false},
      {"btnScene4", "Deepsea 20nm", "Cook Strait NZ", -41.619666, 174.848, 48, "100", "20 nm", 2, "myDS20nmRaster.dat", false},
  }};
  return scenes;
}

}  // namespace velmara
