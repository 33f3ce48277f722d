// Registering relief files: what each kind of file says about its values (heights up or depths
// down), the flag that overrides it, the extent and resolution read, and the files refused.
#include "relief/ReliefImport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/relief/SyntheticGrids.h"

namespace velmara {
namespace {

using test::TSyntheticGrid;

// Builds a grid of 60 x 40 pixels of 0.01 degrees with its north-west corner at 2.0 E, 56.5 N, so
// it spans 0.6 degrees east and 0.4 degrees south. The extent test below relies on exactly those
// spans.
TSyntheticGrid NorthSea() {
  TSyntheticGrid grid;
  grid.West = 2.0;
  grid.North = 56.5;
  grid.Step = 0.01;
  grid.Width = 60;
  grid.Height = 40;
  return grid;
}

// One row of the sign table. The driver and extension go together because the file is written with
// that GDAL driver. adjust edits the band description or metadata before writing, and flag is what
// the caller passes in.
struct SignCase {
  const char* name;
  const char* driver;
  const char* extension;
  std::function<void(TSyntheticGrid&)> adjust;
  std::optional<TVerticalSign> flag;
  std::optional<TVerticalSign> expected;  // nothing: refused, asking for the flag
};

// Covers four rules. A file that says nothing is refused unless a flag is given. A band
// description naming only depth or only elevation decides the sign, and one naming both is
// refused. NetCDF's positive attribute or an elevation variable name decides. A flag beats the
// file, as in the NetCDF positive down case with flag up, which gives HeightsUp.
TEST(ReliefImport, TellsHeightsFromDepthsByTheFileOrTheFlag) {
  const auto none = [](TSyntheticGrid&) {};
  const SignCase Cases[] = {
      {"GeoTIFF says nothing", "GTiff", "tif", none, std::nullopt, std::nullopt},
      {"GeoTIFF says nothing, flag up", "GTiff", "tif", none, TVerticalSign::HeightsUp, TVerticalSign::HeightsUp},
      {"GeoTIFF says nothing, flag down", "GTiff", "tif", none, TVerticalSign::DepthsDown, TVerticalSign::DepthsDown},
      {"GeoTIFF band named depth", "GTiff", "tif", [](TSyntheticGrid& g) { g.BandDescription = "Depth (m)"; },
       std::nullopt, TVerticalSign::DepthsDown},
      {"GeoTIFF band named elevation", "GTiff", "tif", [](TSyntheticGrid& g) { g.BandDescription = "Elevation"; },
       std::nullopt, TVerticalSign::HeightsUp},
      {"GeoTIFF names both", "GTiff", "tif", [](TSyntheticGrid& g) { g.BandDescription = "elevation or depth"; },
       std::nullopt, std::nullopt},
      {"NetCDF positive down", "netCDF", "nc",
       [](TSyntheticGrid& g) { g.BandMetadata = {{"NETCDF_VARNAME", "z"}, {"positive", "down"}, {"units", "m"}}; },
       std::nullopt, TVerticalSign::DepthsDown},
      {"NetCDF positive up", "netCDF", "nc",
       [](TSyntheticGrid& g) { g.BandMetadata = {{"NETCDF_VARNAME", "z"}, {"positive", "up"}}; }, std::nullopt,
       TVerticalSign::HeightsUp},
      {"NetCDF elevation variable", "netCDF", "nc",
       [](TSyntheticGrid& g) { g.BandMetadata = {{"NETCDF_VARNAME", "elevation"}}; }, std::nullopt,
       TVerticalSign::HeightsUp},
      {"NetCDF positive down, flag up", "netCDF", "nc",
       [](TSyntheticGrid& g) { g.BandMetadata = {{"NETCDF_VARNAME", "z"}, {"positive", "down"}}; },
       TVerticalSign::HeightsUp, TVerticalSign::HeightsUp},
      {"ESRI ASCII grid", "AAIGrid", "asc", none, std::nullopt, std::nullopt},
      {"ESRI ASCII grid, flag down", "AAIGrid", "asc", none, TVerticalSign::DepthsDown, TVerticalSign::DepthsDown},
      {"XYZ, flag up", "XYZ", "xyz", none, TVerticalSign::HeightsUp, TVerticalSign::HeightsUp},
  };
  // One folder serves every case, and the counter gives each case its own file name, so no case
  // reads a file written by another.
  test::TTempFolder folder;
  int n = 0;
  for (const SignCase& c : Cases) {
    SCOPED_TRACE(c.name);
    TSyntheticGrid grid = NorthSea();
    c.adjust(grid);
    const auto file = folder / ("grid" + std::to_string(n++) + "." + c.extension);
    // An empty string means the file was written; otherwise GDAL's message appears in the failure.
    ASSERT_EQ(test::WriteSyntheticGrid(file, c.driver, grid), "");
    const TImportResult result = InspectReliefFile({file, c.flag});
    // A refusal must name both flags so the user learns how to settle the sign.
    if (!c.expected) {
      EXPECT_FALSE(result.Entry);
      EXPECT_NE(result.Error.find("--heights-up"), std::string::npos) << result.Error;
      EXPECT_NE(result.Error.find("--depths-down"), std::string::npos) << result.Error;
      continue;
    }
    // ASSERT ends the case before the empty Entry would be dereferenced below.
    ASSERT_TRUE(result.Entry) << result.Error;
    EXPECT_EQ(result.Entry->Sign, *c.expected);
    EXPECT_EQ(result.Entry->Driver, c.driver);
  }
}

TEST(ReliefImport, BagElevationsArePositiveUp) {
  test::TTempFolder folder;
  TSyntheticGrid grid = NorthSea();
  grid.BandDescription = "depth";  // the format's rule wins over a stray name
  const auto file = folder / "survey.bag";
  const std::string written = test::WriteSyntheticGrid(file, "BAG", grid);
  ASSERT_EQ(written, "");
  // No flag is given, yet the file is accepted because the BAG format itself fixes the sign.
  const TImportResult result = InspectReliefFile({file, std::nullopt});
  ASSERT_TRUE(result.Entry) << result.Error;
  EXPECT_EQ(result.Entry->Sign, TVerticalSign::HeightsUp);
  EXPECT_EQ(result.Entry->Driver, "BAG");
}

TEST(ReliefImport, ReadsExtentResolutionNoDataAndOverviews) {
  test::TTempFolder folder;
  const struct {
    const char* name;
    double west, north;
    bool reference;
    const char* driver;
    std::vector<int> overviews;
  } Cases[] = {
      {"North Sea GeoTIFF with overviews", 2.0, 56.5, true, "GTiff", {2, 4}},
      {"0 to 360 longitudes across the date line", 179.5, -16.0, true, "GTiff", {}},
      {"ASCII grid without a reference system", -5.25, 70.4, false, "AAIGrid", {}},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    TSyntheticGrid grid = NorthSea();
    grid.West = c.west;
    grid.North = c.north;
    grid.WithReference = c.reference;
    grid.NoData = -9999;
    grid.Overviews = c.overviews;
    // The file is named after the case, with .tif for GTiff and .asc otherwise, since only those
    // two drivers appear here.
    const auto file = folder / (std::string(c.name) + (std::string(c.driver) == "GTiff" ? ".tif" : ".asc"));
    ASSERT_EQ(test::WriteSyntheticGrid(file, c.driver, grid), "");
    // HeightsUp is passed so the sign never causes a refusal in these cases.
    const TImportResult result = InspectReliefFile({file, TVerticalSign::HeightsUp});
    ASSERT_TRUE(result.Entry) << result.Error;
    const TReliefEntry& e = *result.Entry;
    EXPECT_EQ(e.Path, file.string());
    EXPECT_NEAR(e.Extent.West, c.west, 1e-9);
    EXPECT_NEAR(e.Extent.East, c.west + 0.6, 1e-9);
    EXPECT_NEAR(e.Extent.North, c.north, 1e-9);
    EXPECT_NEAR(e.Extent.South, c.north - 0.4, 1e-9);
    EXPECT_NEAR(e.ResolutionX, 0.01, 1e-12);
    EXPECT_NEAR(e.ResolutionY, 0.01, 1e-12);
    EXPECT_TRUE(e.ResolutionInDegrees);
    // For 0.01 degrees of latitude, 0.01 x about 111,320 m gives 1113.2 m. The east-west side
    // scales with the cosine of latitude, for example about 615 m at 56.5 N and about 1070 m at 16
    // S, so it never wins.
    EXPECT_NEAR(e.ApproxMetres, 1113.2, 0.5);  // the north-south side is the coarser
    EXPECT_EQ(e.NoData, -9999.0);
    EXPECT_EQ(e.HasOverviews, !c.overviews.empty());
    // Only a file without a reference system gets a note saying what was assumed.
    EXPECT_EQ(result.Note.empty(), c.reference) << result.Note;
    // The description shows the sign, the no-data value with two decimals and the resolution with
    // six decimals in degrees.
    const std::string line = DescribeReliefEntry(e);
    for (const char* part : {"heights up", "no-data -9999.00", "0.010000 x 0.010000 deg"})
      EXPECT_NE(line.find(part), std::string::npos) << line;
  }
}

TEST(ReliefImport, RefusesFilesItCannotPlaceOrRead) {
  test::TTempFolder folder;
  TSyntheticGrid metres = NorthSea();  // corner in metres, no reference system: cannot be placed
  metres.West = 430000;
  metres.North = 6200000;
  metres.Step = 50;
  metres.WithReference = false;
  ASSERT_EQ(test::WriteSyntheticGrid(folder / "metres.tif", "GTiff", metres), "");
  // This is a text file with a .tif extension, so the name alone must not make it a grid.
  std::ofstream(folder / "notes.tif") << "not a grid at all\n";

  const struct {
    const char* name;
    std::filesystem::path file;
    const char* says;
  } Cases[] = {
      {"no reference", folder / "metres.tif", "no geographic reference"},
      {"not a grid", folder / "notes.tif", "not a grid"},
      {"missing", folder / "gone.tif", "no such file"},
      {"folder", folder.path(), "not a file"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    // DepthsDown is given, so each refusal must come from placing or reading the file, not from
    // the sign.
    const TImportResult result = InspectReliefFile({c.file, TVerticalSign::DepthsDown});
    EXPECT_FALSE(result.Entry);
    EXPECT_NE(result.Error.find(c.says), std::string::npos) << result.Error;
  }
}

// Both names are accepted with extensions in lower and upper case. ETOPO1.BI2 is never created,
// and a relative name is turned into current_path() / name.
TEST(ReliefImport, KeepsTheGlobalReliefFilesByPathWithoutOpeningThem) {
  test::TTempFolder folder;
  // Neither content nor existence matters: the files are never opened.
  std::ofstream(folder / "etopo2.dos") << "whatever the format is";
  for (const auto& file : {folder / "etopo2.dos", folder / "ETOPO1.BI2"}) {
    SCOPED_TRACE(file.string());
    const TImportResult result = InspectReliefFile({file, std::nullopt});
    ASSERT_TRUE(result.Entry) << result.Error;
    EXPECT_TRUE(result.Entry->GlobalRelief);
    EXPECT_EQ(result.Entry->Path, file.string());
    // The driver stays empty because no GDAL driver looked at the file.
    EXPECT_TRUE(result.Entry->Driver.empty());
    EXPECT_NE(DescribeReliefEntry(*result.Entry).find("never opened"), std::string::npos);
  }
  // A name given from the current folder is kept as an absolute path.
  const TImportResult relative = InspectReliefFile({"etopo1.bi2", std::nullopt});
  ASSERT_TRUE(relative.Entry);
  EXPECT_EQ(relative.Entry->Path, (std::filesystem::current_path() / "etopo1.bi2").string());
}

}  // namespace
}  // namespace velmara
