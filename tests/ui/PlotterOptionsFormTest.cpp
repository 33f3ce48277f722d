// The plotter options through their widgets: the bars' top is the highest, values in the display
// unit, every move applied at once, "OK" keeps and "Exit" restores.

#include "app/forms/Tavoplotpropar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include <vector>

namespace velmara {
namespace {

using Heights = TTavoplotproFrm::Heights;

TEST(PlotterOptionsForm, BarsShowAndApplyTheHeights) {
  std::vector<Heights> applied, stored;
  TTavoplotproFrm options(2, {200, 50}, TDepthUnit::Metres, [&](Heights h) { applied.push_back(h); }, [&](Heights h) { stored.push_back(h); });
  EXPECT_EQ(options.windowTitle(), "Keelplot Options");
  EXPECT_EQ(options.pages->tabText(0), "Plotter");
  EXPECT_EQ(options.lblLineHeight->text(), "200");
  EXPECT_EQ(options.lblMarkHeight->text(), "50");
  EXPECT_EQ(options.lblLineUnit->text(), " Metres");

  // The top of the bar (its lowest position) is the highest value.
  options.tbLineHeight->setValue(options.tbLineHeight->minimum());
  EXPECT_EQ(options.lblLineHeight->text(), "500");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied.back().Line, 500);
  options.tbMarkHeight->setValue(options.tbMarkHeight->maximum());
  EXPECT_EQ(applied.back().Mark, 10);

  options.findChild<QPushButton*>("btnOK")->click();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].Line, 500);
  EXPECT_EQ(stored[0].Mark, 10);
}

TEST(PlotterOptionsForm, FathomsAndExitPutsTheOldHeightsBack) {
  std::vector<Heights> applied, stored;
  TTavoplotproFrm options(0, {183, 200}, TDepthUnit::Fathoms, [&](Heights h) { applied.push_back(h); }, [&](Heights h) { stored.push_back(h); });
  EXPECT_EQ(options.windowTitle(), "Keelplot Options");
  EXPECT_EQ(options.lblLineUnit->text(), " Fathoms");
  EXPECT_EQ(options.lblLineHeight->text(), "100") << "183 m is 100 fathoms";
  options.tbLineHeight->setValue(300);
  options.findChild<QPushButton*>("btnExit")->click();
  EXPECT_TRUE(stored.empty());
  ASSERT_FALSE(applied.empty());
  EXPECT_EQ(applied.back().Line, 183);
  EXPECT_EQ(applied.back().Mark, 200);

  TTavoplotproFrm tavoplot(1, {200, 200}, TDepthUnit::Feet, nullptr, nullptr);
  EXPECT_EQ(tavoplot.windowTitle(), "Tavoplot Pro");
  EXPECT_EQ(tavoplot.lblMarkUnit->text(), " Feet");
}

}  // namespace
}  // namespace velmara
