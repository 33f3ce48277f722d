/*
 * Registers the terrain's materials in a shared scene library and keeps their textures,
 * texture-coordinate planes and colours in step with the colouring code. The constructor adds
 * every material unlit with a one-pixel white image, sets up coordinate generation, and then
 * applies the day contrast. Each setter afterwards looks its material up by name and replaces an
 * image, offset, plane or colour. The constructor therefore has to run before any setter, because
 * every lookup is dereferenced without a check. TerrainStrip builds the extended colour strip that
 * SetDepthStrip uploads and maps onto height.
 */
#include "colour/TerrainSceneMaterials.h"

#include "colour/LandTexture.h"

#include <cstring>
#include <memory>
#include <vector>

namespace velmara {
namespace {

// Packs a colour as 0xRRGGBBAA with alpha always 255; for example (255, 128, 0) becomes
// 0xFF8000FF, the same layout as the white fill 0xFFFFFFFF.
std::uint32_t Packed(const TRgb& c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | 0xFFu;
}

// Scales each 0–255 channel into 0..1, so 128 becomes about 0.502, with alpha fixed at 1.
scene::Colour ColourOf(const TRgb& c) { return scene::Colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f); }

// Copies pixel by pixel into an RGBA buffer of width·height·4 bytes, keeping the picture's row
// order unchanged.
scene::Image ImageOf(const TRgbImage& picture) {
  scene::Image image(picture.width, picture.height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(picture.width) * picture.height * 4));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) image.setPixel(x, y, Packed(picture.At(x, y)));
  return image;
}

// The three materials that share the window-covering clamp mapping; SetSurfaceMapping writes the
// same planes into each of them.
constexpr const char* SurfaceMaterials[] = {"landtex", "hard", "rough"};

}  // namespace

TTerrainSceneMaterials::TTerrainSceneMaterials(scene::MaterialLibrary& library) : library_(library) {
  // One shared white pixel serves as the placeholder image for all seven materials until their
  // real pictures are set.
  const auto white = std::make_shared<const scene::Image>(scene::Image::filled(1, 1, 0xFFFFFFFFu));
  scene::Material& shader = library_.add("shader");
  shader.lit = false;
  shader.texture.mode = scene::TextureMode::Replace;
  shader.texture.minFilter = scene::TextureFilter::Linear;
  shader.texture.image = white;
  // "shader" was added just above, so this loop adds the remaining six materials.
  for (const char* name : {"contrast", "texture", "landtex", "detail", "hard", "rough"}) {
    scene::Material& m = library_.add(name);
    m.lit = false;
    m.texture.image = white;
  }
  scene::Material& texture = *library_.find("texture");
  texture.texture.wrap = scene::TextureWrap::Clamp;
  texture.texture.coordinates = scene::TexCoordSource::ObjectLinear;
  // With a zero T plane, t is always 0 and the one-row strip is looked up by s alone;
  // SetDepthStrip supplies planeS.
  texture.texture.planeT = {0.0f, 0.0f, 0.0f, 0.0f};
  // The land, hardness and roughness pictures cover the window once, without wrapping.
  for (const char* name : SurfaceMaterials) {
    scene::Material& surface = *library_.find(name);
    surface.texture.wrap = scene::TextureWrap::Clamp;
    surface.texture.coordinates = scene::TexCoordSource::ObjectLinear;
  }
  // The detail picture repeats every ten grid cells.
  scene::Material& detail = *library_.find("detail");
  detail.texture.coordinates = scene::TexCoordSource::ObjectLinear;
  // The axes are crossed: s follows the object's y and t follows its x.
  detail.texture.planeS = {0.0f, 1.0f, 0.0f, 0.0f};
  detail.texture.planeT = {1.0f, 0.0f, 0.0f, 0.0f};
  detail.texture.scale = {0.1f, 0.1f};
  // Gives "contrast" the day picture at once instead of leaving it white.
  SetContrast(false);
}

std::string TTerrainSceneMaterials::Apply(const TTerrainMaterials& materials) {
  scene::Material& shader = *library_.find("shader");
  // The second texture and the combiner materials are stored before the lines compile, so they
  // stay set even when compiling fails.
  shader.secondTexture = materials.shaderSecondTexture;
  shader.combinerMaterials = {materials.combinerThird, materials.combinerFourth};
  std::vector<std::string> lines;
  // Blank lines are dropped so they never reach the combiner.
  for (const std::string& line : materials.combinerLines)
    if (!line.empty()) lines.push_back(line);
  const scene::Status status = shader.setCombinerLines(lines);
  return status ? std::string() : status.error();
}

void TTerrainSceneMaterials::SetNormalMap(const std::uint32_t* pixels, int gridSize, int left, int bottom) {
  // Reads gridSize²·4 bytes from pixels in memory order; a grid of 256 takes 262144 bytes, so the
  // caller must supply at least gridSize² pixels.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(gridSize) * gridSize * 4);
  std::memcpy(rgba.data(), pixels, rgba.size());
  scene::Material& shader = *library_.find("shader");
  shader.texture.image = std::make_shared<const scene::Image>(gridSize, gridSize, std::move(rgba));
  // The picture's first row is the window's southern row; the renderer's t runs as −y.
  shader.texture.offset = {-static_cast<float>(left) / 1024.0f, static_cast<float>(bottom) / 1024.0f};
}

void TTerrainSceneMaterials::SetLightVector(const std::array<float, 4>& diffuse) {
  // The four values are stored as given, without clamping.
  library_.find("shader")->diffuse = scene::Colour(diffuse[0], diffuse[1], diffuse[2], diffuse[3]);
}

void TTerrainSceneMaterials::SetContrast(bool night) {
  const TContrast contrast = ContrastFor(night);
  scene::Material& m = *library_.find("contrast");
  m.texture.image = std::make_shared<const scene::Image>(scene::Image::filled(1, 1, Packed(contrast.picture)));
  m.texture.environmentColour = ColourOf(contrast.environment);
}

// For example, a 512-texel strip with zMin 0 and ZStripEnd 512 gives perTexel 1. A water level of
// 100 then gives shore 102: the strip is cut to 102 texels, grows to 134 with the ramp, and ends
// with zEnd 134. A water level of 1000 instead pads the strip out to 1002 texels with the last
// colour.
TTerrainStrip TerrainStrip(const TDepthPalette& palette, int waterLevel) {
  TTerrainStrip strip{palette.Strip, static_cast<double>(palette.ZMin), static_cast<double>(palette.ZStripEnd)};
  const double span = strip.zEnd - strip.zMin;
  // An empty strip, no segments or a non-positive span returns the palette's strip unchanged.
  if (strip.texels.empty() || palette.Segments.empty() || span <= 0) return strip;
  // A range whose shallow end lies above the water colours the land itself.
  const std::size_t bands = std::min(palette.Segments.size(), strip.texels.size());
  if (waterLevel < palette.Segments[bands - 1].z1) return strip;
  const double perTexel = span / static_cast<double>(strip.texels.size());
  // Every height up to the water level keeps its colour, also under the filter's blend with the
  // next texel: the ramp to white starts two texels past the one holding the water level. The
  // pixels past the last band hold its end colour already, so the strip may end before them.
  const auto shore = static_cast<std::size_t>((waterLevel - strip.zMin) / perTexel) + 2;
  // When shore plus the ramp plus one would exceed 4096 texels, the strip is left unextended.
  if (shore + TerrainStripShoreRamp + 1 > static_cast<std::size_t>(MaxTerrainStripWidth)) return strip;
  strip.texels.resize(shore, palette.Strip.back());
  for (int k = 1; k <= TerrainStripShoreRamp; ++k)
    strip.texels.push_back(BlendColour(k, TerrainStripShoreRamp, palette.Strip.back(), {255, 255, 255}));
  // zEnd is recomputed from the new length so that each texel keeps its perTexel height.
  strip.zEnd = strip.zMin + perTexel * static_cast<double>(strip.texels.size());
  return strip;
}

void TTerrainSceneMaterials::SetDepthStrip(const TDepthPalette& palette, int waterLevel) {
  // An empty palette strip leaves the previous image and mapping in place.
  if (palette.Strip.empty()) return;
  const TTerrainStrip terrainStrip = TerrainStrip(palette, waterLevel);
  const int width = static_cast<int>(terrainStrip.texels.size());
  scene::Image strip(width, 1, std::vector<std::uint8_t>(terrainStrip.texels.size() * 4));
  for (int x = 0; x < width; ++x) strip.setPixel(x, 0, Packed(terrainStrip.texels[static_cast<std::size_t>(x)]));
  scene::Material& texture = *library_.find("texture");
  texture.texture.image = std::make_shared<const scene::Image>(std::move(strip));
  const double span = terrainStrip.zEnd - terrainStrip.zMin;
  if (span == 0) return;
  // Gives s = (z − zMin)/span; with zMin 0 and zEnd 134, a height of 67 samples s = 0.5. A zero
  // span returns before this line, so the new image keeps the old plane.
  texture.texture.planeS = {0.0f, 0.0f, static_cast<float>(1.0 / span), static_cast<float>(-terrainStrip.zMin / span)};
}

void TTerrainSceneMaterials::SetSurfacePicture(TPaletteKind kind, const TRgbImage& picture) {
  // SurfaceMaterialFor picks the material name for the palette kind; that name must be one of the
  // added materials.
  library_.find(SurfaceMaterialFor(kind))->texture.image = std::make_shared<const scene::Image>(ImageOf(picture));
}

void TTerrainSceneMaterials::SetDetailPicture(const TRgbImage& picture) {
  library_.find("detail")->texture.image = std::make_shared<const scene::Image>(ImageOf(picture));
}

void TTerrainSceneMaterials::SetSurfaceMapping(int left, int right, int bottom, int gridSize, int tileSize) {
  // An empty window leaves the previous planes untouched.
  if (right == left) return;
  const TLandTexGen gen = LandTextureCoordinates(left, right, bottom, gridSize, tileSize);
  for (const char* name : SurfaceMaterials) {
    scene::Material& surface = *library_.find(name);
    // Each material gets s = Sx·x + S0 and t = Ty·y + T0 from the same generator values.
    surface.texture.planeS = {static_cast<float>(gen.Sx), 0.0f, 0.0f, static_cast<float>(gen.S0)};
    surface.texture.planeT = {0.0f, static_cast<float>(gen.Ty), 0.0f, static_cast<float>(gen.T0)};
  }
}

}  // namespace velmara
