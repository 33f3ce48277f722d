// "Net Details" through its widgets: the option list shows and hides what belongs to it, the port
// and starboard boxes exclude each other, each failed check says so and keeps the dialog open,
// "Apply Net" saves the rig and puts the net out, and a net type change loads its file or takes
// the type's defaults.

#include "app/forms/NetFrm.h"

#include "controls/IASciEdit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmara {
namespace {

namespace fs = std::filesystem;

// Builds one TNetFrm per test over a fresh TNetState, a spin box handed in as the main window's
// wire-out box, and hooks that only record what the dialog asks for. Each test then reads the
// dialog's effects from these fields.
class NetFrmTest : public ::testing::Test {
protected:
  // Named by process id so concurrent runs of the suite do not share net files; SetUp and TearDown
  // both empty it.
  fs::path folder = fs::temp_directory_path() / ("velmara-netfrm-" + std::to_string(::getpid()));
  TNetState state;
  QSpinBox wireOut;
  TDepthUnit unit = TDepthUnit::Metres;
  // Each ShowMessage call as its text and warning flag, in call order.
  std::vector<std::pair<std::string, bool>> messages;
  int beeps = 0, applied = 0, cancelled = 0;
  // Each SetNetOut argument in call order, so a test can require exactly one true.
  std::vector<bool> netOut;
  std::unique_ptr<TNetFrm> dialog;

  void SetUp() override {
    // Files left from an earlier run would otherwise be loaded when the dialog first shows.
    fs::remove_all(folder);
    // The box starts read-only with a top of 3000; the option tests expect the dialog itself to
    // make it writable or read-only.
    wireOut.setRange(0, 3000);
    wireOut.setReadOnly(true);
    TNetFrmHooks hooks;
    // Read at call time, so a test may change unit after the dialog is built.
    hooks.Unit = [this] { return unit; };
    hooks.ShowMessage = [this](const std::string& text, bool warning) { messages.emplace_back(text, warning); };
    hooks.Beep = [this] { ++beeps; };
    hooks.ApplyNetToScene = [this] { ++applied; };
    hooks.SetNetOut = [this](bool out) { netOut.push_back(out); };
    hooks.CancelNet = [this] { ++cancelled; };
    dialog = std::make_unique<TNetFrm>(state, wireOut, folder, hooks);
  }
  void TearDown() override {
    dialog.reset();
    fs::remove_all(folder);
  }

  // Uses EXPECT rather than ASSERT because it returns a value; the failure names the widget, and
  // the pointer is whatever findChild gave.
  template <typename T>
  T* Find(const char* name) {
    T* widget = dialog->findChild<T*>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
  }
  TIASciEdit* Box(const char* name) { return Find<TIASciEdit>(name); }
  // Typed as the user types, then Enter.
  void Type(const char* name, const char* text) {
    TIASciEdit* box = Box(name);
    // Selecting first makes the typed text replace the old value instead of joining it; Return
    // then commits it.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  void Choose(const char* list, int item) {
    auto* combo = Find<QComboBox>(list);
    combo->setCurrentIndex(item);
    // setCurrentIndex does not emit activated, which Qt sends only for user picks, so it is
    // emitted here to run the dialog's handler.
    emit combo->activated(item);
  }
  void Write(const fs::path& file, const std::string& text) {
    // SetUp removed the folder, so its directories are made first.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};

TEST_F(NetFrmTest, OptionsShowAndHideTheirControls) {
  dialog->show();
  // One row per cbxNetOpt index: whether the sensor buttons and the search-area box show, whether
  // the offset and wire boxes are enabled, and whether the main box is writable.
  const struct {
    int item;
    bool sensors, searchArea, offsets, wireEnabled, mainWritable;
  } options[] = {{0, false, false, true, true, true},   {1, false, true, false, true, true},  {2, true, false, false, false, false},
                 {3, false, false, false, false, false}, {4, true, false, false, false, false}, {5, true, false, false, false, false}};
  for (const auto& o : options) {
    // Cleared for each option because every sensor system posts its own prompt.
    messages.clear();
    Choose("cbxNetOpt", o.item);
    const char* name = NetOptionNames[static_cast<std::size_t>(o.item)];
    for (const char* sensor : {"PortRBtn", "StarRBtn", "HeadLineRBtn", "CodEndRBtn"})
      EXPECT_EQ(Find<QRadioButton>(sensor)->isVisible(), o.sensors) << name << " " << sensor;
    EXPECT_EQ(Find<QCheckBox>("chkSearchArea")->isVisible(), o.searchArea) << name;
    EXPECT_EQ(Box("PortEdit")->isEnabled(), o.offsets) << name;
    EXPECT_EQ(Box("StarEdit")->isEnabled(), o.offsets) << name;
    EXPECT_EQ(Box("WireEdit")->isEnabled(), o.wireEnabled) << name;
    EXPECT_EQ(!wireOut.isReadOnly(), o.mainWritable) << name;
    // Where the main box is read-only, both it and WireEdit are set to zero.
    if (!o.mainWritable) {
      EXPECT_EQ(wireOut.value(), 0) << name;
      EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 0) << name;
    }
    // A sensor system asks for its sensor as soon as it is chosen.
    EXPECT_EQ(messages.size(), o.sensors ? 1u : 0u) << name;
  }
  // Back to "Virtual Net": the main box becomes writable again and takes the dialog's wire out.
  Type("WireEdit", "0");
  Choose("cbxNetOpt", 0);
  Type("WireEdit", "350");
  // Trace: option 5 left the main box at 0, and typing 350 into WireEdit under option 0 does not
  // change it. Moving to option 1 therefore copies that 0 back over the 350.
  Choose("cbxNetOpt", 1);
  EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 0) << "the writable main box gives its value to the dialog";
}

TEST_F(NetFrmTest, PortAndStarboardClearEachOtherAndBoxesHoldTheirRange) {
  dialog->show();
  // A starboard offset followed by a port one leaves only the port one; the reverse order below
  // clears port.
  Type("StarEdit", "20");
  Type("PortEdit", "30");
  EXPECT_EQ(Box("StarEdit")->SciIntegerValue(), 0);
  EXPECT_EQ(Box("PortEdit")->SciIntegerValue(), 30);
  Type("StarEdit", "15");
  EXPECT_EQ(Box("PortEdit")->SciIntegerValue(), 0);
  // Out of range goes to the nearest bound.
  Type("edtOpening", "250");
  // For edtOpening that bound is 100, and for StarEdit it is 3000.
  EXPECT_EQ(Box("edtOpening")->SciIntegerValue(), 100);
  Type("StarEdit", "5000");
  EXPECT_EQ(Box("StarEdit")->SciIntegerValue(), 3000);
  EXPECT_EQ(Box("WireEdit")->toolTip(), "Wire Out");
  EXPECT_EQ(Find<QComboBox>("NettypeCBox")->toolTip(), "Select Nettype");
  // The caption holds a CR LF pair between its two words.
  EXPECT_EQ(Find<QPushButton>("CancelBtn")->text(), "Cancel\r\n Net");
  EXPECT_EQ(dialog->windowTitle(), "Net Details");
  EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(NetFrmTest, EachFailedCheckBeepsSaysAndFocusesItsBox) {
  // Fathoms are used so that the first row's 1700 fm (3108.96 m) exceeds the 3000 m limit, while
  // 1640 fm (2999.232 m) passes.
  unit = TDepthUnit::Fathoms;
  dialog->show();
  Choose("NettypeCBox", 1);
  // Each row breaks one check while the others pass, and only the wire-out message comes without
  // the warning flag. Sweep 49 against spread 100 fails the half-spread rule, which 50 meets.
  const struct {
    const char* wire;
    const char* sweep;
    const char* spread;
    const char* message;
    bool warning;
    const char* focus;
  } cases[] = {
      {"1700", "50", "100", "Wire out is too large. Max range is 3000 metres", false, "WireEdit"},
      {"1640", "50", "0", "Spread can not be zero length", true, "edtSpread"},
      {"1640", "0", "100", "Sweep can not be zero length", true, "SweepEdit"},
      {"1640", "49", "100", "Warning net sweep must be at least half distance of net spread", true, "SweepEdit"},
  };
  for (const auto& c : cases) {
    messages.clear();
    const int beepsBefore = beeps;
    Type("WireEdit", c.wire);
    Type("SweepEdit", c.sweep);
    Type("edtSpread", c.spread);
    Find<QPushButton>("applyBtn")->click();
    ASSERT_EQ(messages.size(), 1u) << c.message;
    EXPECT_EQ(messages[0].first, c.message);
    EXPECT_EQ(messages[0].second, c.warning) << c.message;
    EXPECT_EQ(beeps, beepsBefore + 1) << c.message;
    // The failing check moves keyboard focus to the box named in the row.
    EXPECT_EQ(dialog->focusWidget(), Box(c.focus)) << c.message;
    EXPECT_TRUE(dialog->isVisible()) << c.message;
  }
  // After all four failures nothing was applied: no option was set, no net was put out and no file
  // was saved for type 1.
  EXPECT_EQ(state.NetOption, NoNet);
  EXPECT_TRUE(netOut.empty());
  EXPECT_FALSE(fs::exists(NetFilePath(folder, 1)));
}

TEST_F(NetFrmTest, ApplySavesTheRigPutsTheNetOutAndCloses) {
  unit = TDepthUnit::Fathoms;
  dialog->show();
  Choose("NettypeCBox", 1);
  Choose("cbxNetOpt", 0);
  Type("WireEdit", "1640");
  Type("SweepEdit", "50");
  Type("NetLength", "30");
  Type("edtOpening", "3");
  Type("edtSpread", "100");
  Type("PortEdit", "10");
  Find<QPushButton>("applyBtn")->click();
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(state.NetOption, VirtualNet);
  EXPECT_EQ(netOut, std::vector<bool>{true});
  EXPECT_GE(applied, 1);
  // The main box keeps the display unit, so it shows 1640 rather than metres.
  EXPECT_EQ(wireOut.value(), 1640);
  // 1640 fm × 1.8288 = 2999.232 m. The 10 fm port offset comes back as −18.288 m, since port is
  // negative.
  EXPECT_NEAR(dialog->Rig.WireOutMetres, 2999.232, 1e-3);
  EXPECT_NEAR(dialog->Rig.LateralOffset, -18.288, 1e-4);
  // WireOut and Spread give whole metres: 2999.232 becomes 2999, and 100 fm = 182.88 becomes 183.
  EXPECT_EQ(dialog->WireOut(), 2999);
  EXPECT_EQ(dialog->Spread(), 183);
  EXPECT_FALSE(wireOut.isReadOnly());
  // The file holds whole metres in the order wire, sweep, length, opening, spread, port,
  // starboard: 50 fm becomes 91, 30 fm becomes 55, 3 fm becomes 5 and the 10 fm port offset
  // becomes 18.
  const auto saved = LoadNetFile(NetFilePath(folder, 1), TDepthUnit::Metres);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (TNetBoxes{2999, 91, 55, 5, 183, 18, 0}));
}

TEST_F(NetFrmTest, ASensorSystemWithoutItsSensorPutsNoNetOut) {
  dialog->show();
  Type("SweepEdit", "50");
  Type("edtSpread", "100");
  // Option 2 needs a position sensor; the prompt it posts on being chosen is cleared, so only
  // Apply's message is counted.
  Choose("cbxNetOpt", 2);
  messages.clear();
  Find<QPushButton>("applyBtn")->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Please select which sensor you are using for position");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(state.NetOption, NoNet);
  EXPECT_TRUE(netOut.empty());
  Find<QRadioButton>("HeadLineRBtn")->click();
  Find<QPushButton>("applyBtn")->click();
  // With HeadLineRBtn checked, Apply records option 2 as ITI and the sensor as HeadLineSensor.
  EXPECT_EQ(state.NetOption, ITI);
  EXPECT_EQ(state.PositionSensor, HeadLineSensor);
  EXPECT_EQ(netOut, std::vector<bool>{true});
}

TEST_F(NetFrmTest, TypeChangeLoadsItsFileOrTakesTheTypeDefaults) {
  // Type 0 gets a readable seven-line file, type 1 an unreadable one, and type 2 none.
  Write(NetFilePath(folder, 0), "300\n60\n90\n25\n120\n0\n40\n");
  Write(NetFilePath(folder, 1), "junk\n");
  dialog->show();
  Choose("NettypeCBox", 0);
  EXPECT_EQ(dialog->Boxes(), (TNetBoxes{300, 60, 90, 25, 120, 0, 40}));
  // Type 2 has no file, so its defaults (opening 5, spread 400) replace those boxes and the rest
  // keep type 0's values.
  Choose("NettypeCBox", 2);
  EXPECT_EQ(Box("edtOpening")->SciIntegerValue(), 5);
  EXPECT_EQ(Box("edtSpread")->SciIntegerValue(), 400);
  EXPECT_EQ(Box("SweepEdit")->SciIntegerValue(), 60) << "what is not a default stays";
  Choose("NettypeCBox", 1);
  EXPECT_EQ(Box("edtOpening")->SciIntegerValue(), 5) << "an unreadable file gives the defaults";
  EXPECT_EQ(Box("edtSpread")->SciIntegerValue(), 100);
}

TEST_F(NetFrmTest, FirstShowingLoadsTheFileAndUnitsFollow) {
  Write(NetFilePath(folder, 1), "250\n40\n60\n5\n80\n0\n12\n");
  // Set before show, so the first show loads type 1's file.
  dialog->NetType = 1;
  dialog->show();
  EXPECT_EQ(Box("edtOpening")->SciIntegerValue(), 5);
  EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 250);
  // UnitChanging is told the old unit before the hook reports the new one. ShowUnits then
  // converts: 250 m / 1.8288 = 136.7 becomes 137, and 12 m gives 6.6, which becomes 7.
  dialog->UnitChanging(TDepthUnit::Metres);
  unit = TDepthUnit::Fathoms;
  dialog->ShowUnits(TDepthUnit::Fathoms);
  EXPECT_EQ(dialog->Boxes(), (TNetBoxes{137, 22, 33, 3, 44, 0, 7}));
  EXPECT_EQ(dialog->findChild<QLabel*>("lblUnitWireEdit")->text(), "(fm)");
}

TEST_F(NetFrmTest, ClosingAppliesOnlyARigThatPassesAndCancelTakesTheNetIn) {
  dialog->show();
  Type("SweepEdit", "50");
  Type("edtSpread", "100");
  // A first valid Apply sets the baseline count of applied nets.
  Find<QPushButton>("applyBtn")->click();
  const int afterApply = applied;
  dialog->show();
  // Closing runs the same checks as Apply before building the net.
  Type("SweepEdit", "0");
  dialog->close();
  EXPECT_EQ(applied, afterApply) << "a sweep of 0 is not applied by closing";
  dialog->show();
  Type("SweepEdit", "60");
  dialog->close();
  EXPECT_EQ(applied, afterApply + 1);
  dialog->show();
  Find<QPushButton>("CancelBtn")->click();
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(applied, afterApply + 1) << "a net taken in is not built again";
}

// A wire out too short to reach the net's depth is corrected in the dialog and the main window's
// wire-out box, quietly: the box's own handler would apply the net again from inside the net
// update that asked for the distance.
TEST_F(NetFrmTest, AWireTooShortForTheDepthIsCorrectedWithoutTheBoxReacting) {
  // Depth is in metres, while the wire and the boxes use the row's unit. 80 m of depth needs √2 ×
  // 80 = 113.1 m, which is 113 m or 113.1 / 1.8288 = 61.9, giving 62 fm; 200 m already reaches it.
  const struct {
    const char* name;
    TDepthUnit unit;
    const char* wire;  // typed, in the unit
    double depth;      // metres
    int box;           // what the boxes hold afterwards, in the unit
  } cases[] = {
      {"long enough: left alone", TDepthUnit::Metres, "200", 80, 200},
      {"metres: the diagonal of the depth", TDepthUnit::Metres, "50", 80, 113},
      {"fathoms: the diagonal in fathoms", TDepthUnit::Fathoms, "30", 80, 62},
  };
  for (const auto& c : cases) {
    unit = c.unit;
    dialog->show();
    Choose("NettypeCBox", 1);
    Choose("cbxNetOpt", 0);
    Type("WireEdit", c.wire);
    Type("SweepEdit", "50");
    Type("edtSpread", "100");
    Find<QPushButton>("applyBtn")->click();
    int changes = 0;
    // Counts valueChanged from the main box only while NetDistance runs; the dialog must set the
    // box without the signal firing.
    const QMetaObject::Connection watch =
        QObject::connect(&wireOut, QOverload<int>::of(&QSpinBox::valueChanged), [&changes](int) { ++changes; });
    const int before = applied;
    const TNetDistance distance = dialog->NetDistance(c.depth);
    QObject::disconnect(watch);
    // A corrected wire out is reported exactly when the boxes end up differing from what was
    // typed.
    EXPECT_EQ(distance.CorrectedWireOut.has_value(), c.box != std::atoi(c.wire)) << c.name;
    EXPECT_EQ(wireOut.value(), c.box) << c.name;
    EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), c.box) << c.name;
    EXPECT_EQ(changes, 0) << c.name << ": the box signalled a change";
    EXPECT_EQ(applied, before) << c.name;
  }
}

TEST(NetFrmScale, ScreenSizeSetting) {
  // 80 comes back as 90, while 100 and 125 pass through unchanged.
  EXPECT_EQ(DialogScalePercent(100), 100);
  EXPECT_EQ(DialogScalePercent(125), 125);
  EXPECT_EQ(DialogScalePercent(80), 90);
}

}  // namespace
}  // namespace velmara
