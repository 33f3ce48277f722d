#pragma once
// The terrain's materials in the scene's material library, kept in step with the colouring logic:
// "shader" (the normal map, lit through the texture combiner by the light vector in its diffuse
// colour), "contrast" (day or night lift of the relief), "texture" (the depth palette's strip,
// looked up by the stored height), "landtex" (the land texture over the window), and "detail",
// "hard" and "rough" (the hardness and roughness colours over a detail picture).

#include "colour/DepthPalette.h"
#include "colour/LandTexture.h"
#include "colour/Shading.h"
#include "scene/material/MaterialLibrary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmara {

// The strip the terrain looks its colours up in: the depth palette's strip, then its shallowest
// colour on up to the water level, then white, so that ground above the water shows the land
// texture's own colours (sand, grass, rock, snow) instead of the shallowest colour laid over them,
// as it does where the land texture itself carries the water's colours. The white comes in over a
// short ramp above the water: triangles that cross the shore blend from the shallow water's colour
// into the land instead of showing the land's white over water cells. Where the palette's range
// reaches above the water (a land height chosen as its shallow end), or the water lies more than
// MaxTerrainStripWidth texels beyond the strip, it is the palette's strip alone.
struct TTerrainStrip {
  std::vector<TRgb> texels;
  double zMin = 0;  // the stored height at the left end
  double zEnd = 0;  // the stored height at the right end
};
inline constexpr int MaxTerrainStripWidth = 4096;
inline constexpr int TerrainStripShoreRamp = 32;  // texels, a sixteenth of the palette's strip
TTerrainStrip TerrainStrip(const TDepthPalette& palette, int waterLevel);

class TTerrainSceneMaterials {
public:
  // Adds the materials to the library (which must outlive this object).
  explicit TTerrainSceneMaterials(scene::MaterialLibrary& library);

  // The materials of a texturing path and palette kind; returns any combiner error (empty when
  // the lines compiled).
  std::string Apply(const TTerrainMaterials& materials);
  // The normal map of the window (RGBA, rows from the south) with its texture offset.
  void SetNormalMap(const std::uint32_t* pixels, int gridSize, int left, int bottom);
  // The relief's light vector, as the "shader" front diffuse colour (RGBA).
  void SetLightVector(const std::array<float, 4>& diffuse);
  void SetContrast(bool night);
  // The terrain strip of the depth palette for a water level (stored height units) and its height
  // mapping: s = (v − zMin) / (zEnd − zMin), each band on its own pixels.
  void SetDepthStrip(const TDepthPalette& palette, int waterLevel);
  // The land texture ("landtex") or the hardness or roughness picture ("hard", "rough") of a
  // palette kind: RGB, rows from the north, one pixel a grid cell.
  void SetSurfacePicture(TPaletteKind kind, const TRgbImage& picture);
  // Their object-linear mapping over the window, shared by the three:
  // s = (x − Left) / D − H·T / D², t = (y − Bottom) / D − H·T / D².
  void SetSurfaceMapping(int left, int right, int bottom, int gridSize, int tileSize);
  // The "detail" picture under the hardness and roughness colours.
  void SetDetailPicture(const TRgbImage& picture);

  scene::MaterialLibrary& Library() { return library_; }

private:
  scene::MaterialLibrary& library_;
};

}  // namespace velmara
