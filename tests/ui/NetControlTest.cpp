// The trawl on the main window built as the program builds it, with the logging program's blocks
// made as the simulator makes them: "Apply net" opens "Net Details", "Apply Net" puts the net out
// behind the boat and tells the logging program the opening, the wire-out box follows arrows at
// once and typing two seconds later, and "Cancel Net" takes the net in and clears the net position
// the chart gave the logging program.

#include "app/sea3Dmain.h"
#include "app/shell/ProgramValues.h"
#include "app/view/SceneView.h"
#include "controls/IASciEdit.h"
#include "controls/KVTTransBtn.h"
#include "marks/DatabaseSettings.h"
#include "platform/Registry.h"
#include "tests/support/IsolatedNames.h"
#include "tests/support/PumpUntil.h"
#include "tools/nautrec/NautrecBlocks.h"
#include "tools/nautrec/VesselState.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>

namespace velmara {
namespace {

using test::PumpUntil;

class NetControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("velmara-net-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder_.string()));
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(platform::kVelmaraKey, true));
    ASSERT_TRUE(registry.WriteString(kDatabaseValue, (folder_ / "Bathymetry.FDB").string()));
    blocks_ = std::make_unique<nautrec::NautrecBlocks>(true);
    // A net position the chart gave earlier.
    blocks_->WithVessel([](TVesselRecord& r) {
      r.NetLatitude = -41.3;
      r.NetLongitude = 174.4;
    });
    ::setenv("VELMARA_NO_MESSAGE_BOXES", "1", 1);
    Program().Initialise(VELMARA_PROGRAM_DIR);
    Program().TextureUnitCount = 8;
    window_ = std::make_unique<TView3Dfrm>(TStartOptions{});
    ASSERT_NE(window_->Parts(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Parts().Terrain->Source().State() == THeightLoadState::GridReady; }, 60000));
    // The offscreen platform cannot draw the view's GL window: it stays hidden, the view keeps the keys.
    for (QWidget* inner : window_->View().findChildren<QWidget*>()) inner->hide();
    window_->show();
    QApplication::setActiveWindow(window_.get());
  }
  void TearDown() override {
    window_.reset();
    blocks_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::remove(NetFilePath(VELMARA_PROGRAM_DIR, 1), ec);
  }

  TChartParts& Parts() { return *window_->Parts(); }
  TNetControl& Trawl() { return *Parts().Trawl; }
  QSpinBox& WireOut() { return *window_->Controls().Get<QSpinBox>("spnWireOut"); }
  TIASciEdit* Box(const char* name) { return Trawl().Dialog()->findChild<TIASciEdit*>(name); }
  void Choose(const char* list, int item) {
    auto* combo = Trawl().Dialog()->findChild<QComboBox*>(list);
    combo->setCurrentIndex(item);
    emit combo->activated(item);
  }
  TVesselRecord Vessel() {
    TVesselRecord copy{};
    blocks_->WithVessel([&](TVesselRecord& r) { copy = r; });
    return copy;
  }
  // A bottom trawl estimated from the wire out: 300 m out, sweep 60, opening 5, spread 100.
  void ApplyBottomTrawl() {
    emit window_->Controls().Get<TKVTTransparentButton>("btnNetOut")->OnClick();
    ASSERT_NE(Trawl().Dialog(), nullptr);
    ASSERT_TRUE(Trawl().Dialog()->isVisible());
    Choose("NettypeCBox", 1);
    Choose("cbxNetOpt", 0);
    const std::pair<const char*, int> values[] = {{"WireEdit", 300}, {"SweepEdit", 60}, {"NetLength", 40}, {"edtOpening", 5}, {"edtSpread", 100}};
    for (const auto& [name, value] : values) Box(name)->SetSciIntegerValue(value);
    Trawl().Dialog()->findChild<QPushButton*>("applyBtn")->click();
  }

  // True metres in one cell here.
  double CellMetres() { return Parts().Terrain->CellSize() * std::cos(Parts().Frames->Latitude() * M_PI / 180); }
  // Where the virtual net of ApplyBottomTrawl lies behind the boat for its depth now.
  double VirtualDistance() {
    const double depth = Trawl().Update().NetDepth();
    return 60 + 0.9 * std::sqrt(300.0 * 300.0 - depth * depth);
  }

  std::filesystem::path folder_;
  test::IsolatedNames names_;
  std::unique_ptr<nautrec::NautrecBlocks> blocks_;
  std::unique_ptr<TView3Dfrm> window_;
};

TEST_F(NetControlTest, ApplyPutsTheNetOutBehindTheBoatAndCancelTakesItIn) {
  TMainScene& scene = window_->MainScene();
  EXPECT_FALSE(scene.Netform->visible());
  EXPECT_EQ(WireOut().maximum(), 3000);
  EXPECT_TRUE(WireOut().isReadOnly());
  ApplyBottomTrawl();
  EXPECT_FALSE(Trawl().Dialog()->isVisible());
  EXPECT_TRUE(Trawl().NetOut());
  EXPECT_EQ(Trawl().State.NetOption, VirtualNet);
  EXPECT_TRUE(scene.Netform->visible());
  EXPECT_EQ(Trawl().Setup.Opening, 5);
  EXPECT_EQ(Trawl().Setup.Spread, 100);
  EXPECT_EQ(Vessel().NetOpening, 5.0f);
  EXPECT_EQ(Vessel().NetKind, 'B');
  EXPECT_EQ(WireOut().value(), 300);
  EXPECT_FALSE(WireOut().isReadOnly());
  // The virtual net: the sweep and nine tenths of the wire's reach behind the boat, a mouth's
  // height above the bed (cells are Mercator metres: more than true metres by 1 / cos(latitude)).
  const glm::vec3 gap = scene.BoatCube->position() - scene.NetCube->position();
  EXPECT_NEAR(std::hypot(gap.x, gap.z) * CellMetres(), VirtualDistance(), 0.02 * VirtualDistance());
  EXPECT_NEAR(gap.x, 0.0, 0.01) << "straight behind a boat heading north";
  EXPECT_TRUE(std::filesystem::exists(NetFilePath(VELMARA_PROGRAM_DIR, 1)));

  emit window_->Controls().Get<TKVTTransparentButton>("btnNetOut")->OnClick();
  Trawl().Dialog()->findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_FALSE(Trawl().NetOut());
  EXPECT_EQ(Trawl().State.NetOption, NoNet);
  EXPECT_FALSE(scene.Netform->visible());
  EXPECT_FALSE(Trawl().Dialog()->isVisible());
  const TVesselRecord after = Vessel();
  EXPECT_EQ(after.NetLatitude, 0.0);
  EXPECT_EQ(after.NetLongitude, 0.0);
}

TEST_F(NetControlTest, TheWireOutBoxFollowsArrowsAtOnceAndTypingTwoSecondsLater) {
  ApplyBottomTrawl();
  TSceneView& view = window_->View();
  QSpinBox& wire = WireOut();
  QAction* display = window_->Controls().Action("mnuDisplayWireout");
  display->trigger();
  EXPECT_TRUE(window_->MainScene().HudWire->visible());

  wire.setFocus();
  ASSERT_TRUE(PumpUntil([&] { return wire.hasFocus(); }));
  QTest::keyClick(&wire, Qt::Key_Up);
  EXPECT_EQ(wire.value(), 301);
  EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 301) << "an arrow applies at once";
  EXPECT_EQ(window_->MainScene().HudWire->text(), "W:301 m");

  wire.setFocus();
  ASSERT_TRUE(PumpUntil([&] { return wire.hasFocus(); }));
  QTest::keyClick(&wire, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(QApplication::focusWidget(), "420");
  EXPECT_EQ(wire.value(), 420);
  EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 301) << "typing does not move the net at once";
  EXPECT_TRUE(wire.hasFocus() || wire.isAncestorOf(QApplication::focusWidget())) << "typing keeps the keys in the box";
  EXPECT_TRUE(PumpUntil([&] { return Box("WireEdit")->SciIntegerValue() == 420; }, 3000)) << "two seconds after the last key";

  // "-" in the view lowers the wire out; "+" and "=" raise it.
  QApplication::setActiveWindow(window_.get());
  view.setFocus();
  ASSERT_TRUE(PumpUntil([&] { return view.hasFocus(); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(wire.value(), 419);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Equal, Qt::NoModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus, Qt::NoModifier);
  EXPECT_EQ(wire.value(), 421);
  EXPECT_EQ(Box("WireEdit")->SciIntegerValue(), 421);

  // A "-" typed into a name box is that box's own.
  auto* minutes = new QLineEdit(window_->Controls().pnlTools);
  minutes->show();
  minutes->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return minutes->hasFocus(); }));
  minutes->clear();
  QTest::keyClick(minutes, Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(wire.value(), 421);
  EXPECT_EQ(minutes->text(), "-");
}

TEST_F(NetControlTest, DisplayItemsAndTheHighestResolution) {
  TMainScene& scene = window_->MainScene();
  QAction* modelDepth = window_->Controls().Action("mnuDisplayModelDepth");
  QAction* wireText = window_->Controls().Action("mnuDisplayWireout");
  modelDepth->trigger();
  EXPECT_TRUE(scene.hudBoatDepth->visible());
  modelDepth->trigger();
  EXPECT_FALSE(scene.hudBoatDepth->visible());
  wireText->trigger();
  EXPECT_FALSE(scene.HudWire->visible()) << "no wire text while the net is in";
  ApplyBottomTrawl();
  EXPECT_TRUE(scene.HudWire->visible());
  wireText->trigger();
  EXPECT_FALSE(scene.HudWire->visible());

  // At the highest resolution the net is hidden and the wire out locked; back, both return.
  Trawl().ResolutionChanging(5);
  Trawl().ResolutionChanged(5);
  EXPECT_FALSE(scene.Netform->visible());
  EXPECT_TRUE(WireOut().isReadOnly());
  Trawl().ResolutionChanging(1);
  Trawl().ResolutionChanged(1);
  EXPECT_TRUE(scene.Netform->visible());
  EXPECT_FALSE(WireOut().isReadOnly());
}

TEST_F(NetControlTest, TrawlAndCursorWindowsOpenFromTheirControls) {
  ApplyBottomTrawl();
  QAction* trawl = window_->Controls().Action("mnuTrawlInfo");
  trawl->trigger();
  ASSERT_NE(Trawl().NetInfo(), nullptr);
  EXPECT_TRUE(trawl->isChecked());
  // The virtual net straight behind a boat heading north: due south.
  EXPECT_NEAR(Trawl().NetInfo()->Range(), VirtualDistance(), 0.02 * VirtualDistance());
  EXPECT_NEAR(Trawl().NetInfo()->Bearing(), 180.0, 0.5);
  Trawl().NetInfo()->close();
  EXPECT_TRUE(PumpUntil([&] { return Trawl().NetInfo() == nullptr; }, 2000));
  EXPECT_FALSE(trawl->isChecked()) << "closing the window unticks the item";

  QTest::mouseClick(window_->Controls().Get<QLabel>("txtMouse"), Qt::LeftButton);
  ASSERT_NE(Trawl().MouseInfo(), nullptr);
  EXPECT_TRUE(Trawl().MouseInfo()->isVisible());
  EXPECT_EQ(Trawl().MouseInfo()->windowTitle(), "Cursor Information");
}

// Debug "Show ITI Sphere": the sphere marks the cod end a sensor reading would give, a net length
// along the tow from the sensor's position, at the reading's depth (the height scale applied once:
// the chart is inshore, where it is 10). A tow to the east shows which way the along-tow term goes.
TEST_F(NetControlTest, TheDebugSphereMarksTheCodEndEstimateAtTheReadingsDepth) {
  TMainScene& scene = window_->MainScene();
  const double lat = Parts().Frames->Latitude(), lon = Parts().Frames->Longitude();
  nautrec::VesselState vessel;
  vessel.lat = lat;
  vessel.lon = lon;
  vessel.heading = 90;
  vessel.netSensor = vessel.netPositionSensor = true;
  vessel.netDepth = 20;
  vessel.netHeight = 3;
  vessel.netSpread = 100;
  // The head line 0.001° west of the boat.
  vessel.netLat = lat;
  vessel.netLon = lon - 0.001;
  blocks_->WithVessel([&](TVesselRecord& r) { nautrec::Publish(vessel, r); });
  ASSERT_EQ(Parts().Terrain->HeightScale(), 10);

  window_->Controls().Get<QCheckBox>("chkFollow")->click();
  ASSERT_TRUE(window_->Controls().Get<QCheckBox>("chkFollow")->isChecked());
  Parts().Frames->SetBoatHeading(90);
  QAction* sphere = window_->Controls().Action("mnuShowITISphere");
  ASSERT_TRUE(sphere && sphere->isCheckable());
  sphere->setChecked(true);
  emit window_->Controls().Get<TKVTTransparentButton>("btnNetOut")->OnClick();
  Choose("NettypeCBox", 1);
  Choose("cbxNetOpt", 2);
  Trawl().Dialog()->findChild<QRadioButton*>("HeadLineRBtn")->click();
  const std::pair<const char*, int> values[] = {{"SweepEdit", 60}, {"NetLength", 40}, {"edtOpening", 5}, {"edtSpread", 100}};
  for (const auto& [name, value] : values) Box(name)->SetSciIntegerValue(value);
  Trawl().Dialog()->findChild<QPushButton*>("applyBtn")->click();
  ASSERT_TRUE(PumpUntil([&] { return scene.GLITINet->visible(); }, 5000)) << "no sphere";

  // The sensor's cell, then 40 m east in Mercator metres of this latitude; the height of -20 m.
  const TGridPoint sensor = Parts().Terrain->Source().LatLonToGrid(vessel.netLon, vessel.netLat);
  const double cells = 40 / std::cos(lat * M_PI / 180) / Parts().Terrain->CellSize();
  const glm::vec3 expected = scene.TerrainRenderer1->gridToScene(
      {static_cast<float>(sensor.x + cells), static_cast<float>(sensor.y), -20.0f * static_cast<float>(Parts().Terrain->HeightScale())});
  const glm::vec3 at = scene.GLITINet->absolutePosition();
  EXPECT_NEAR(at.x, expected.x, 0.05) << "east of the sensor";
  EXPECT_NEAR(at.z, expected.z, 0.05);
  EXPECT_NEAR(at.y, expected.y, 0.01) << "at the reading's depth";
  EXPECT_FLOAT_EQ(scene.GLITINet->radius(), 0.5f);

  sphere->setChecked(false);
  Parts().Trawl->ApplyNetToScene();
  EXPECT_FALSE(scene.GLITINet->visible());
}

}  // namespace
}  // namespace velmara
