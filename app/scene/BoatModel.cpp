/*
 * Loads the skipper's boat mesh into the scene's boat form and its material library. It then
 * dresses the mesh from two companion files beside the model: colours from ".col", or the built-in
 * defaults, and placement from ".bcfg", or the placement chosen by file name. TBoatModelState
 * records the file in use, whether a placement file exists, and the model's scale. ApplyBoatScale
 * later derives the form's scale from that state.
 */
#include "app/scene/BoatModel.h"

#include "net/BoatFiles.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace velmara {
namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::error_code error;
  // A missing path or a non-file gives nothing, so callers fall back to defaults. The error_code
  // overload keeps filesystem failures from throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

scene::Colour FromBgr(std::uint32_t bgr) {
  // Red sits in the low byte: 0x0000FF is full red and 0xFF0000 full blue. Alpha is always opaque.
  return scene::Colour((bgr & 0xFF) / 255.0f, ((bgr >> 8) & 0xFF) / 255.0f, ((bgr >> 16) & 0xFF) / 255.0f, 1.0f);
}

void ApplyColours(scene::MaterialLibrary& library, const std::vector<std::uint32_t>& colours) {
  // Materials the loaded mesh does not have are skipped without error.
  for (const TBoatMaterialColour& colour : BoatMaterialColours(colours)) {
    if (scene::Material* m = library.find(colour.material)) {
      m->diffuse = FromBgr(colour.diffuse);
      m->emission = FromBgr(colour.emission);
    }
  }
}

}  // namespace

TBoatLoadResult LoadBoatModel(TMainScene& scene, TBoatModelState& state, const std::filesystem::path& path,
                              const std::filesystem::path& fallback) {
  std::error_code error;
  std::filesystem::path file;
  // The error code keeps a bad path from throwing; it is reused for the fallback check.
  if (std::filesystem::is_regular_file(path, error)) {
    file = path;
  } else if (std::filesystem::is_regular_file(fallback, error)) {
    file = fallback;
  } else {
    return {};
  }
  // The file is recorded before the load, so it names the chosen file even when the load fails.
  state.CurrentBoatModel = file;
  TBoatLoadResult result;
  // The old boat's materials and mesh are cleared before the new one is read. The texture folder
  // is set first, so textures resolve beside the model file.
  scene.MLBoats.clear();
  scene.MLBoats.setTextureFolder(file.parent_path());
  scene.BoatForm->clear();
  const scene::Status loaded = scene.BoatForm->load(file);
  if (!loaded) {
    result.error = loaded.error();
    return result;
  }
  result.loaded = true;
  for (const std::string& name : scene.MLBoats.names()) {
    scene::Material& m = *scene.MLBoats.find(name);
    // Every material of the new model lets its texture replace its colour and is drawn from both
    // sides.
    m.texture.mode = scene::TextureMode::Replace;
    m.culling = scene::FaceCulling::None;
  }

  // Colours: the file's, as far as it reads; without a file the built-in five.
  if (const std::optional<std::string> text = ReadText(BoatCompanionFile(file, ".col"))) {
    const TBoatColourFile colours = ReadBoatColours(*text);
    ApplyColours(scene.MLBoats, colours.colours);
    // Colours that did read are already applied; the error only reports the rest, and loaded stays
    // true.
    if (!colours.ok()) result.error = BoatCompanionFile(file, ".col").string() + ": " + colours.error;
  } else {
    ApplyColours(scene.MLBoats, DefaultBoatColours());
  }

  const std::optional<std::string> config = ReadText(BoatCompanionFile(file, ".bcfg"));
  // Configured records only whether a placement file exists, not whether it parsed.
  state.Configured = config.has_value();
  // Each placement part is optional; a part left empty keeps what the form or camera already had.
  const TBoatPlacement placement = BoatPlacementFor(file, config);
  if (placement.up) scene.BoatForm->setUp(*placement.up);
  if (placement.direction) scene.BoatForm->setDirection(*placement.direction);
  if (placement.position) scene.BoatForm->setPosition(*placement.position);
  if (placement.scale) {
    // A scale from the placement sets both the current and the base scale, so later resizing
    // starts from it.
    state.ModelScale = state.BoatBaseScale = *placement.scale;
    scene.BoatForm->setScale(*placement.scale);
  }
  if (placement.fromBoatCamera) scene.FromBoatCamera->setPosition(*placement.fromBoatCamera);
  if (placement.underBoatAnchor) scene.DCUnderBoat->setPosition(*placement.underBoatAnchor);
  return result;
}

void ApplyBoatScale(TMainScene& scene, TBoatModelState& state, TBoatScaleMode mode, float b) {
  // ScaleBoat derives the new base and form scales from the mode. Only the base is stored;
  // ModelScale stays as loaded and is passed in each time.
  const TBoatScale scale = ScaleBoat(mode, state.BoatBaseScale, state.ModelScale, b);
  state.BoatBaseScale = scale.base;
  scene.BoatForm->setScale(scale.form);
}

}  // namespace velmara
