#pragma once
// A base for tests of the main window's parts on its real controls: one terrain for a whole suite
// (its load takes a while), and a window with fresh controls for every test.

#include "app/scene/MainScene.h"
#include "app/view/ChartTerrain.h"
#include "app/view/MainControls.h"
#include "app/view/SceneView.h"
#include "controls/ImageList.h"
#include "tests/terrain/TerrainFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>

#include <memory>
#include <vector>

namespace velmara::test {

class ChartWindowTest : public ::testing::Test {
protected:
  // Loads `grid` as the suite's terrain; the settings' raster file and textures are set here.
  static void StartTerrain(const std::vector<int16_t>& grid, TChartTerrainSettings settings) {
    raster_ = new TempRaster(grid);
    scene_ = new TMainScene([](const std::string&) { return nullptr; });
    terrain_ = new TChartTerrain(*scene_, [] { QCoreApplication::processEvents(); }, lake_);
    settings.RasterFile = raster_->path();
    settings.TextureFolder = VELMARA_DATA_DIR "/textures";
    terrain_->StartUp(settings);
  }
  static void StopTerrain() {
    delete terrain_;
    delete scene_;
    delete raster_;
  }

  void SetUp() override {
    window_ = std::make_unique<QMainWindow>();
    view_ = new TSceneView(scene_->Scene, window_.get());
    controls_ = BuildMainControls(*window_, *view_, images_);
  }
  void TearDown() override { window_.reset(); }

  static inline TempRaster* raster_ = nullptr;
  static inline TMainScene* scene_ = nullptr;
  static inline TChartTerrain* terrain_ = nullptr;
  static inline TWaterLevel lake_;

  TImageList images_{QSize(32, 32)};
  std::unique_ptr<QMainWindow> window_;
  TSceneView* view_ = nullptr;
  TMainControls controls_;
};

}  // namespace velmara::test
