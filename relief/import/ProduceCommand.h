#pragma once
// velmara-import --produce: the raster a load of the chart at a position would read, for scripts
// and checks.
//
//   velmara-import --produce LAT LON RESOLUTION OUT.dat [--deep-sea] [--catalogue PATH] [--database PATH]
//
// RESOLUTION is a map resolution as the chart lists it ("2 nm"; the deep-sea list with
// --deep-sea). The window is the one "Goto Location" loads for the position; the heights come
// from the relief catalogue and the soundings in the chart's database, as the chart draws them.
// Prints the window's corners and cell size and what went into it.

#include <iosfwd>
#include <string>
#include <vector>

namespace velmara {

// The arguments after "--produce". Returns 0 when the raster was written, 1 when it was not, 2 for
// a command line it does not understand.
int RunProduce(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace velmara
