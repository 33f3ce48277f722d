// velmara-import as the skipper runs it: a line per file, the catalogue written once with what
// could be registered, the exit code telling whether everything was, and a damaged catalogue left
// alone.
#include "relief/import/ImportCommand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "relief/ReliefCatalogue.h"
#include "tests/relief/SyntheticGrids.h"

namespace velmara {
namespace {

// What one run of the command gave: its exit code and all it wrote to each stream.
struct TRun {
  int Code;
  std::string Out, Err;
};

// Runs the command in this process, with its output caught in string streams.
TRun Import(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = RunImport(arguments, out, err);
  return {code, out.str(), err.str()};
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ImportCommand : public ::testing::Test {
 protected:
  // Two files over the same grid: a GeoTIFF with a no-data value and nothing about its sign, and a
  // NetCDF of depths marked positive down.
  void SetUp() override {
    test::TSyntheticGrid grid;
    grid.West = 2.0;
    grid.North = 56.5;
    grid.NoData = -9999;
    ASSERT_EQ(test::WriteSyntheticGrid(folder / "bed.tif", "GTiff", grid), "");
    grid.BandMetadata = {{"NETCDF_VARNAME", "z"}, {"positive", "down"}};
    grid.WriteDepths = true;
    ASSERT_EQ(test::WriteSyntheticGrid(folder / "depths.nc", "netCDF", grid), "");
  }
  std::string Catalogue() const { return (folder / "catalogue.txt").string(); }

  test::TTempFolder folder;
};

TEST_F(ImportCommand, RegistersWhatItCanAndSaysWhichFailed) {
  const TRun run = Import({"--catalogue", Catalogue(), (folder / "depths.nc").string(), (folder / "bed.tif").string(),
                        (folder / "missing.tif").string(), (folder / "etopo2.dos").string()});
  // Exit code 1: the run finished but not every file was registered.
  EXPECT_EQ(run.Code, 1);
  // The GeoTIFF does not say what its values are: refused with the flags to give.
  EXPECT_TRUE(Holds(run.Err, "bed.tif: does not say whether")) << run.Err;
  EXPECT_TRUE(Holds(run.Err, "missing.tif: no such file")) << run.Err;
  EXPECT_TRUE(Holds(run.Out, "depths.nc: netCDF, 56.0000 to 56.5000 N, 2.0000 to 2.5000 E")) << run.Out;
  EXPECT_TRUE(Holds(run.Out, "depths down")) << run.Out;
  // The global relief file does not exist, yet it is registered by its name alone.
  EXPECT_TRUE(Holds(run.Out, "etopo2.dos: global relief file (path kept, never opened)")) << run.Out;
  EXPECT_TRUE(Holds(run.Out, "2 grids registered")) << run.Out;
  const TCatalogueLoad load = LoadReliefCatalogue(Catalogue());
  ASSERT_TRUE(load.Ok()) << load.Error;
  // The two registered entries were saved even though the run as a whole failed.
  EXPECT_EQ(load.Catalogue.Entries.size(), 2u);

  // Again with the flag: the GeoTIFF joins, the NetCDF is replaced (the flag wins), none doubled.
  const TRun again = Import({"--heights-up", "--catalogue", Catalogue(), (folder / "bed.tif").string(),
                          (folder / "depths.nc").string()});
  // Code 0 once every file named is registered.
  EXPECT_EQ(again.Code, 0) << again.Err;
  const TCatalogueLoad after = LoadReliefCatalogue(Catalogue());
  // The global entry from the first run stays, the GeoTIFF is added and the NetCDF replaced: three
  // entries.
  ASSERT_EQ(after.Catalogue.Entries.size(), 3u);
  const TReliefEntry* netcdf = after.Catalogue.Find((folder / "depths.nc").string());
  ASSERT_NE(netcdf, nullptr);
  // The sign given on the command line overrides the positive down that the NetCDF states.
  EXPECT_EQ(netcdf->Sign, TVerticalSign::HeightsUp);

  const TRun list = Import({"--catalogue", Catalogue(), "--list"});
  EXPECT_EQ(list.Code, 0);
  // The listing names every entry, the global file included.
  for (const char* name : {"bed.tif", "depths.nc", "etopo2.dos"}) EXPECT_TRUE(Holds(list.Out, name)) << list.Out;
}

TEST_F(ImportCommand, LeavesADamagedCatalogueAlone) {
  const std::string damaged = "velmara relief catalogue 1\ngrid\tGTiff\tbroken\n";
  std::ofstream(Catalogue(), std::ios::binary) << damaged;
  const TRun run = Import({"--depths-down", "--catalogue", Catalogue(), (folder / "bed.tif").string()});
  // A catalogue that cannot be read stops the import with code 1, and the file is not rewritten.
  EXPECT_EQ(run.Code, 1);
  EXPECT_TRUE(Holds(run.Err, "line 2")) << run.Err;
  std::ifstream in(Catalogue(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), damaged);
}

TEST_F(ImportCommand, RefusesCommandLinesItDoesNotUnderstand) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
  } Cases[] = {
      {"both signs", {"--heights-up", "--depths-down", "a.tif"}, "exclude each other"},
      {"no files", {"--heights-up"}, "no files"},
      {"list with files", {"--list", "a.tif"}, "--list takes no files"},
      {"unknown option", {"--deep", "a.tif"}, "unknown option --deep"},
      {"catalogue without path", {"a.tif", "--catalogue"}, "--catalogue needs a path"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    const TRun run = Import(arguments);
    // Code 2 marks a command line that was refused, each with its reason and the usage text.
    EXPECT_EQ(run.Code, 2);
    EXPECT_TRUE(Holds(run.Err, c.says)) << run.Err;
    EXPECT_TRUE(Holds(run.Err, "usage: velmara-import")) << run.Err;
  }
  // None of the refused runs creates a catalogue.
  EXPECT_FALSE(std::filesystem::exists(Catalogue()));
}

// The program itself lies beside the chart in the program folder (the tests run there).
TEST_F(ImportCommand, TheProgramIsBuiltBesideTheChart) {
  // Runs the built program from the working folder, with paths quoted for the shell and its errors
  // joined to its output.
  const std::string command = "./velmara-import --depths-down --catalogue '" + Catalogue() + "' '" +
                              (folder / "bed.tif").string() + "' 2>&1";
  // pclose is the deleter, so the pipe is closed even when an assertion returns early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
  // Released first so that pclose runs only once, here; its status is 0 only when the program
  // exited with 0.
  EXPECT_EQ(pclose(pipe.release()), 0) << output;
  EXPECT_TRUE(Holds(output, "bed.tif: GTiff")) << output;
  // Find gives null when the path is not in the catalogue.
  EXPECT_TRUE(LoadReliefCatalogue(Catalogue()).Catalogue.Find((folder / "bed.tif").string()));
}

}  // namespace
}  // namespace velmara
