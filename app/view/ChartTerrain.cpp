/*
 * Owns the height source and ties it to the scene's terrain renderer, its materials and the depth
 * palette. StartUp configures the source from the settings, installs the callbacks, attaches it to
 * the renderer and blocks on a first load. After that, loads run on the source's thread, whose
 * callbacks only set atomic flags; ProcessHeightChange, called on the main thread, takes a
 * finished load: normal map, water level, palette range, textures and sea plane. Changes to the
 * operating scale, the exaggeration or the cell size all end in ApplyScaleZ. Shutdown detaches the
 * renderer before the source is freed.
 */
#include "app/view/ChartTerrain.h"

#include "colour/LandTexture.h"
#include "colour/PaletteRange.h"
#include "colour/PictureFiles.h"
#include "colour/SeabedTexture.h"
#include "colour/Shading.h"
#include "base/NumberFormat.h"
#include "marks/LakeRules.h"
#include "terrain/MapResolution.h"

#include <malloc.h>

#include <chrono>
#include <thread>

namespace velmara {

TChartTerrain::TChartTerrain(TMainScene& scene, std::function<void()> pumpMessages, const TWaterLevel& lake)
    : scene_(scene), lake_(lake), pump_(std::move(pumpMessages)), materials_(scene.GLMaterialLibrary1) {}

std::string TChartTerrain::AltText() const { return LakeModeText(lake_); }

float TChartTerrain::WaterSurfaceHeight() const {
  // At sea the altitude is 0 and so is the result. Otherwise altitude times HeightScale (10
  // inshore) is divided by 128 and multiplied by the renderer's current z scale, so the value
  // changes whenever ApplyScaleZ runs.
  return static_cast<float>(lake_.Altitude() * HeightScale() / 128.0) * scene_.TerrainRenderer1->scale().z;
}

TChartTerrain::~TChartTerrain() { Shutdown(); }

void TChartTerrain::Shutdown() {
  // Returns at once without a source, so the destructor may run it again after an explicit call.
  if (!source_) return;
  // The renderer outlives this object: nothing it keeps may lead back here.
  scene_.TerrainRenderer1->onGetTerrainBounds = nullptr;
  // Detached before the reset, so the renderer never holds a pointer to a freed source.
  scene_.TerrainRenderer1->setHeightDataSource(nullptr);
  source_.reset();
}

void TChartTerrain::StartUp(const TChartTerrainSettings& settings) {
  settings_ = settings;
  source_ = std::make_unique<TPGSBitmapHDS>();
  TPGSBitmapHDS& source = *source_;
  // The normal scale is taken from the depth materials of the texturing path, whatever palette
  // kind is shown later.
  source.SetNormalScale(TerrainMaterialsFor(TexturingPathFor(settings.TextureUnits), TPaletteKind::pkDepth).normalScale);
  // ApplyMaterials reads settings_, so the assignment above must come first.
  ApplyMaterials();
  source.MaxPoolSize = 0x800000;
  source.RasterFile = settings.RasterFile;
  source.ProduceRaster = settings.ProduceRaster;
  source.GlobalReliefFile2 = settings.GlobalReliefFile2;
  source.GlobalReliefFile1 = settings.GlobalReliefFile1;
  source.HeightScale = HeightScale();
  source.PumpMessages = pump_;
  // Forwards to this object's OnError when called, so a handler set after StartUp is still
  // reached.
  source.OnError = [this](const std::string& message) {
    if (OnError) OnError(message);
  };
  source.ProgressWindow = "TProgressFrm";
  depthPalette_.LoadFile(settings.PaletteFile);
  // Depth ranges are given positive down; the heights below water are negative.
  depthPalette_.Negate = true;

  // cellSize_ must be set before SetVerticalExaggeration below, whose ApplyScaleZ reads it.
  cellSize_ = CellSizeFor(settings.MapResolution, settings.Inshore, settings.Latitude);
  source.CellSize = cellSize_;
  source.SetOrigin(settings.Longitude, settings.Latitude);
  start_ = source.LatLonToGrid(settings.Longitude, settings.Latitude);
  // Both run on the loading thread and only set atomics, taken later by ProcessHeightChange and
  // TakeContoursReady on the main thread.
  source.OnHeightChanged = [this](THeightLoadThread&) { heightChanged_ = true; };
  source.OnContoursReady = [this](THeightLoadThread&) { contoursChanged_ = true; };
  // A zero interval is replaced with 100.
  if (source.Contours().Interval == 0) source.Contours().Interval = 100;

  scene::TerrainRenderer& renderer = *scene_.TerrainRenderer1;
  SetVerticalExaggeration(settings.VerticalExaggeration);
  renderer.onGetTerrainBounds = [this](int& l, int& t, int& b, int& r) {
    if (!source_) return;
    const TWindowBounds w = source_->Bounds();
    // Bounds are written only when the grid is ready and the window is 500 to 1025 cells wide;
    // otherwise the renderer's values are left untouched.
    if (source_->State() == THeightLoadState::GridReady && w.Right - w.Left >= 500 && w.Right - w.Left <= 1025) {
      l = w.Left;
      t = w.Top;
      b = w.Bottom;
      r = w.Right;
    }
  };
  renderer.settings().contourInterval = settings.ContoursOn ? settings.ContourInterval * HeightScale() : 0;
  renderer.setHeightDataSource(&source);
  source.StartLoad(start_.x, start_.y);
  // Waited for twice with a one-second pause between, so StartUp blocks its caller for at least a
  // second.
  source.WaitUntilReady();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  source.WaitUntilReady();
  // Integer division: a tile size of 64 gives 16 tiles per texture.
  renderer.settings().tilesPerTexture = 1024 / renderer.settings().tileSize;
  // Runs the hand-over now, if the load set the flag, so the first frame already has its normal
  // map, palette and textures.
  ProcessHeightChange();
}

TGridPoint TChartTerrain::MoveTo(double latitude, double longitude) {
  TPGSBitmapHDS& source = *source_;
  // Waits for a running load to finish before the cell size and origin change.
  source.WaitUntilReady();
  GeoPoint position;
  position.lat = latitude;
  position.lon = longitude;
  SetPosition(position);
  // Uses the kept map resolution and operating scale with the new latitude.
  UseCellSizeAt(latitude);
  source.SetOrigin(longitude, latitude);
  const TGridPoint grid = source.LatLonToGrid(longitude, latitude);
  source.StartLoad(grid.x, grid.y);
  return grid;
}

void TChartTerrain::SetPosition(const GeoPoint& position) {
  settings_.Latitude = position.lat;
  settings_.Longitude = position.lon;
}

void TChartTerrain::SetOperatingScale(bool inshore) {
  settings_.Inshore = inshore;
  if (source_) source_->HeightScale = HeightScale();
  ApplyScaleZ();
}

void TChartTerrain::SetRasterFile(const std::string& file) {
  settings_.RasterFile = file;
  if (source_) source_->RasterFile = file;
}

void TChartTerrain::SetRasterProducer(std::function<void(const TRasterWindow&, const std::string&)> produce) {
  settings_.ProduceRaster = std::move(produce);
  if (source_) source_->ProduceRaster = settings_.ProduceRaster;
}

void TChartTerrain::SetVerticalExaggeration(double value) {
  // Only zero becomes 0.5; any other value, a negative one included, is kept.
  settings_.VerticalExaggeration = value == 0 ? 0.5 : value;
  ApplyScaleZ();
}

int TChartTerrain::UseCellSizeAt(double latitude) {
  SetCellSize(CellSizeFor(settings_.MapResolution, settings_.Inshore, latitude));
  return cellSize_;
}

void TChartTerrain::SetCellSize(int cellSize) {
  cellSize_ = cellSize;
  if (source_) source_->CellSize = cellSize;
  ApplyScaleZ();
}

void TChartTerrain::ApplyScaleZ() {
  scene::TerrainRenderer& renderer = *scene_.TerrainRenderer1;
  glm::vec3 scale = renderer.scale();
  // Depends on the exaggeration, cellSize_ and HeightScale, so each setter of these calls it.
  scale.z = static_cast<float>(TerrainScaleZ(settings_.VerticalExaggeration, cellSize_, HeightScale()));
  renderer.setScale(scale);
}

void TChartTerrain::RebuildNormals() {
  if (!source_) return;
  source_->RebuildNormals();
  const TWindowBounds bounds = source_->Bounds();
  source_->ReadNormalMap([&](const std::uint32_t* pixels) { materials_.SetNormalMap(pixels, source_->GridSize(), bounds.Left, bounds.Bottom); });
}

void TChartTerrain::SetLightDirection(double theta, const glm::vec3& boat) {
  const glm::vec3 marker = scene_.LightVectorDummy->position();
  const TLightSetup setup = LightSetupFor(theta, {boat.x, boat.y, boat.z}, marker.y);
  scene_.LightVectorDummy->setPosition({static_cast<float>(setup.marker.x), marker.y, static_cast<float>(setup.marker.z)});
  materials_.SetLightVector(setup.shaderDiffuse);
  scene_.GLLightSource1->setPosition(
      {static_cast<float>(setup.source.x), static_cast<float>(setup.source.y), static_cast<float>(setup.source.z)});
}

bool TChartTerrain::ProcessHeightChange() {
  // A load that started since is waited for by the next frame, not here.
  if (!source_ || source_->State() != THeightLoadState::GridReady || !heightChanged_.exchange(false)) return false;
  TPGSBitmapHDS& source = *source_;
  const TWindowBounds bounds = source.Bounds();
  source.ReadNormalMap([&](const std::uint32_t* pixels) { materials_.SetNormalMap(pixels, source.GridSize(), bounds.Left, bounds.Bottom); });
  // The water surface, in stored height units, for the contours, the land texture and the strip:
  // the lake's surface on a lake, so that its bed is coloured and contoured as a sea bed would be.
  scene_.TerrainRenderer1->settings().waterLevel = static_cast<float>(Round(lake_.Altitude() * HeightScale()));
  // Once set, OnPaletteRange replaces the automatic range entirely.
  if (OnPaletteRange) OnPaletteRange();
  else ApplyPaletteRange();
  // Textures come after the water level and palette range, since the land texture and the strip
  // read both.
  ApplyTerrainTextures();
  scene_.TerrainRenderer1->structureChanged();
  const glm::vec3 sea = scene_.SeaPlane->position();
  scene_.SeaPlane->setPosition({sea.x, WaterSurfaceHeight(), sea.z});
  // The load's buffers are freed: give the memory back to the system.
  malloc_trim(0);
  return true;
}

bool TChartTerrain::LoadPictures() {
  // A failed read leaves landSamples_ empty, so the next call tries all five again and reports the
  // missing one again.
  if (!landSamples_.empty()) return true;
  // The land sample pictures and the detail picture are read once and kept.
  std::vector<TRgbImage> pictures;
  for (const char* name : {"grass1A.jpg", "grass1B.jpg", "rock1C.jpg", "snow1D.jpg", "detailmap.jpg"}) {
    std::optional<TRgbImage> picture = LoadRgbImage(settings_.TextureFolder + "/" + name);
    if (!picture) {
      if (OnError) OnError("Cannot read the land picture " + settings_.TextureFolder + "/" + name);
      return false;
    }
    pictures.push_back(std::move(*picture));
  }
  // The last name is the detail picture; the four left are the land samples BuildLandTexture
  // indexes 0 to 3.
  materials_.SetDetailPicture(pictures.back());
  pictures.pop_back();
  landSamples_ = std::move(pictures);
  return true;
}

int TChartTerrain::WaterLevel() const { return static_cast<int>(scene_.TerrainRenderer1->settings().waterLevel); }

void TChartTerrain::ApplyTerrainTextures() {
  if (!source_) return;
  // A missing picture skips the land texture, but the mapping and materials below are still set.
  if (LoadPictures()) BuildLandTexture();
  const TWindowBounds bounds = source_->Bounds();
  materials_.SetSurfaceMapping(bounds.Left, bounds.Right, bounds.Bottom, source_->GridSize(), scene_.TerrainRenderer1->settings().tileSize);
  // The depth kind uses the land texture with the depth materials; other kinds build their seabed
  // picture, which applies its materials itself.
  if (kind_ == TPaletteKind::pkDepth) ApplyMaterials();
  else BuildSeabedTexture();
}

void TChartTerrain::BuildLandTexture() {
  TPGSBitmapHDS& source = *source_;
  const TRgbImage* samples[4] = {&landSamples_[0], &landSamples_[1], &landSamples_[2], &landSamples_[3]};
  // Draws from a generator with a fixed seed, so the same sequence of builds gives the same
  // pictures on every run.
  TLandColourPicker picker(samples, [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); });
  const int n = source.GridSize();
  const int water = WaterLevel();
  const bool fullPath = TexturingPathFor(settings_.TextureUnits) == TTexturingPath::Full;
  TRgbImage picture(n, n);
  source.ReadGrid([&](const std::int16_t* grid) {
    velmara::BuildLandTexture(picture, grid, n, water, TLandPass::Land, picker, depthPalette_);
    // Copied after the land pass and before the water pass draws over the picture.
    landPicture_ = picture;
    // With four units the strip colours the water; with fewer the land texture carries the palette.
    if (!fullPath) velmara::BuildLandTexture(picture, grid, n, water, TLandPass::Water, picker, depthPalette_);
  });
  materials_.SetSurfacePicture(TPaletteKind::pkDepth, picture);
}

void TChartTerrain::SetPaletteKind(TPaletteKind kind, const TDepthPalette* palette) {
  kind_ = kind;
  // Only the pointer is kept, and none for the depth kind.
  seabedPalette_ = kind == TPaletteKind::pkDepth ? nullptr : palette;
}

void TChartTerrain::BuildSeabedTexture() {
  if (!source_ || kind_ == TPaletteKind::pkDepth || !seabedPalette_) return;
  const int n = source_->GridSize();
  const int water = WaterLevel();
  const TSeabedQuantity quantity = kind_ == TPaletteKind::pkHardness ? TSeabedQuantity::Hardness : TSeabedQuantity::Roughness;
  // Over the land pass of the land texture; white land when there is none yet.
  TRgbImage picture = landPicture_.width == n ? landPicture_ : TRgbImage(n, n, TRgb{255, 255, 255});
  source_->ReadGrid([&](const std::int16_t* grid) {
    PaintSeabed(picture, grid, n, water, SeabedStandIn(quantity, grid, n, water), *seabedPalette_);
  });
  materials_.SetSurfacePicture(kind_, picture);
  ApplyMaterials();
}

void TChartTerrain::ApplyMaterials() {
  if (wireFrame_) return;
  const TTerrainMaterials materials = TerrainMaterialsFor(TexturingPathFor(settings_.TextureUnits), kind_);
  scene_.TerrainRenderer1->setMaterialName(materials.rendererMaterial);
  // A non-empty string is an error message and goes to OnError.
  if (const std::string failure = materials_.Apply(materials); !failure.empty() && OnError) OnError(failure);
  scene_.TerrainRenderer1->structureChanged();
}

void TChartTerrain::SetWireFrame(bool on) {
  // Set first, so that turning it off lets ApplyMaterials run again inside ApplyTerrainTextures.
  wireFrame_ = on;
  scene::MaterialLibrary& library = materials_.Library();
  for (const char* name : {"shader", "texture"})
    if (scene::Material* m = library.find(name)) m->polygonMode = on ? scene::PolygonMode::Lines : scene::PolygonMode::Fill;
  if (on) {
    materials_.Apply(WireFrameMaterials());
    scene_.TerrainRenderer1->structureChanged();
  } else {
    ApplyTerrainTextures();
  }
}

void TChartTerrain::ApplyPaletteRange() {
  // Needs a source; ProcessHeightChange calls it only with a ready grid.
  const THeightRange range = source_->HeightRangeAround();
  TAutoRangeInput autoInput;
  autoInput.lowest = range.Min;
  autoInput.highest = range.Max;
  autoInput.inshore = settings_.Inshore;
  autoInput.heightScale = HeightScale();
  const TAutoRange automatic = AutoPaletteRange(autoInput);
  TPaletteRangeInput input;
  input.minimumText = automatic.minimumText;
  input.maximumText = automatic.maximumText;
  input.heightScale = HeightScale();
  input.smooth = true;
  input.contoursOn = settings_.ContoursOn;
  input.contourIntervalText = std::to_string(settings_.ContourInterval);
  const TPaletteRangeResult applied = velmara::ApplyPaletteRange(depthPalette_, input);
  // When the range is not applied, the previous strip stays on the terrain.
  if (applied.applied) materials_.SetDepthStrip(depthPalette_, WaterLevel());
}

void TChartTerrain::SetDepthStrip() {
  // An empty strip means no palette range yet; nothing changes.
  if (depthPalette_.Strip.empty()) return;
  materials_.SetDepthStrip(depthPalette_, WaterLevel());
  // Without four units the land texture carries the palette's colours over the water.
  if (TexturingPathFor(settings_.TextureUnits) != TTexturingPath::Full && kind_ == TPaletteKind::pkDepth && !landSamples_.empty())
    ApplyTerrainTextures();
  scene_.TerrainRenderer1->structureChanged();
}

}  // namespace velmara
