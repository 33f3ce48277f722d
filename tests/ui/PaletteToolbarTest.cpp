// The palette tool bar on the main window's real controls over a small terrain: palettes chosen
// from the list, ranges typed and applied, "Auto", block and smooth colours, the three kinds,
// contouring, the vertical scale, deleting a custom palette, the settings profiles, and the
// legend as painted.

#include "app/view/PaletteToolbar.h"

#include "controls/KVTTransBtn.h"
#include "terrain/MapResolution.h"
#include "tests/ui/ChartWindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSpinBox>

#include <fstream>

namespace velmara {
namespace {

namespace fs = std::filesystem;

// Heights in decimetres (inshore) from -188 m in the west to -12 m in the east.
std::vector<int16_t> Slope() {
  // Columns run west (x = 0) to east (x = 1023), and each column holds one height along y. The
  // integer division gives x = 0 → -1880, x = 512 → -1000 and x = 1023 → -120, so the map lies 12
  // ... 188 m deep, as the Auto checks expect.
  constexpr int N = 1024;
  std::vector<int16_t> grid(std::size_t(N) * N);
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y) grid[std::size_t(x) * N + y] = static_cast<int16_t>(-1880 + (1760 * x) / (N - 1));
  return grid;
}

// A palette of n bands; band i runs from (30i, 200 - 20i, 30) to (30i + 20, 190 - 20i, 40).
std::string PaletteText(int n) {
  std::string text;
  // Each line reads "z0 r g b z1 r g b", with z running 0 ... 100, 100 ... 200 and so on; for n =
  // 3 the last line is "200 60 160 30 300 80 150 40". The tool bar's range, not these z values,
  // sets the depths the bands cover (band 0 starts at -1000 on a first run).
  for (int i = 0; i < n; ++i)
    text += std::to_string(i * 100) + " " + std::to_string(30 * i) + " " + std::to_string(200 - 20 * i) + " 30 " +
            std::to_string(i * 100 + 100) + " " + std::to_string(30 * i + 20) + " " + std::to_string(190 - 20 * i) + " 40\n";
  return text;
}

// Start colour of band i exactly as PaletteText writes it; for i up to 6 every component stays
// within 0 ... 255, so the casts lose nothing.
TRgb BandStart(int i) { return {uint8_t(30 * i), uint8_t(200 - 20 * i), 30}; }

// Missing folders are created first, so a path under a fresh temporary folder works. The stream is
// a temporary, flushed and closed at the end of the statement, and an existing file is
// overwritten.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Drops the alpha of a grabbed pixel so it compares directly with palette TRgb values.
TRgb Rgb(QRgb pixel) { return {uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))}; }

// Every test gets a fresh tool bar, which loads its palettes and range anew.
class PaletteToolbarTest : public test::ChartWindowTest {
protected:
  // Runs once for the whole suite: pal0 ... pal7 (pal1 with three bands, the rest with seven) and
  // RoughHard go into data, and one terrain over the slope starts inshore with pal0, so every test
  // shares that terrain and must leave it as it found it.
  static void SetUpTestSuite() {
    // The process id in the folder name keeps concurrent runs from sharing or removing each
    // other's files.
    folder_ = new fs::path(fs::temp_directory_path() / ("velmara-palette-toolbar-" + std::to_string(::getpid())));
    fs::create_directories(*folder_ / "data");
    for (int n = 0; n < 8; ++n) Write(*folder_ / "data" / ("pal" + std::to_string(n) + ".cpt"), PaletteText(n == 1 ? 3 : 7));
    Write(*folder_ / "data" / "RoughHard.cpt", PaletteText(7));
    TChartTerrainSettings settings;
    settings.PaletteFile = (*folder_ / "data" / "pal0.cpt").string();
    settings.Inshore = true;
    StartTerrain(Slope(), settings);
  }
  static void TearDownTestSuite() {
    // The terrain is stopped before the folder holding the palette files it started from is
    // removed.
    StopTerrain();
    fs::remove_all(*folder_);
    delete folder_;
  }

  void SetUp() override {
    // Each test starts with an empty profile folder and a custom folder holding only Reef.cpt (two
    // bands), so a profile saved or a palette deleted in one test is gone before the next; this
    // all happens before the base set-up.
    fs::remove_all(Profiles());
    fs::create_directories(Profiles());
    fs::remove_all(Custom());
    Write(Custom() / "Reef.cpt", PaletteText(2));
    ChartWindowTest::SetUp();
  }
  void TearDown() override {
    // The tool bar was built on the fixture's controls, terrain and scene, so it is destroyed
    // before the base tear-down runs.
    toolbar_.reset();
    ChartWindowTest::TearDown();
  }

  static fs::path Profiles() { return *folder_ / "profiles"; }
  static fs::path Custom() { return *folder_ / "Palettes"; }

  // Builds a fresh tool bar for the calling test, replacing any earlier one. Its hooks record into
  // the fields below instead of showing dialogs, so tests read messages_, warnings_ and the
  // counters afterwards and steer the answers through yes_ and typedName_.
  TPaletteToolbar& Start() {
    TPaletteToolbarContext context;
    context.Palettes = {*folder_ / "data", Custom()};
    context.ProfileFolder = Profiles();
    // The unit is read through this lambda on each call, so assigning unit_ after Start changes
    // the unit the tool bar works in, which RangeAndLegendFollowTheDepthUnit relies on.
    context.Unit = [this] { return unit_; };
    TPaletteToolbarHooks hooks;
    hooks.ShowMessage = [this](const std::string& text) { messages_.push_back(text); };
    hooks.ShowWarning = [this](const std::string& text) { warnings_.push_back(text); };
    // Questions are recorded with the messages and answered with yes_; DeletingPalettes sets it to
    // false to answer No.
    hooks.Confirm = [this](const std::string& text) {
      messages_.push_back(text);
      return yes_;
    };
    // Only the caption is recorded; the reply is typedName_, which stays empty unless a test sets
    // it.
    hooks.AskText = [this](const std::string& caption, const std::string&, const std::string&) -> std::optional<std::string> {
      messages_.push_back(caption);
      return typedName_;
    };
    hooks.Beep = [this] { ++beeps_; };
    hooks.TerrainChanged = [this] { ++terrainChanges_; };
    hooks.ApplyLook = [this](bool night, int shading) { looks_.emplace_back(night, shading); };
    toolbar_ = std::make_unique<TPaletteToolbar>(controls_, *terrain_, *scene_, context, hooks);
    return *toolbar_;
  }

  template <typename T>
  T* Get(const char* name) const {
    T* widget = controls_.Get<T>(name);
    // EXPECT rather than ASSERT records a missing widget under its name and lets the helper still
    // return.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QComboBox* Box(const char* name) const { return Get<QComboBox>(name); }
  std::string Text(const char* name) const { return Box(name)->currentText().toStdString(); }
  // Emits the button's click signal directly, with no mouse events, so the window need not be
  // shown.
  void Click(const char* name) { emit Get<TKVTTransparentButton>(name)->OnClick(); }
  // Qt emits activated only on user interaction, so after setting the index the signal is emitted
  // by hand to reach the tool bar's handler. An item that is not listed fails the assertion and
  // returns before anything changes.
  void Choose(const char* box, const QString& item) {
    QComboBox* combo = Box(box);
    const int at = combo->findText(item);
    ASSERT_GE(at, 0) << item.toStdString();
    combo->setCurrentIndex(at);
    emit combo->activated(at);
  }
  void Type(const char* box, const QString& keys) {
    QLineEdit* edit = Box(box)->lineEdit();
    for (const QChar key : keys) {
      // Each character becomes a key press on the box's line edit: backspace as Key_Backspace,
      // every other character with key code 0 and only its text. Whatever filtering the box does
      // therefore sees the input as typed.
      QKeyEvent press(QEvent::KeyPress, key == u'\b' ? Qt::Key_Backspace : 0, Qt::NoModifier, QString(key));
      QApplication::sendEvent(edit, &press);
    }
  }
  void TriggerMenu(QMenu* menu, const char* name) {
    // The action is looked up by object name among the menu's children, so a renamed action fails
    // the assertion instead of doing nothing.
    QAction* action = menu->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  }
  TDepthPalette& Depth() { return terrain_->DepthPalette(); }
  // The strip on the terrain's "texture" material.
  TRgb TerrainStrip(int x) const {
    // The material's image packs red, green and blue into the top three bytes; each shift followed
    // by a uint8_t cast keeps one of them, and alpha is dropped.
    const scene::Material* texture = scene_->GLMaterialLibrary1.find("texture");
    const std::uint32_t rgba = texture->texture.image->pixel(x, 0);
    return {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8)};
  }
  // The legend painted at 223 pixels high (the tool bar's layout held off, as the window is not shown).
  QImage Legend() {
    // With the layout disabled, the geometry set next is not undone. That fixes the legend at (4,
    // 300), 142 × 223, the position that the range box checks rely on.
    controls_.pnlLeftToolbar->layout()->setEnabled(false);
    QWidget* legend = Get<QWidget>("DepthLegend");
    legend->setGeometry(4, 300, 142, 223);
    QImage image = legend->grab().toImage();
    // Setting VELMARA_LEGEND_DUMP to a file name saves the grabbed image there for inspection.
    if (const char* dump = std::getenv("VELMARA_LEGEND_DUMP")) image.save(dump);
    return image;
  }
  // The third and fourth materials of the terrain's combiner.
  std::array<std::string, 2> Combined() const {
    // Reads the first two entries of the shader's combinerMaterials: "texture" and "landtex" for
    // depth, and "detail" with "hard" or "rough" for the other kinds, as the tests expect.
    const scene::Material* shader = scene_->GLMaterialLibrary1.find("shader");
    return {shader->combinerMaterials[0], shader->combinerMaterials[1]};
  }
  // A pixel of a surface picture's middle row.
  TRgb Surface(const char* material, int x) const {
    // Row 512 is the middle of the 1024-row picture; the channels are unpacked as in TerrainStrip.
    const std::uint32_t rgba = scene_->GLMaterialLibrary1.find(material)->texture.image->pixel(x, 512);
    return {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8)};
  }
  // The renderer holds ten times the interval box's value, as the tests show: 100 gives 1000, 25
  // gives 250, and it holds 0 while contouring is off.
  int RendererInterval() const { return scene_->TerrainRenderer1->settings().contourInterval; }

  static fs::path* folder_;

  std::unique_ptr<TPaletteToolbar> toolbar_;
  // Texts passed to ShowMessage, Confirm and AskText land in messages_; those passed to
  // ShowWarning land in warnings_.
  std::vector<std::string> messages_, warnings_;
  std::optional<std::string> typedName_;
  // The answer to every Confirm.
  bool yes_ = true;
  int beeps_ = 0;
  // Counts TerrainChanged calls; tests compare it before and after an action to tell whether a
  // range was applied.
  int terrainChanges_ = 0;
  TDepthUnit unit_ = TDepthUnit::Metres;
  // One (night, shading) pair for each ApplyLook call.
  std::vector<std::pair<bool, int>> looks_;
};

fs::path* PaletteToolbarTest::folder_ = nullptr;

TEST_F(PaletteToolbarTest, FirstRunStartsWithTheDefaultsAndTakesTheAutomaticRangeAfterTheFirstFrame) {
  TPaletteToolbar& toolbar = Start();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(Get<QLabel>("lblType")->text(), "DEPTH");
  EXPECT_TRUE(Get<TKVTTransparentButton>("btnDepth")->Down());
  EXPECT_FALSE(Get<TKVTTransparentButton>("btnHard")->Down());
  EXPECT_TRUE(Get<TKVTTransparentButton>("btnColorSmooth")->Down());
  EXPECT_FALSE(Get<TKVTTransparentButton>("btnColorFlat")->Down());
  EXPECT_EQ(Get<QLabel>("lblContouring")->text(), "Contouring On");
  EXPECT_FALSE(Get<QWidget>("btnPalEditor")->isEnabled());
  EXPECT_TRUE(Box("minDepth")->isEnabled());

  QComboBox* palettes = Box("cbxPalette");
  // Ten entries: the eight pal files and RoughHard from data, then Reef from the custom folder,
  // which comes last.
  ASSERT_EQ(palettes->count(), 10);
  EXPECT_EQ(palettes->itemText(0), "Velmara #7");
  EXPECT_EQ(palettes->itemText(7), "Keelplot Pro");
  EXPECT_EQ(palettes->itemText(8), "RoughHard");
  EXPECT_EQ(palettes->itemText(9), "Reef");
  EXPECT_EQ(Text("cbxPalette"), "Velmara #7");
  EXPECT_EQ(Box("minDepth")->count(), 21) << "the inshore depth list";
  EXPECT_EQ(Box("cbxContourInterval")->itemText(0), "1");
  EXPECT_EQ(Text("cbxContourInterval"), "100");
  EXPECT_EQ(Text("cbxSavedSettings"), "#Inshore");
  EXPECT_EQ(Get<QSpinBox>("VEEdit")->value(), 2);
  // The renderer's z scale matches the form checked in VerticalScaleZeroIsTakenAsAHalf, value ×
  // 128 / cell / 10, here with value 2.
  EXPECT_FLOAT_EQ(scene_->TerrainRenderer1->scale().z, float(TerrainScaleZ(2, terrain_->CellSize(), 10)));

  // First-run range 0 ... 100 m (stored -1000 ... 0) until the first frame asks for "Auto".
  EXPECT_EQ(Text("minDepth"), "0");
  EXPECT_EQ(Text("maxDepth"), "100");
  EXPECT_EQ(Depth().Count(), 7);
  // Depths are stored in decimetres below zero with the deepest band first, so 100 m at the deep
  // end of band 0 is -1000.
  EXPECT_EQ(Depth().Segments[0].z0, -1000);
  // The box's 100 reaches the renderer as 1000 and the contour tracer as 100.
  EXPECT_EQ(RendererInterval(), 1000);
  EXPECT_EQ(terrain_->Source().Contours().Interval, 100);
  // Auto is only requested at this point; AfterFrame runs it against the loaded terrain.
  ASSERT_TRUE(toolbar.AutoPending());
  toolbar.AfterFrame();
  EXPECT_FALSE(toolbar.AutoPending());
  // The slope lies 12 ... 188 m deep: a step of 10 m from 10 m to one step beyond the deepest.
  EXPECT_EQ(Text("minDepth"), "10");
  EXPECT_EQ(Text("maxDepth"), "190");
  // Band 0 starts at 190 m and band 6 ends at 10 m, so the seven bands share 1800 dm, about 257 dm
  // each.
  EXPECT_EQ(Depth().Segments[0].z0, -1900);
  EXPECT_EQ(Depth().Segments[6].z1, -100);
  EXPECT_EQ(toolbar.Settings().depth.minimum, 10);
  EXPECT_EQ(toolbar.Settings().depth.maximum, 190);
  // Exactly one terrain change, the one the automatic range made.
  EXPECT_EQ(terrainChanges_, 1);
  // The terrain carries the strip as built.
  for (int x : {0, 100, 300, 511}) EXPECT_EQ(TerrainStrip(x), Depth().Strip[x]) << x;
}

TEST_F(PaletteToolbarTest, ChoosingTypingApplyingAndAuto) {
  Start();
  Choose("cbxPalette", "Velmara #2");
  // Velmara #2 maps to pal1, the only three-band file, which the count checks.
  EXPECT_EQ(Depth().Count(), 3) << "Velmara #2 is data/pal1.cpt";
  // Pixel 0 of the strip is the deepest end, so it shows band 0's start colour.
  EXPECT_EQ(TerrainStrip(0), BandStart(0));
  EXPECT_EQ(toolbar_->Settings().depth.paletteName, "Velmara #2");

  // Only digits and backspace reach the boxes; a valid range is applied at once.
  Box("maxDepth")->setEditText("");
  // Tracing the keys: 3 kept, a dropped, 0 kept, - dropped, 0 kept, . dropped, backspace removes
  // the second 0, and the last 0 gives 300.
  Type("maxDepth", "3a0-0.\b0");
  EXPECT_EQ(Text("maxDepth"), "300");
  EXPECT_EQ(Depth().Segments[0].z0, -3000);
  EXPECT_EQ(toolbar_->Settings().depth.maximum, 300);

  // An empty range changes nothing, and "Apply Changes" warns.
  Box("minDepth")->setEditText("300");
  // A minimum of 300 against a maximum of 300 is an empty range, so the bands keep the 0 ... 300 m
  // range applied before.
  EXPECT_EQ(Depth().Segments[0].z0, -3000);
  EXPECT_EQ(Depth().Segments[2].z1, 0);
  Click("btnApply");
  // Apply on the empty range beeps once and warns once instead of applying.
  EXPECT_EQ(beeps_, 1);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Warning! Invalid palette range. Please adjust before applying.");

  Box("minDepth")->setEditText("50");
  // Remembered so the next check sees exactly the one change Apply makes.
  const int changes = terrainChanges_;
  Click("btnApply");
  EXPECT_EQ(warnings_.size(), 1u);
  // The shallow end of band 2, the last band, now sits at 50 m.
  EXPECT_EQ(Depth().Segments[2].z1, -500);
  EXPECT_EQ(terrainChanges_, changes + 1) << "the boat goes back on the terrain";

  // Every area command takes the range of the loaded map.
  for (const char* area : {"ImediateArea1", "HalfArea1", "FullArea1"}) {
    // The minimum is spoiled first so each command has to write 10 ... 190 m back; all three give
    // the same range because the slope covers the whole map.
    Box("minDepth")->setEditText("0");
    TriggerMenu(toolbar_->AutoMenu(), area);
    EXPECT_EQ(Text("minDepth"), "10") << area;
    EXPECT_EQ(Text("maxDepth"), "190") << area;
  }
  EXPECT_EQ(Depth().Segments[0].z0, -1900);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(PaletteToolbarTest, BlockAndSmoothColoursAndTheLegend) {
  Start();
  toolbar_->AfterFrame();  // 10 ... 190 m
  // With block colours, every strip pixel of a band takes that band's start colour.
  Click("btnColorFlat");
  EXPECT_TRUE(Get<TKVTTransparentButton>("btnColorFlat")->Down());
  EXPECT_FALSE(Get<TKVTTransparentButton>("btnColorSmooth")->Down());
  EXPECT_FALSE(Depth().Smooth);
  EXPECT_EQ(TerrainStrip(10), BandStart(0));
  // Pixel 83 falls in band 1, which covers pixels 73 ... 145.
  EXPECT_EQ(TerrainStrip(73 + 10), BandStart(1)) << "512 div 7 = 73 pixels a band";

  // 223 pixels for 7 bands: 31 a band, shallowest (band 6) on top, block colours.
  QImage legend = Legend();
  // Column 1 lies inside the white frame.
  EXPECT_EQ(Rgb(legend.pixel(1, 5)), (TRgb{255, 255, 255})) << "the frame";
  for (int k = 0; k < 7; ++k) {
    // One frame row comes first, then 31 rows per band, so band k starts at row 1 + 31k. Rows top
    // + 2 and top + 28 lie inside the band and row top + 30 holds the black separating line; 7 ×
    // 31 + 1 = 218 rows fit in 223.
    const int top = 1 + 31 * k;
    EXPECT_EQ(Rgb(legend.pixel(10, top + 2)), BandStart(6 - k)) << k;
    EXPECT_EQ(Rgb(legend.pixel(10, top + 28)), BandStart(6 - k)) << k;
    if (k < 6) {
      EXPECT_EQ(Rgb(legend.pixel(10, top + 30)), (TRgb{0, 0, 0})) << "the line under band " << 6 - k;
    }
  }
  // Row 31 is top + 30 of the first band, where a tick sits at column 22.
  EXPECT_EQ(Rgb(legend.pixel(22, 31)), (TRgb{0, 0, 0})) << "a tick at the lower edge of the top band";
  const TLegendLayout layout = toolbar_->Legend().Layout();
  ASSERT_EQ(layout.labels.size(), 6u);
  // Six labels mark the six inner edges. Each band covers (190 - 10) / 7 = 25.7 m, so the first
  // edge is 10 + 25.7 = 35.7, shown as 36, and the sixth is 10 + 6 × 25.7 = 164.3, shown as 164.
  EXPECT_EQ(layout.labels.front().text, "36") << "190 m spread over 7 bands from 10 m: the first edge at 36 m";
  EXPECT_EQ(layout.labels.back().text, "164");
  // The range boxes sit on the legend's top edge and on the lower end of its last band.
  EXPECT_EQ(Box("minDepth")->y(), 300 - Box("minDepth")->height() / 2);
  EXPECT_EQ(Box("maxDepth")->y(), 300 + 1 + 7 * 31 - Box("maxDepth")->height() / 2);
  EXPECT_EQ(Box("maxDepth")->x(), 4 + 28);

  Click("btnColorSmooth");
  EXPECT_TRUE(Depth().Smooth);
  legend = Legend();
  // Band 6 (on top) blends from its end colour at the top to its start colour at the bottom.
  const TRgb start = BandStart(6), end{6 * 30 + 20, 190 - 120, 40};
  // Row 1 is the top of band 6 and row 29 is near its bottom.
  EXPECT_NEAR(Rgb(legend.pixel(10, 1)).r, end.r, 3);
  EXPECT_NEAR(Rgb(legend.pixel(10, 29)).r, start.r, 3);
  // Smooth colouring still starts band 0 with its start colour, but pixel 60, inside the 73-pixel
  // band, has moved towards the end colour.
  EXPECT_EQ(TerrainStrip(0), BandStart(0));
  EXPECT_NE(TerrainStrip(60), BandStart(0)) << "smooth: the band blends towards its end colour";
}

// The range boxes and the legend speak the depth unit in force when they are read, so a switch to
// feet keeps the colours on the same depths and labels the band edges in feet.
TEST_F(PaletteToolbarTest, RangeAndLegendFollowTheDepthUnit) {
  Start();
  toolbar_->AfterFrame();  // 10 ... 190 m
  // The deep end in decimetres at 10 ... 190 m, kept for comparison after the unit switch.
  const int deepest = Depth().Segments[0].z0;
  const std::string metresLabel = toolbar_->Legend().Layout().labels.front().text;
  EXPECT_EQ(metresLabel, "36");

  // From here the boxes are read in feet. 33 ft is about 10.1 m and 623 ft about 189.9 m, so the
  // deep end should land within 2 dm of where it was.
  unit_ = TDepthUnit::Feet;
  Box("minDepth")->setEditText("33");
  Box("maxDepth")->setEditText("623");
  EXPECT_NEAR(Depth().Segments[0].z0, deepest, 2) << "623 ft is 190 m: the deepest colour stays where it was";
  const TLegendLayout feet = toolbar_->Legend().Layout();
  ASSERT_FALSE(feet.labels.empty());
  // In feet each band covers (623 - 33) / 7 = 84.3, so the first edge is 33 + 84.3 = 117.3, close
  // to 36 m × 3.2808 = 118.1.
  EXPECT_NEAR(std::stoi(feet.labels.front().text), 36 * 3.2808, 4) << "the first band edge in feet";
}

TEST_F(PaletteToolbarTest, HardnessAndRoughnessKeepTheirOwnRangesAndPalettes) {
  Start();
  toolbar_->AfterFrame();
  // Hardness has its own range, 0 ... 10000 before any change, and its own 14-entry list.
  Click("btnHard");
  EXPECT_EQ(toolbar_->Kind(), TPaletteKind::pkHardness);
  EXPECT_EQ(Get<QLabel>("lblType")->text(), "HARD");
  EXPECT_TRUE(Get<TKVTTransparentButton>("btnHard")->Down());
  EXPECT_FALSE(Get<TKVTTransparentButton>("btnDepth")->Down());
  EXPECT_EQ(Text("minDepth"), "0");
  EXPECT_EQ(Text("maxDepth"), "10000");
  EXPECT_EQ(Box("minDepth")->count(), 14);
  EXPECT_EQ(Box("minDepth")->toolTip(), "Minimum hardness color range");
  EXPECT_EQ(scene_->hudInfo->text(), "Hardness Palette");
  // The terrain shows the hardness picture over the detail picture: the deep west reads hardest.
  EXPECT_EQ(Combined(), (std::array<std::string, 2>{"detail", "hard"}));
  // The west column (x = 0) carries band 0's start colour; the east column carries a different
  // colour.
  EXPECT_EQ(Surface("hard", 0), BandStart(0));
  EXPECT_NE(Surface("hard", 1023), BandStart(0));
  // The legend shows the hardness palette's plain values.
  const TLegendLayout hard = toolbar_->Legend().Layout();
  ASSERT_FALSE(hard.labels.empty());
  // Each band covers (10000 - 0) / 7 = 1428.6, so the first edge reads 1429.
  EXPECT_EQ(hard.labels.front().text, "1429");

  // Editing the box writes into the hardness settings only.
  Box("maxDepth")->setEditText("7000");
  EXPECT_EQ(toolbar_->Settings().hardness.maximum, 7000);
  EXPECT_EQ(toolbar_->Settings().depth.maximum, 190) << "the depth range stays";

  // Roughness starts at its own 0 ... 10000, not at the 7000 just set for hardness.
  Click("btnRough");
  EXPECT_EQ(Get<QLabel>("lblType")->text(), "ROUGH");
  EXPECT_EQ(Text("maxDepth"), "10000");
  EXPECT_EQ(scene_->hudInfo->text(), "Roughness Palette");
  EXPECT_EQ(Combined(), (std::array<std::string, 2>{"detail", "rough"}));

  // Back on depth, the boxes, the 21-entry list and the tool tip all come from the depth settings
  // again, and the HUD text is cleared.
  Click("btnDepth");
  EXPECT_EQ(Get<QLabel>("lblType")->text(), "DEPTH");
  EXPECT_EQ(Text("minDepth"), "10");
  EXPECT_EQ(Text("maxDepth"), "190");
  EXPECT_EQ(Box("minDepth")->count(), 21);
  EXPECT_EQ(Box("minDepth")->toolTip(), "Minimum depth color range");
  EXPECT_EQ(Combined(), (std::array<std::string, 2>{"texture", "landtex"}));
  EXPECT_EQ(scene_->hudInfo->text(), "");
  // "Auto" reads depths only: with hardness active it leaves the boxes alone.
  Click("btnHard");
  // The hardness maximum set earlier survived both switches.
  EXPECT_EQ(Text("maxDepth"), "7000");
  TriggerMenu(toolbar_->AutoMenu(), "FullArea1");
  EXPECT_EQ(Text("maxDepth"), "7000");
}

TEST_F(PaletteToolbarTest, ContouringOffAndOnAndTheInterval) {
  Start();
  // Turning contouring off raises the button, disables the interval box and gives the renderer 0.
  Click("btnContours");
  EXPECT_FALSE(Get<TKVTTransparentButton>("btnContours")->Down());
  EXPECT_EQ(Get<QLabel>("lblContouring")->text(), "Contouring Off");
  EXPECT_FALSE(Box("cbxContourInterval")->isEnabled());
  EXPECT_EQ(RendererInterval(), 0);

  Click("btnContours");
  EXPECT_EQ(Get<QLabel>("lblContouring")->text(), "Contouring On");
  EXPECT_TRUE(Box("cbxContourInterval")->isEnabled());
  // Turning it on again sends the box's 100 back to the renderer as 1000.
  EXPECT_EQ(RendererInterval(), 1000);

  // The tracer takes a new interval at once, the renderer at the next range application.
  Box("cbxContourInterval")->setEditText("25");
  EXPECT_EQ(terrain_->Source().Contours().Interval, 25);
  EXPECT_EQ(RendererInterval(), 1000);
  Click("btnApply");
  EXPECT_EQ(RendererInterval(), 250);
  // A value that is not a number gives the tracer 100, not the 25 set before.
  Box("cbxContourInterval")->setEditText("deep");
  EXPECT_EQ(terrain_->Source().Contours().Interval, 100);
}

TEST_F(PaletteToolbarTest, VerticalScaleZeroIsTakenAsAHalf) {
  Start();
  const int cell = terrain_->CellSize();
  QSpinBox* scale = Get<QSpinBox>("VEEdit");
  // 0 is not used as it stands: it becomes 0.5, so the z scale is 0.5 × 128 / cell / 10.
  scale->setValue(0);
  EXPECT_DOUBLE_EQ(terrain_->VerticalExaggeration(), 0.5);
  EXPECT_FLOAT_EQ(scene_->TerrainRenderer1->scale().z, float(0.5 * 128 / cell / 10));
  scale->setValue(10);
  EXPECT_FLOAT_EQ(scene_->TerrainRenderer1->scale().z, float(10.0 * 128 / cell / 10));
  EXPECT_EQ(toolbar_->CurrentProfile().verticalScale, 10);
  // One terrain change for each of the two values set.
  EXPECT_EQ(terrainChanges_, 2);
  // A move to another cell size keeps the exaggeration the box shows.
  terrain_->SetCellSize(cell + 1);
  EXPECT_FLOAT_EQ(scene_->TerrainRenderer1->scale().z, float(10.0 * 128 / (cell + 1) / 10));
  terrain_->SetCellSize(cell);
}

TEST_F(PaletteToolbarTest, DeletingPalettes) {
  Start();
  Choose("cbxPalette", "Velmara #2");
  // A palette from the data folder is refused with a message.
  Click("btnDelete");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Can not delete a Velmara palette.");

  Choose("cbxPalette", "Reef");
  EXPECT_EQ(Depth().Count(), 2);
  QMenu* menu = toolbar_->DeletePaletteMenu();
  // Shown with a custom palette chosen, the menu enables its delete item.
  emit menu->aboutToShow();
  EXPECT_TRUE(menu->findChild<QAction*>("mnuDeleteCustomPalette")->isEnabled());

  yes_ = false;
  // Confirm answers No, so the file stays.
  Click("btnDelete");
  EXPECT_TRUE(fs::exists(Custom() / "Reef.cpt")) << "answered No";
  yes_ = true;
  const int changes = terrainChanges_;
  // Yes: the file goes, the entry leaves the list, and the first entry, with seven bands, takes
  // its place.
  Click("btnDelete");
  EXPECT_EQ(messages_.back(), "Are you sure you want to delete palette Reef ?");
  EXPECT_FALSE(fs::exists(Custom() / "Reef.cpt"));
  EXPECT_EQ(Box("cbxPalette")->findText("Reef"), -1);
  EXPECT_EQ(Text("cbxPalette"), "Velmara #7");
  EXPECT_EQ(Depth().Count(), 7);
  const int applied = terrainChanges_;
  EXPECT_GT(applied, changes);
  // Another Apply was queued; running the event loop lets it add exactly one more change.
  QCoreApplication::processEvents();
  EXPECT_EQ(terrainChanges_, applied + 1) << "Apply runs once more after the event";
  // With a built-in palette chosen, the item is disabled.
  emit menu->aboutToShow();
  EXPECT_FALSE(menu->findChild<QAction*>("mnuDeleteCustomPalette")->isEnabled());
}

TEST_F(PaletteToolbarTest, APaletteFromTheEditorIsListedOnceChosenAndApplied) {
  Start();
  TPaletteColours colours;
  colours.Add({200, 10, 10});
  colours.Add({10, 10, 200});
  std::string error;
  ASSERT_TRUE(WritePaletteFile(Custom() / "Home Bank.cpt", colours.FileText(), error)) << error;
  const int entries = Box("cbxPalette")->count();
  const int changes = terrainChanges_;
  // With true the name is added to the list, then chosen and applied from the two-colour file.
  toolbar_->CustomPaletteSaved("Home Bank", true);
  EXPECT_EQ(Box("cbxPalette")->count(), entries + 1);
  EXPECT_EQ(Text("cbxPalette"), "Home Bank");
  EXPECT_EQ(Depth().Count(), 2);
  EXPECT_GT(terrainChanges_, changes) << "applied";
  // Saved over: chosen again, not listed twice.
  Choose("cbxPalette", "Velmara #2");
  // With false the name is already listed, so it is chosen again and the count stays.
  toolbar_->CustomPaletteSaved("Home Bank", false);
  EXPECT_EQ(Box("cbxPalette")->count(), entries + 1);
  EXPECT_EQ(Text("cbxPalette"), "Home Bank");
}

TEST_F(PaletteToolbarTest, AMissingPaletteSwitchesToTheFirstEntry) {
  Start();
  // The file is removed after the list was built, so Reef is still listed but cannot be read.
  fs::remove(Custom() / "Reef.cpt");
  // Choosing it beeps once, names the missing path and falls back to the first entry.
  Choose("cbxPalette", "Reef");
  EXPECT_EQ(beeps_, 1);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_[0], "Missing palette file " + (Custom() / "Reef.cpt").string() + ". Switching to default");
  EXPECT_EQ(Text("cbxPalette"), "Velmara #7");
  EXPECT_EQ(Depth().Count(), 7);
}

TEST_F(PaletteToolbarTest, ProfilesAreSavedSelectedAndDeleted) {
  Start();
  toolbar_->AfterFrame();
  Choose("cbxPalette", "Reef");
  Click("btnContours");
  Get<QSpinBox>("VEEdit")->setValue(5);
  // Night colours at 10 % shading (the look's controls, as the look leaves them).
  Get<TKVTTransparentButton>("btnMoon")->SetDown(true);
  Box("cbxShading")->addItems({"1%", "10%", "20%", "50%", "100%"});
  Box("cbxShading")->setCurrentIndex(1);
  // Spaces around the name are trimmed, so the file is "Skipper One.sett".
  typedName_ = "  Skipper One  ";
  TriggerMenu(toolbar_->ProfileMenu(), "mnuSavesettings");
  ASSERT_TRUE(fs::exists(Profiles() / "Skipper One.sett"));
  EXPECT_EQ(messages_.back(), "Save Config File");
  EXPECT_EQ(Text("cbxSavedSettings"), "Skipper One");

  // Other values, then the profile again.
  Choose("cbxPalette", "Velmara #2");
  Click("btnContours");
  Box("maxDepth")->setEditText("500");
  Get<QSpinBox>("VEEdit")->setValue(1);
  // The drop-down re-reads the profile folder, which lists the new file.
  toolbar_->cbxSavedSettingsDropDown();
  EXPECT_GE(Box("cbxSavedSettings")->findText("Skipper One"), 0);
  looks_.clear();
  // The trailing space still selects the profile. Its night look and shading come back through
  // ApplyLook, and the palette, range, contouring and scale return to what was saved.
  toolbar_->cbxSavedSettingsChange("Skipper One ");
  EXPECT_EQ(looks_, (std::vector<std::pair<bool, int>>{{true, 1}})) << "night and 10 % come back";
  EXPECT_EQ(Text("cbxPalette"), "Reef");
  EXPECT_EQ(Depth().Count(), 2);
  EXPECT_EQ(Text("maxDepth"), "190");
  EXPECT_EQ(Depth().Segments[0].z0, -1900);
  EXPECT_EQ(Get<QLabel>("lblContouring")->text(), "Contouring Off");
  EXPECT_EQ(RendererInterval(), 0);
  EXPECT_EQ(Get<QSpinBox>("VEEdit")->value(), 5);

  // A file that does not read says so and leaves the defaults.
  Write(Profiles() / "Broken.sett", "10\nnot a number\n");
  toolbar_->cbxSavedSettingsDropDown();
  toolbar_->cbxSavedSettingsChange("Broken");
  ASSERT_FALSE(messages_.empty());
  // rfind at position 0 returns 0 only when the message starts with the given text.
  EXPECT_EQ(messages_.back().rfind("Could not read saved settings. ", 0), 0u) << messages_.back();
  EXPECT_EQ(Text("maxDepth"), "100");
  EXPECT_EQ(Text("cbxPalette"), "Velmara #7");

  // A name that is not listed selects nothing.
  const std::size_t before = messages_.size();
  // A name with no file selects nothing and shows no message.
  toolbar_->cbxSavedSettingsChange("Nobody");
  EXPECT_EQ(messages_.size(), before);

  Box("cbxSavedSettings")->setEditText("#Inshore");
  // An empty file under the system name exists, so the later existence check shows it was kept
  // rather than never there.
  Write(Profiles() / "#Inshore.sett", "");
  TriggerMenu(toolbar_->ProfileMenu(), "mnuDeletecurrentprofile");
  EXPECT_EQ(messages_.back(), "Can not delete a system profile");
  EXPECT_TRUE(fs::exists(Profiles() / "#Inshore.sett"));

  Box("cbxSavedSettings")->setEditText("Skipper One");
  // Deleting a user profile removes its file and its entry, and selects the first entry.
  TriggerMenu(toolbar_->ProfileMenu(), "mnuDeletecurrentprofile");
  EXPECT_FALSE(fs::exists(Profiles() / "Skipper One.sett"));
  EXPECT_EQ(Box("cbxSavedSettings")->findText("Skipper One"), -1);
  EXPECT_EQ(Box("cbxSavedSettings")->currentIndex(), 0);
}

TEST_F(PaletteToolbarTest, StartsWithTheSavedSystemProfile) {
  // The inshore defaults, with every field the test later reads back changed.
  TSettingsProfile saved = ProfileDefaults(true);
  saved.palettes.depth = {20, 60, "Reef"};
  saved.palettes.hardness = {0, 5000, "Gone"};
  saved.contoursOn = false;
  saved.smoothColours = false;
  saved.verticalScale = 3.5;
  saved.contourInterval = 5;
  Write(Profiles() / "#Inshore.sett", ProfileText(saved));

  std::vector<std::string> logged;
  // The handler captures a local vector, so it is installed only around Start and cleared before
  // that vector goes out of scope; the terrain outlives this test.
  terrain_->OnError = [&](const std::string& text) { logged.push_back(text); };
  TPaletteToolbar& toolbar = Start();
  terrain_->OnError = nullptr;
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_EQ(logged.size(), 1u) << "the missing hardness palette is logged, not shown";
  EXPECT_NE(logged[0].find("Gone.cpt"), std::string::npos) << logged[0];
  // A saved range means no Auto is pending.
  EXPECT_FALSE(toolbar.AutoPending());
  EXPECT_EQ(Text("cbxPalette"), "Reef");
  EXPECT_EQ(Depth().Count(), 2);
  EXPECT_FALSE(Depth().Smooth);
  EXPECT_EQ(Text("minDepth"), "20");
  EXPECT_EQ(Text("maxDepth"), "60");
  // 60 m is stored as -600 at the deep end of band 0.
  EXPECT_EQ(Depth().Segments[0].z0, -600);
  EXPECT_EQ(Get<QLabel>("lblContouring")->text(), "Contouring Off");
  EXPECT_EQ(Text("cbxContourInterval"), "5");
  EXPECT_EQ(RendererInterval(), 0);
  EXPECT_EQ(Get<QSpinBox>("VEEdit")->value(), 4) << "3.5 rounds half to even";
  EXPECT_EQ(toolbar.CurrentProfile().verticalScale, 3.5) << "kept as saved until the scale is changed";
}

// The depth palette the profile names is missing at start-up: the skipper is told, the chart takes
// the first palette; the missing hardness palette is only logged.
TEST_F(PaletteToolbarTest, AMissingDepthPaletteAtStartUpIsSaidAndTheOthersLogged) {
  TSettingsProfile saved = ProfileDefaults(true);
  saved.palettes.depth = {20, 60, "Sunk"};
  saved.palettes.hardness = {0, 5000, "Gone"};
  Write(Profiles() / "#Inshore.sett", ProfileText(saved));

  std::vector<std::string> logged;
  terrain_->OnError = [&](const std::string& text) { logged.push_back(text); };
  Start();
  terrain_->OnError = nullptr;
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("Missing palette file"), std::string::npos) << messages_[0];
  EXPECT_NE(messages_[0].find("Sunk.cpt"), std::string::npos) << messages_[0];
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Gone.cpt"), std::string::npos) << logged[0];
  EXPECT_EQ(Get<QComboBox>("cbxPalette")->currentIndex(), 0) << "the first palette stands in";
  EXPECT_GT(Depth().Count(), 0);
}

// The sun or the moon pressed, whichever kind is shown: the palette is read again and applied once.
TEST_F(PaletteToolbarTest, DayOrNightAppliesThePaletteOfEveryKind) {
  Start();
  toolbar_->AfterFrame();
  // Each kind is chosen before the count is taken, so changes made by the switch itself are not
  // counted.
  for (const char* kind : {"btnDepth", "btnHard", "btnRough"}) {
    SCOPED_TRACE(kind);
    Click(kind);
    const int before = terrainChanges_;
    // One DayNightChanged must add exactly one terrain change, whichever kind is shown.
    toolbar_->DayNightChanged();
    EXPECT_EQ(terrainChanges_, before + 1) << "Apply Changes was not pressed once";
  }
}

}  // namespace
}  // namespace velmara
