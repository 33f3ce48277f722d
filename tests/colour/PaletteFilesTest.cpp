/*
 * Tests how palette names map to .cpt files, how the palette list is built, and how custom
 * palettes are named, written and read back. The fixture gives each test a fresh root under the
 * temporary directory, holding a data folder and a custom Palettes folder, and removes it
 * afterwards. Only the custom folder is created up front, so DataDir exists only when a test makes
 * it. TPaletteColours turns a list of colours into file text that TDepthPalette::ReadText parses
 * back into bands.
 */
#include "colour/PaletteFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/resource.h>

namespace velmara {
namespace {

class PaletteFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent runs of the test binary from sharing one
    // folder.
    root = std::filesystem::temp_directory_path() / ("velmara-palettes-" + std::to_string(::getpid()));
    // The brace list fills DataDir and then CustomPalettes, in that order.
    folders = {root / "data", root / "Palettes"};
    std::filesystem::create_directories(folders.CustomPalettes);
  }
  // Removes the whole root with its files, so each test starts without the palettes a previous
  // test wrote.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
  TPaletteFolders folders;
};

// The numbered shipped names resolve into DataDir with the number shifted down by one ("#2" →
// pal1.cpt, "#8" → pal7.cpt), and the plotter's name shares pal7.cpt. Any other name, including
// "#10" past the shipped range, becomes name.cpt in CustomPalettes.
TEST_F(PaletteFilesTest, NamesResolveToFiles) {
  EXPECT_EQ(PaletteFileFor("Velmara #2", folders), folders.DataDir / "pal1.cpt");
  EXPECT_EQ(PaletteFileFor("Velmara #7", folders), folders.DataDir / "pal6.cpt");
  EXPECT_EQ(PaletteFileFor("Velmara #8", folders), folders.DataDir / "pal7.cpt");
  EXPECT_EQ(PaletteFileFor("Keelplot Pro", folders), folders.DataDir / "pal7.cpt");
  EXPECT_EQ(PaletteFileFor("Skerries O'Neill", folders), folders.CustomPalettes / "Skerries O'Neill.cpt");
  EXPECT_EQ(PaletteFileFor("Velmara #10", folders), folders.CustomPalettes / "Velmara #10.cpt");
}

TEST_F(PaletteFilesTest, ListHasTheShippedThenTheCustomPalettes) {
  // The custom files are written Zulu first, so the expected Alpha-then-Zulu order shows the list
  // is sorted by name and not by creation. notes.txt is left out because only .cpt files count.
  std::ofstream(folders.CustomPalettes / "Zulu.cpt") << "0 1 2 3 4 5 6 7\n";
  std::ofstream(folders.CustomPalettes / "Alpha.cpt") << "0 1 2 3 4 5 6 7\n";
  std::ofstream(folders.CustomPalettes / "notes.txt") << "not a palette\n";
  const auto items = ListPalettes(1, folders);
  const std::vector<std::string> expected = {"Velmara #7", "Velmara #2", "Velmara #3", "Velmara #4", "Velmara #5",
                                             "Velmara #6", "Velmara #7", "Velmara #8", "Alpha",      "Zulu"};
  EXPECT_EQ(items, expected);
  // A first argument of 2 changes the eighth entry to the plotter's palette name.
  EXPECT_EQ(ListPalettes(2, folders)[7], "Keelplot Pro");
}

TEST_F(PaletteFilesTest, TheHardnessAndRoughnessPaletteShipsAndTheSkippersOwnComesFirst) {
  std::filesystem::create_directories(folders.DataDir);
  // RoughHard.cpt in DataDir is listed as a ninth entry after the eight shipped ones.
  std::ofstream(folders.DataDir / "RoughHard.cpt") << "0 1 2 3 4 5 6 7\n";
  EXPECT_EQ(PaletteFileFor("RoughHard", folders), folders.DataDir / "RoughHard.cpt");
  std::vector<std::string> items = ListPalettes(1, folders);
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[8], "RoughHard");

  // Once a custom file of the same name exists, it takes precedence for the file lookup, while the
  // list still names it only once.
  std::ofstream(folders.CustomPalettes / "RoughHard.cpt") << "0 9 9 9 4 9 9 9\n";
  EXPECT_EQ(PaletteFileFor("RoughHard", folders), folders.CustomPalettes / "RoughHard.cpt");
  items = ListPalettes(1, folders);
  EXPECT_EQ(std::count(items.begin(), items.end(), "RoughHard"), 1) << "listed once";
}

TEST(PaletteColours, SavedDeepestFirstWithThreeCharacterChannels) {
  TPaletteColours colours;
  colours.Add({255, 0, 0});
  colours.Add({0, 255, 0});
  colours.Add({0, 0, 255});
  // Deepest colour first, each band 1000 deep: blue was added last and runs from 3000 to 2000,
  // blending into green. Each line goes from one colour at its deeper depth to the next shallower
  // one, and the last line repeats red down to 0. Channels are right-aligned in three characters,
  // while depths are not padded.
  EXPECT_EQ(colours.FileText(),
            "3000   0   0 255 2000   0 255   0\n"
            "2000   0 255   0 1000 255   0   0\n"
            "1000 255   0   0 0 255   0   0\n");
  // What the editor writes reads back as the same bands.
  TDepthPalette palette;
  ASSERT_EQ(palette.ReadText(colours.FileText()), 3);
  EXPECT_EQ(palette.GetSegment(0).Start(), (TRgb{0, 0, 255}));
  EXPECT_EQ(palette.GetSegment(2).End(), (TRgb{255, 0, 0}));

  TPaletteColours one;
  one.Add({7, 64, 255});
  // A single colour gives one flat band from 1000 to 0.
  EXPECT_EQ(one.FileText(), "1000   7  64 255 0   7  64 255\n");
}

TEST_F(PaletteFilesTest, SavingACustomPaletteWhereItIsRead) {
  // A name of only spaces is refused with this error text.
  EXPECT_EQ(CustomPaletteTarget("   ", folders).error, "ERROR: Please enter a color palette name");
  std::filesystem::remove_all(folders.CustomPalettes);  // the folder is made on the first save
  // The typed name is trimmed before it becomes the file name.
  TCustomPaletteTarget target = CustomPaletteTarget("  Cook Strait  ", folders);
  EXPECT_EQ(target.name, "Cook Strait");
  EXPECT_FALSE(target.exists);
  TPaletteColours colours;
  colours.Add({10, 20, 30});
  std::string error;
  // The custom folder was removed above, so this write must create it.
  ASSERT_TRUE(WritePaletteFile(target.file, colours.FileText(), error)) << error;
  EXPECT_EQ(PaletteFileFor("Cook Strait", folders), target.file);
  EXPECT_TRUE(CustomPaletteTarget("Cook Strait", folders).exists);
  TDepthPalette palette;
  EXPECT_TRUE(palette.LoadFile(target.file.string()).ok());
  EXPECT_EQ(ListPalettes(1, folders).back(), "Cook Strait");
  EXPECT_EQ(MissingPaletteMessage("/x/pal3.cpt"), "Missing palette file /x/pal3.cpt. Switching to default");
}

// Names with separators, a parent path, a leading dot, control characters, or a shipped name from
// "#1" to "#9" or the plotter's are refused. Quotes, non-ASCII letters, later numbers, RoughHard
// and inner dots are accepted, and the accepted files land directly in CustomPalettes.
TEST_F(PaletteFilesTest, NamesThatAreNoPlainPaletteAreRefused) {
  struct Case {
    const char* why;
    std::string typed;
    bool refused;
  };
  const Case cases[] = {
      {"a path upwards", "../evil", true},
      {"a sub-folder", "a/b", true},
      {"a backslash", "a\\b", true},
      {"a hidden file", ".hidden", true},
      {"a control character", std::string("tab\x01name"), true},
      {"a shipped depth palette", "Velmara #1", true},
      {"the last shipped name", "Velmara #9", true},
      {"the plotter's palette", "Keelplot Pro", true},
      {"a quote and non-ASCII", "Skerries O'Neill \u00c5s", false},
      {"a number past the shipped ones", "Velmara #10", false},
      {"the hardness palette, the skipper's own wins", "RoughHard", false},
      {"a dot inside", "Bank 2.5", false},
  };
  for (const Case& c : cases) {
    const TCustomPaletteTarget target = CustomPaletteTarget(c.typed, folders);
    EXPECT_EQ(!target.error.empty(), c.refused) << c.why << ": " << target.error;
    if (!c.refused) {
      EXPECT_EQ(target.file.parent_path(), folders.CustomPalettes) << c.why;
    }
  }
}

// The soft file-size limit drops to 16 bytes so the 4000-byte write fails partway. SIGXFSZ is
// ignored so that going over the limit makes the write return an error instead of ending the
// process. Both settings are put back right after the write, before any assertion can stop the
// test. The old text must survive intact, and no file with ".new" appended may remain.
TEST_F(PaletteFilesTest, AnOverwriteThatFailsKeepsTheOldPalette) {
  const std::filesystem::path file = folders.CustomPalettes / "Mine.cpt";
  const std::string old = "1000 255   0   0 0 255   0   0\n";
  std::string error;
  ASSERT_TRUE(WritePaletteFile(file, old, error)) << error;
  // The disk fills part way through the new text.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = WritePaletteFile(file, std::string(4000, '7'), error);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "Cannot write palette file " + file.string());
  std::ifstream in(file);
  std::stringstream kept;
  kept << in.rdbuf();
  EXPECT_EQ(kept.str(), old);
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

// Thirty colours fit; the thirty-first Add returns false and leaves the count at 30.
TEST(PaletteColours, ThirtyAtMost) {
  TPaletteColours colours;
  for (int i = 0; i < 30; ++i) EXPECT_TRUE(colours.Add({uint8_t(i), 0, 0}));
  EXPECT_FALSE(colours.Add({1, 2, 3}));
  EXPECT_EQ(colours.Count(), 30);
  EXPECT_EQ(colours.Entry(0), colours.Entry(1));
}

}  // namespace
}  // namespace velmara
