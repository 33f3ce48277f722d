// The catalogue of imported relief grids: what it keeps reads back exactly, the same file is
// registered once, and a damaged catalogue is reported by line and never thrown away.
#include "relief/ReliefCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "marks/DatabaseSettings.h"
#include "tests/relief/SyntheticGrids.h"

namespace velmara {
namespace {

// An entry with values that are not short decimals, such as 2.0000001, 1/240 and 1/3600, so a save
// that lost digits would fail the exact comparisons.
TReliefEntry Survey(const std::string& path) {
  TReliefEntry entry;
  entry.Path = path;
  entry.Driver = "GTiff";
  entry.Extent = {55.125, 2.0000001, 56.5, 3.75};
  entry.ResolutionX = 1.0 / 240;
  entry.ResolutionY = 1.0 / 3600;
  entry.ApproxMetres = 463.8333333333;
  entry.Sign = TVerticalSign::DepthsDown;
  entry.NoData = -32768;
  // Band 2 and overviews are set, so values other than the defaults must survive the round trip
  // too.
  entry.Band = 2;
  entry.HasOverviews = true;
  return entry;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every field is compared for exact equality, floating-point ones included.
void ExpectSameEntry(const TReliefEntry& a, const TReliefEntry& b) {
  EXPECT_EQ(a.Path, b.Path);
  EXPECT_EQ(a.GlobalRelief, b.GlobalRelief);
  EXPECT_EQ(a.Driver, b.Driver);
  EXPECT_EQ(a.Extent.South, b.Extent.South);
  EXPECT_EQ(a.Extent.West, b.Extent.West);
  EXPECT_EQ(a.Extent.North, b.Extent.North);
  EXPECT_EQ(a.Extent.East, b.Extent.East);
  EXPECT_EQ(a.ResolutionX, b.ResolutionX);
  EXPECT_EQ(a.ResolutionY, b.ResolutionY);
  EXPECT_EQ(a.ResolutionInDegrees, b.ResolutionInDegrees);
  EXPECT_EQ(a.ApproxMetres, b.ApproxMetres);
  EXPECT_EQ(a.Sign, b.Sign);
  EXPECT_EQ(a.NoData, b.NoData);
  EXPECT_EQ(a.Band, b.Band);
  EXPECT_EQ(a.HasOverviews, b.HasOverviews);
}

TEST(ReliefCatalogue, ReadsBackExactlyWhatItSaved) {
  test::TTempFolder folder;
  TReliefCatalogue catalogue;
  catalogue.Put(Survey("/data/relief/north sea.tif"));
  // A path holding a tab, a backslash and a newline, which a line of tab-separated fields must
  // escape to read back.
  TReliefEntry odd = Survey("/data/odd\tname\\with\nbreaks.nc");
  // No no-data value at all: the optional is left empty.
  odd.NoData.reset();
  odd.Sign = TVerticalSign::HeightsUp;
  odd.ResolutionInDegrees = false;
  odd.Extent = {-17.5, 170.25, -16.0, 190.75};  // published in 0 ... 360 longitudes
  catalogue.Put(odd);
  TReliefEntry global;
  global.Path = "/opt/velmara/etopo1.bi2";
  // A global relief entry carries only its path and the flag.
  global.GlobalRelief = true;
  catalogue.Put(global);

  const auto file = folder / "relief-catalogue.txt";
  ASSERT_EQ(SaveReliefCatalogue(catalogue, file), "");
  // Saving writes a .part file beside the target first; a successful save leaves none behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "relief-catalogue.txt.part"));
  const TCatalogueLoad load = LoadReliefCatalogue(file);
  ASSERT_TRUE(load.Ok()) << load.Error;
  ASSERT_EQ(load.Catalogue.Entries.size(), 3u);
  // Entries come back in the order they were put.
  for (std::size_t k = 0; k < 3; ++k) ExpectSameEntry(load.Catalogue.Entries[k], catalogue.Entries[k]);
}

TEST(ReliefCatalogue, RegistersAPathOnceAndAMissingFileIsEmpty) {
  TReliefCatalogue catalogue;
  catalogue.Put(Survey("/a.tif"));
  catalogue.Put(Survey("/b.tif"));
  TReliefEntry again = Survey("/a.tif");
  again.Sign = TVerticalSign::HeightsUp;
  // Putting the same path again replaces the entry rather than adding one.
  catalogue.Put(again);
  ASSERT_EQ(catalogue.Entries.size(), 2u);
  EXPECT_EQ(catalogue.Entries[0].Sign, TVerticalSign::HeightsUp);  // replaced where it was
  // Find returns a pointer into Entries, and null for an unknown path.
  EXPECT_EQ(catalogue.Find("/b.tif"), &catalogue.Entries[1]);
  EXPECT_EQ(catalogue.Find("/c.tif"), nullptr);

  test::TTempFolder folder;
  // A catalogue file that does not exist loads as an empty catalogue, not as an error.
  const TCatalogueLoad none = LoadReliefCatalogue(folder / "none.txt");
  EXPECT_TRUE(none.Ok());
  EXPECT_TRUE(none.Catalogue.Entries.empty());
}

TEST(ReliefCatalogue, ReportsADamagedFileByLineAndLeavesItAlone) {
  const std::string header = "velmara relief catalogue 1\n";
  // A valid grid line, so that an error in a later line must be reported by that line's own
  // number.
  const std::string good =
      "grid\tGTiff\t55\t2\t56\t3\t0.01\t0.01\tdegree\t1113\tdown\t-\t1\t0\t/data/a.tif\n";
  // Each case names the line the error must cite; the upside-down case swaps the first and third
  // extent values, 55 and 56, the relative path is a global entry without a leading folder, and
  // the bad escape is an unknown backslash sequence.
  const struct {
    const char* name;
    std::string text;
    const char* line;
  } Cases[] = {
      {"empty", "", "line 1"},
      {"other file", "{\"grids\": []}\n", "line 1"},
      {"cut short", header + good + "grid\tGTiff\t55\t2\t56\n", "line 3"},
      {"number", header + "grid\tGTiff\t55\t2\t5x\t3\t0.01\t0.01\tdegree\t1113\tdown\t-\t1\t0\t/data/a.tif\n", "line 2"},
      {"upside down", header + "grid\tGTiff\t56\t2\t55\t3\t0.01\t0.01\tdegree\t1113\tdown\t-\t1\t0\t/data/a.tif\n", "line 2"},
      {"sign", header + "grid\tGTiff\t55\t2\t56\t3\t0.01\t0.01\tdegree\t1113\tsideways\t-\t1\t0\t/a.tif\n", "line 2"},
      {"relative path", header + good + "global\tetopo1.bi2\n", "line 3"},
      {"bad escape", header + "global\t/data/\\q\n", "line 2"},
      {"unknown line", header + good + "survey\t/data/b.tif\n", "line 3"},
  };
  test::TTempFolder folder;
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder / "relief-catalogue.txt";
    // trunc rewrites the file for each case.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const TCatalogueLoad load = LoadReliefCatalogue(file);
    EXPECT_FALSE(load.Ok());
    EXPECT_NE(load.Error.find(c.line), std::string::npos) << load.Error;
    // A failed load returns no entries at all, not even those before the bad line.
    EXPECT_TRUE(load.Catalogue.Entries.empty());
    // The damaged file is left byte for byte as it was.
    EXPECT_EQ(Contents(file), c.text);
  }
}

TEST(ReliefCatalogue, AFailedSaveKeepsTheOldCatalogue) {
  test::TTempFolder folder;
  // The catalogue's name is taken by a folder: the move over it fails after the write.
  const auto blocked = folder / "relief-catalogue.txt";
  // A folder at the catalogue's path makes the final move fail after the .part file has been
  // written.
  std::filesystem::create_directory(blocked);
  TReliefCatalogue catalogue;
  catalogue.Put(Survey("/a.tif"));
  EXPECT_NE(SaveReliefCatalogue(catalogue, blocked), "");
  // The folder is untouched and the .part file is removed.
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_FALSE(std::filesystem::exists(folder / "relief-catalogue.txt.part"));
}

TEST(ReliefCatalogue, LivesBesideTheDatabaseAndKnowsTheGlobalReliefNames) {
  EXPECT_EQ(DefaultReliefCataloguePath().filename(), "relief-catalogue.txt");
  // The catalogue's folder is the database's folder.
  EXPECT_EQ(DefaultReliefCataloguePath().parent_path(), DefaultDatabasePath().parent_path());
  // Names match on the file name alone and regardless of case.
  for (const char* name : {"etopo2.dos", "/opt/x/etopo1.bi2", "ETOPO2.DOS"}) EXPECT_TRUE(IsGlobalReliefName(name)) << name;
  // A matching folder in the path or an extra suffix does not count, and etopo1.tif is not one of
  // the names either.
  for (const char* name : {"etopo1.tif", "/opt/etopo2.dos/grid.nc", "etopo2.dos.bak"}) EXPECT_FALSE(IsGlobalReliefName(name)) << name;
}

}  // namespace
}  // namespace velmara
