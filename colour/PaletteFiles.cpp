/*
 * Maps palette names to files in the shipped data folder or the skipper's palettes folder, and
 * lists the names the palette box offers. Before a custom palette is saved, CustomPaletteTarget
 * trims and vets the typed name, using PaletteFileFor to refuse names that resolve to shipped
 * files. WritePaletteFile then stores the text that TPaletteColours::FileText builds from the
 * picked colours. Filesystem errors are taken through error codes, so a missing folder gives an
 * empty list or a false exists instead of an exception.
 */
#include "colour/PaletteFiles.h"

#include <algorithm>
#include <fstream>

#include "base/NumberFormat.h"
#include "platform/ProgramDir.h"

namespace velmara {

TPaletteFolders ProgramPaletteFolders() { return {DataDir(), UserDir() / "Palettes"}; }

std::filesystem::path ShippedPaletteFile(int n, const TPaletteFolders& folders) {
  return folders.DataDir / ("pal" + std::to_string(n) + ".cpt");
}

std::filesystem::path PaletteFileFor(const std::string& name, const TPaletteFolders& folders) {
  const std::string prefix = "Velmara #";
  // Only a single digit 1 … 9 after the prefix counts: "Velmara #3" opens pal2.cpt, while "Velmara
  // #10" falls through to a custom file of that name.
  if (name.size() == prefix.size() + 1 && name.starts_with(prefix) && name.back() >= '1' && name.back() <= '9')
    return ShippedPaletteFile(name.back() - '1', folders);
  if (name == "Keelplot Pro") return ShippedPaletteFile(7, folders);
  std::filesystem::path custom = folders.CustomPalettes / (name + ".cpt");
  std::error_code ec;
  // The skipper's own RoughHard wins; when it is absent, or its existence cannot be checked, the
  // shipped one is used.
  if (name == HardRoughPaletteName && !std::filesystem::exists(custom, ec)) return folders.DataDir / (name + ".cpt");
  return custom;
}

std::vector<std::string> ListPalettes(int plotterType, const TPaletteFolders& folders) {
  std::vector<std::string> items = {"Velmara #7", "Velmara #2", "Velmara #3", "Velmara #4",
                                    "Velmara #5", "Velmara #6", "Velmara #7"};
  items.push_back(plotterType == 2 ? "Keelplot Pro" : "Velmara #8");
  std::error_code ec;
  std::vector<std::string> custom;
  // Only regular files ending in .cpt count, listed by stem; a missing folder sets ec and yields
  // no entries.
  for (const auto& entry : std::filesystem::directory_iterator(folders.CustomPalettes, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".cpt") custom.push_back(entry.path().stem().string());
  // The shipped hardness and roughness palette, unless the skipper has one of that name.
  if (std::filesystem::exists(folders.DataDir / (std::string(HardRoughPaletteName) + ".cpt"), ec) &&
      std::find(custom.begin(), custom.end(), HardRoughPaletteName) == custom.end())
    items.push_back(HardRoughPaletteName);
  std::sort(custom.begin(), custom.end());  // a stable order for the skipper, whatever the file system
  items.insert(items.end(), custom.begin(), custom.end());
  return items;
}

std::string MissingPaletteMessage(const std::filesystem::path& path) {
  return "Missing palette file " + path.string() + ". Switching to default";
}

namespace {

// A name that would load the shipped file instead of the skipper's own ("Velmara #1" … "#9",
// "Keelplot Pro").
bool IsShippedName(const std::string& name, const TPaletteFolders& folders) {
  // RoughHard is exempt because PaletteFileFor returns the shipped path for it whenever no custom
  // copy exists, yet the skipper may save one of that name.
  return PaletteFileFor(name, folders).parent_path() == folders.DataDir && name != HardRoughPaletteName;
}

// Why a trimmed, non-empty name cannot be a file in the palettes folder; empty when it can.
std::string NameProblem(const std::string& name, const TPaletteFolders& folders) {
  // The cast keeps bytes at or above 0x80 from reading as negative, so UTF-8 letters pass and only
  // true control characters are refused.
  const bool control = std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
  // front() needs a non-empty name, which CustomPaletteTarget guarantees by checking emptiness
  // first.
  if (name.find_first_of("/\\") != std::string::npos || name.front() == '.' || control)
    return "ERROR: A color palette name may not contain / or \\, start with a dot or hold control characters";
  if (IsShippedName(name, folders)) return "ERROR: \"" + name + "\" is the name of a palette that comes with Velmara";
  return {};
}

}  // namespace

TCustomPaletteTarget CustomPaletteTarget(const std::string& typedName, const TPaletteFolders& folders) {
  TCustomPaletteTarget target;
  const auto first = typedName.find_first_not_of(" \t");
  const auto last = typedName.find_last_not_of(" \t");
  // Only spaces and tabs are trimmed: "  Reef\t" becomes "Reef", and a name made only of blanks
  // becomes empty.
  target.name = first == std::string::npos ? "" : typedName.substr(first, last - first + 1);
  if (target.name.empty()) {
    target.error = "ERROR: Please enter a color palette name";
    return target;
  }
  target.error = NameProblem(target.name, folders);
  if (!target.error.empty()) return target;
  target.file = folders.CustomPalettes / (target.name + ".cpt");
  std::error_code ec;
  target.exists = std::filesystem::exists(target.file, ec);
  return target;
}

bool WritePaletteFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
  std::error_code ec;
  // A failure here is left to show up when the file cannot be opened below.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Written beside the file and renamed over it: a write that fails leaves the old palette whole.
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    // Closing only a good stream and then testing it again catches errors from both the writes and
    // the close.
    if (out) out.close();
    if (!out) {
      std::filesystem::remove(temporary, ec);
      error = "Cannot write palette file " + file.string();
      return false;
    }
  }
  // Renaming replaces an existing palette; on failure the temporary copy is removed and the old
  // file stays.
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "Cannot write palette file " + file.string();
    return false;
  }
  return true;
}

bool TPaletteColours::Add(TRgb colour) {
  if (Count() >= Limit) return false;
  colours_.push_back(colour);
  return true;
}

std::string TPaletteColours::FileText() const {
  std::string text;
  // Deepest first: three colours give bands 3000→2000, 2000→1000 and 1000→0. The last band has
  // Entry(0), a copy of colour 1, at both ends, and no colours give empty text.
  for (int k = Count(); k >= 1; --k) {
    const TRgb deep = Entry(k), shallow = Entry(k - 1);
    text += FormatText("%d %3D %3D %3D %d %3D %3D %3D\n", k * 1000, deep.r, deep.g, deep.b, (k - 1) * 1000, shallow.r,
                       shallow.g, shallow.b);
  }
  return text;
}

}  // namespace velmara
