// The main window's terrain commands and look on its real controls over a small terrain: a
// map-resolution choice moves the chart through "Goto Location" and goes back when the move is
// not taken, a choice made inside a running change is not taken, the resolution in force is the
// terrain's whoever set it; and the shading list goes away once it loses the keyboard.

#include "app/view/TerrainCommands.h"
#include "app/view/TerrainLook.h"

#include "tests/ui/ChartWindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

namespace velmara {
namespace {

// Every test gets fresh terrain commands whose "Goto Location" records the resolution in force.
class ChartCommandsTest : public test::ChartWindowTest {
protected:
  static void SetUpTestSuite() { StartTerrain(test::RollingBed(1024, 7, -400, -50), {}); }
  static void TearDownTestSuite() { StopTerrain(); }

  void SetUp() override {
    ChartWindowTest::SetUp();
    commands_ = std::make_unique<TTerrainCommands>(*scene_, *view_, controls_, *terrain_);
    commands_->FillMapResolutions(1);
    commands_->SetBusy = [this](bool busy) { busy_.push_back(busy); };
    commands_->GotoLocation = [this](double, double) {
      moves_.push_back(terrain_->MapResolution());
      if (inside_) inside_();
      return take_;
    };
  }
  void TearDown() override {
    commands_.reset();
    ChartWindowTest::TearDown();
  }

  QComboBox* List() const { return controls_.Get<QComboBox>("cbxMapResolution"); }

  std::unique_ptr<TTerrainCommands> commands_;
  std::vector<bool> busy_;
  std::vector<int> moves_;  // the resolution in force at each "Goto Location"
  bool take_ = true;
  std::function<void()> inside_;
};

TEST_F(ChartCommandsTest, AResolutionChoiceMovesTheChartOrGoesBack) {
  ASSERT_EQ(List()->count(), 6);
  EXPECT_EQ(List()->currentText(), "2 nm");

  commands_->MapResolutionChanged(1);
  EXPECT_TRUE(moves_.empty()) << "the resolution already in force does nothing";

  commands_->MapResolutionChanged(3);
  EXPECT_EQ(moves_, std::vector<int>{3}) << "Goto Location runs at the new resolution";
  EXPECT_EQ(terrain_->MapResolution(), 3);
  EXPECT_EQ(busy_, (std::vector<bool>{true, false})) << "the frames wait meanwhile";
  EXPECT_TRUE(controls_.pnlTools->isEnabled());

  // A move still running for something else: the choice is not taken and the list goes back.
  take_ = false;
  List()->setCurrentIndex(0);
  commands_->MapResolutionChanged(0);
  EXPECT_EQ(terrain_->MapResolution(), 3);
  EXPECT_EQ(List()->currentIndex(), 3);

  // Another part (a demonstration scene) sets the resolution: the list's old index is a change.
  take_ = true;
  terrain_->SetMapResolution(4);
  commands_->MapResolutionChanged(3);
  EXPECT_EQ(moves_.back(), 3);
  EXPECT_EQ(terrain_->MapResolution(), 3);
  terrain_->SetMapResolution(1);
}

TEST_F(ChartCommandsTest, AChoiceInsideARunningChangeIsNotTaken) {
  // While the first change waits for its load, the skipper picks another item.
  inside_ = [this] {
    inside_ = nullptr;
    List()->setCurrentIndex(5);
    commands_->MapResolutionChanged(5);
  };
  commands_->MapResolutionChanged(2);
  EXPECT_EQ(moves_, std::vector<int>{2});
  EXPECT_EQ(terrain_->MapResolution(), 2);
  EXPECT_EQ(List()->currentIndex(), 2);
  EXPECT_EQ(busy_, (std::vector<bool>{true, false})) << "one pause, ended once";
  terrain_->SetMapResolution(1);
}

TEST_F(ChartCommandsTest, TheShadingListGoesAwayWhenItLosesTheKeyboard) {
  TImageList light{QSize(32, 32)}, dark{QSize(32, 32)};
  TTerrainLook look(*scene_, *terrain_, controls_, light, dark);
  auto* shading = controls_.Get<QComboBox>("cbxShading");
  ASSERT_NE(shading, nullptr);
  EXPECT_TRUE(shading->isHidden());
  const struct {
    Qt::FocusReason reason;
    bool hidden;
  } cases[] = {{Qt::PopupFocusReason, false}, {Qt::TabFocusReason, true}, {Qt::MouseFocusReason, true}};
  for (const auto& c : cases) {
    shading->show();
    QFocusEvent leave(QEvent::FocusOut, c.reason);
    QApplication::sendEvent(shading, &leave);
    EXPECT_EQ(shading->isHidden(), c.hidden) << "focus reason " << c.reason << ": only its own drop-down keeps it";
  }
}

TEST_F(ChartCommandsTest, ABoxSwitchedOffLooksItInEitherScheme) {
  TImageList light{QSize(32, 32)}, dark{QSize(32, 32)};
  TTerrainLook look(*scene_, *terrain_, controls_, light, dark);
  auto* interval = controls_.Get<QComboBox>("cbxContourInterval");
  ASSERT_NE(interval, nullptr);
  interval->addItem("100");
  interval->resize(80, 24);
  for (const bool day : {true, false}) {
    look.SetPanelScheme(day);
    interval->setEnabled(true);
    const QImage on = interval->grab().toImage();
    interval->setEnabled(false);
    const QImage off = interval->grab().toImage();
    EXPECT_NE(on, off) << (day ? "day" : "night") << ": the switched-off list looks the same as a live one";
  }
}

}  // namespace
}  // namespace velmara
