/*
 * Builds a ready-to-render scene for one of four fixed demonstration sea beds. The constructor
 * loads the height raster synchronously and adds a terrain renderer fed by that source. It then
 * builds the materials through buildMaterials. Last, it places an anchor at the vessel's start,
 * with three cameras aimed at it and a separate horizon camera. showContours switches contour
 * lines on the finished terrain.
 */
#include "tools/terrain-view/SampleTerrain.h"

#include "colour/Shading.h"
#include "colour/TerrainSceneMaterials.h"
#include "scene/objects/Dummy.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmara::samples {
namespace {

// Each entry is one scene; sampleScene takes an index from 0 to 3 into this table and does not
// check it.
constexpr SampleScene kScenes[] = {
    {"Inshore 2nm", "myIS2nmRaster.dat", -41.216666, 174.32416666, 5, 10, 5},
    {"Inshore 20nm", "myIS5nmRaster.dat", -41.216666, 174.32416666, 48, 10, 5},
    {"Deepsea 5nm", "myDS10nmRaster.dat", -41.619666, 174.848, 12, 1, 100},
    {"Deepsea 20nm", "myDS20nmRaster.dat", -41.619666, 174.848, 48, 1, 100},
};

// The demonstration scenes' vertical exaggeration.
constexpr float kExaggeration = 2.0f;

}  // namespace

const SampleScene& sampleScene(int index) { return kScenes[index]; }

SampleTerrain::SampleTerrain(const SampleScene& scene, const std::filesystem::path& dataFolder) : info_(scene) {
  source_.CellSize = scene.cellSize;
  source_.HeightScale = scene.heightScale;
  source_.RasterFile = (dataFolder / scene.file).string();
  std::string failure;
  // The error callback only records the message. After WaitUntilReady a recorded message becomes a
  // runtime_error, so construction fails rather than yielding an empty terrain.
  source_.OnError = [&](const std::string& message) { failure = message; };
  // The origin is set from the scene's position before that same position is turned into the grid
  // cell the load starts from.
  source_.SetOrigin(scene.lon, scene.lat);
  const TGridPoint start = source_.LatLonToGrid(scene.lon, scene.lat);
  source_.StartLoad(start.x, start.y);
  source_.WaitUntilReady();
  if (!failure.empty()) throw std::runtime_error(failure);

  terrain_ = &scene_.root().emplaceChild<scene::TerrainRenderer>();
  terrain_->setDirection({0, 1, 0});
  terrain_->setUp({0, 0, 1});
  // Vertical scale = exaggeration × 128 / cell size / height scale; a cellSize of 10 and a
  // heightScale of 5 would give 2 × 128 / 10 / 5 = 5.12.
  terrain_->setScale({1.0f, 1.0f, kExaggeration * 128.0f / static_cast<float>(scene.cellSize) / static_cast<float>(scene.heightScale)});
  terrain_->setHeightDataSource(&source_);
  terrain_->setMaterialLibrary(&library_);
  terrain_->setMaterialName("shader");
  // One texture spans 1024 cells, so a tile size of 64 gives 16 tiles per texture.
  terrain_->settings().tilesPerTexture = 1024 / terrain_->settings().tileSize;
  terrain_->settings().camRes = 2;
  terrain_->settings().qualityDistance = 400.0f;
  terrain_->onGetTerrainBounds = [this](int& l, int& t, int& b, int& r) {
    const TWindowBounds w = source_.Bounds();
    // The outputs are overwritten only once the grid is ready and its width is 500 to 1025 cells;
    // otherwise the renderer keeps whatever bounds it passed in.
    if (source_.State() == THeightLoadState::GridReady && w.Right - w.Left >= 500 && w.Right - w.Left <= 1025) {
      l = w.Left;
      t = w.Top;
      b = w.Bottom;
      r = w.Right;
    }
  };
  // Materials need the loaded bounds and height range, so this call comes after the load.
  buildMaterials(dataFolder);

  anchor_ = &scene_.root().emplaceChild<scene::Dummy>("SkyCube");
  // The vessel's place: on the sea surface, or on the ground where that is higher.
  const glm::vec3 surface = terrain_->gridToScene({static_cast<float>(start.x), static_cast<float>(start.y), 0});
  // A missing terrain height counts as 0 before it is compared with the sea surface.
  anchor_->setPosition({surface.x, std::max(terrain_->sceneHeightAt(surface).value_or(0.0f), surface.y), surface.z});
  // These three cameras are children of the anchor and all aim at it; they differ in offset, focal
  // length and depth of view.
  sky_ = &anchor_->emplaceChild<scene::Camera>("SkyCamera");
  sky_->setPosition({0, 70, -30});
  sky_->setTarget(anchor_);
  sky_->setFocalLength(50);
  sky_->setDepthOfView(1024);
  low_ = &anchor_->emplaceChild<scene::Camera>("FishingCamera");
  low_->setPosition({0, 3, -3});
  low_->setTarget(anchor_);
  low_->setFocalLength(60);
  low_->setDepthOfView(1024);
  overview_ = &anchor_->emplaceChild<scene::Camera>("overview");
  overview_->setPosition({0, 450, -420});
  overview_->setTarget(anchor_);
  overview_->setFocalLength(35);
  overview_->setDepthOfView(2048);
  // The horizon camera sits 150 units behind the start along z and 12 above the bed there. It
  // looks 250 ahead at a point 10 below that bed height, so it views along the sea floor.
  const glm::vec3 eye = surface - glm::vec3(0.0f, 0.0f, 150.0f);
  const float bed = terrain_->sceneHeightAt(eye).value_or(0.0f);
  horizon_ = &scene_.root().emplaceChild<scene::Camera>("horizon");
  horizon_->setPosition({eye.x, bed + 12.0f, eye.z});
  horizon_->pointTo(glm::vec3(eye.x, bed - 10.0f, eye.z + 250.0f));
  horizon_->setFocalLength(35);
  horizon_->setDepthOfView(2048);
}

void SampleTerrain::buildMaterials(const std::filesystem::path& dataFolder) {
  TTerrainSceneMaterials materials(library_);
  const std::string failure = materials.Apply(TerrainMaterialsFor(TTexturingPath::Full, TPaletteKind::pkDepth));
  if (!failure.empty()) throw std::runtime_error(failure);
  const TWindowBounds bounds = source_.Bounds();
  // bounds is read once, before the callback, and places the normal map at the grid's left and
  // bottom edges.
  source_.ReadNormalMap([&](const std::uint32_t* pixels) { materials.SetNormalMap(pixels, source_.GridSize(), bounds.Left, bounds.Bottom); });
  // The light vector of the relief shading from the south-east, fairly high.
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, -0.6f, 0.6f));
  // The normalised light is about (-0.508, -0.609, 0.609). Its x and z are mapped from -1..1 to
  // 0..1, giving about 0.246 and 0.805.
  materials.SetLightVector({0.5f + 0.5f * light.x, 0.5f + 0.5f * light.z, 0.9f, 0.0f});
  TDepthPalette palette;
  const TPaletteFileResult loaded = palette.LoadFile((dataFolder / "pal0.cpt").string());
  if (!loaded.ok()) throw std::runtime_error(loaded.message);
  const THeightRange range = source_.HeightRangeAround();
  palette.Smooth = true;
  // SpreadOverRange takes the maximum first. Smooth is set before BuildStrip, so the strip passed
  // to the materials is built with it.
  palette.SpreadOverRange(static_cast<int32_t>(range.Max), static_cast<int32_t>(range.Min));
  palette.BuildStrip();
  materials.SetDepthStrip(palette, 0);
}

void SampleTerrain::showContours(bool on) {
  // Off gives an interval of 0; on multiplies the scene's contour interval by its height scale, so
  // 5 and 10 would give 50.
  terrain_->settings().contourInterval = on ? info_.contourInterval * info_.heightScale : 0;
}

}  // namespace velmara::samples
