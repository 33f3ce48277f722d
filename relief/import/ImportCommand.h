#pragma once
// velmara-import: registers relief grids the skipper downloaded in the catalogue the chart warps
// its background from, and lists the catalogue.
//
//   velmara-import [--heights-up | --depths-down] [--catalogue PATH] FILE...
//   velmara-import [--catalogue PATH] --list
//
// Each file gets a line: what was registered (extent, resolution, sign, no-data, overviews) or
// why not. A sign flag holds for every file of the command and wins over what a file says. The
// catalogue is written once, after the last file; a damaged catalogue is not touched.

#include <iosfwd>
#include <string>
#include <vector>

namespace velmara {

// The command with its arguments (the program's name left out). Returns the exit code: 0 when
// every file was registered, 1 when one failed or the catalogue could not be read or written, 2
// for a command line it does not understand.
int RunImport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace velmara
