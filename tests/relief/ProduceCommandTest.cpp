// velmara-import --produce: the raster of the window a load at a position reads, its corners and
// cell size printed; command lines it cannot take are refused with what it would take.
#include "relief/import/ProduceCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "relief/ReliefCatalogue.h"
#include "relief/ReliefImport.h"
#include "terrain/RasterFile.h"
#include "tests/marks/TempDatabase.h"
#include "tests/relief/SyntheticGrids.h"

namespace velmara {
namespace {

TEST(ProduceCommand, WritesTheWindowsRasterAndSaysWhere) {
  test::TTempFolder folder;
  // A fresh database for soundings, handed to the command with --database.
  test::TempDatabase database;
  test::TSyntheticGrid grid;
  grid.West = -1.8;
  grid.North = 57.6;
  grid.Width = 100;
  grid.Height = 60;
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "relief.tif", "GTiff", grid), "");
  // Imported with an explicit sign, since the synthetic GeoTIFF does not state one and would be
  // refused without it.
  const TImportResult imported = InspectReliefFile({folder / "relief.tif", TVerticalSign::HeightsUp});
  ASSERT_TRUE(imported.Entry) << imported.Error;
  TReliefCatalogue catalogue;
  catalogue.Put(*imported.Entry);
  ASSERT_EQ(SaveReliefCatalogue(catalogue, folder / "catalogue.txt"), "");

  std::ostringstream out, err;
  const std::string raster = (folder / "window.dat").string();
  // Position, resolution name and output file come first, then the catalogue and database options.
  ASSERT_EQ(RunProduce({"57.45", "-1.60", "2 nm", raster, "--catalogue", (folder / "catalogue.txt").string(), "--database",
                        database.file().string()},
                       out, err),
            0)
      << err.str();
  // The file holds exactly one raster's worth of bytes.
  EXPECT_EQ(std::filesystem::file_size(raster), RasterBytes);
  EXPECT_NE(out.str().find("window north-west 57.46"), std::string::npos) << out.str();
  // The 2 nm resolution gives 7 m cells, with heights in decimetres.
  EXPECT_NE(out.str().find("cell 7 m, heights in decimetres"), std::string::npos) << out.str();
  // Relief cells are printed as a count; 1048576 is 1024 × 1024.
  EXPECT_NE(out.str().find("relief cells 1048576"), std::string::npos) << out.str();
}

TEST(ProduceCommand, RefusesWhatItCannotTake) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {"a resolution not listed", {"57.45", "-1.60", "2 miles", "x.dat"}, "no map resolution \"2 miles\"; the inshore list: \""},
      {"a latitude past 85", {"86", "-1.60", "2 nm", "x.dat"}, "latitude 86"},
      {"a longitude that is not a number", {"57.45", "west", "2 nm", "x.dat"}, "longitude west"},
      {"no output file", {"57.45", "-1.60", "2 nm"}, "takes LAT LON RESOLUTION OUT.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out, err;
    // Each refusal exits with code 2 and says in its error what it could not take.
    EXPECT_EQ(RunProduce(c.arguments, out, err), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace velmara
