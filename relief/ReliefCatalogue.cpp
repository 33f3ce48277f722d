/*
 * Reads and writes the relief catalogue as a header line followed by one tab-separated line per
 * entry. Loading checks every line and returns either all entries or none, with an error naming
 * the line; saving writes a temporary file and renames it over the catalogue. Paths are escaped on
 * write and unescaped on read, and numbers pass through to_chars and from_chars so a double reads
 * back unchanged. Put keeps one entry per path.
 */
#include "relief/ReliefCatalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "marks/DatabaseSettings.h"

namespace velmara {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "velmara relief catalogue 1";
constexpr std::size_t kGridFields = 15;

std::string Number(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// Tab separates fields and a line break ends an entry, so either would split a path; the backslash
// is doubled because it marks the escapes.
std::string EscapedPath(const std::string& path) {
  std::string text;
  for (const char c : path) {
    if (c == '\\') text += "\\\\";
    else if (c == '\t') text += "\\t";
    else if (c == '\n') text += "\\n";
    else text += c;
  }
  return text;
}

// Reverses EscapedPath: backslash-t becomes a tab. A trailing lone backslash or any other escaped
// letter makes the path unreadable rather than guessed.
std::optional<std::string> UnescapedPath(const std::string& text) {
  std::string path;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] != '\\') {
      path += text[k];
      continue;
    }
    if (++k == text.size()) return std::nullopt;
    switch (text[k]) {
      case '\\': path += '\\'; break;
      case 't': path += '\t'; break;
      case 'n': path += '\n'; break;
      default: return std::nullopt;
    }
  }
  return path;
}

// Empty fields are kept, so the count is tabs plus one. For the last field tab is npos, and substr
// clamps the length to take the rest.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// The whole text must parse: from_chars refuses leading spaces and a plus sign, trailing
// characters fail the stop test, and infinities and NaN are refused.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end && std::isfinite(value);
}

bool ParseInteger(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// The field order must match ParseGrid's indices: f[1] driver, f[2..5] south, west, north, east,
// f[6..7] resolutions, f[8] unit, f[9] metres, f[10] sign, f[11] no-data, f[12] band, f[13]
// overviews, f[14] path.
std::string GridLine(const TReliefEntry& entry) {
  std::ostringstream line;
  const TGeoRectangle& e = entry.Extent;
  line << "grid\t" << entry.Driver << '\t' << Number(e.South) << '\t' << Number(e.West) << '\t' << Number(e.North) << '\t'
       << Number(e.East) << '\t' << Number(entry.ResolutionX) << '\t' << Number(entry.ResolutionY) << '\t'
       << (entry.ResolutionInDegrees ? "degree" : "metre") << '\t' << Number(entry.ApproxMetres) << '\t'
       << (entry.Sign == TVerticalSign::HeightsUp ? "up" : "down") << '\t'
       << (entry.NoData ? Number(*entry.NoData) : std::string("-")) << '\t' << entry.Band << '\t'
       << (entry.HasOverviews ? 1 : 0) << '\t' << EscapedPath(entry.Path);
  return line.str();
}

// The entry of one "grid" line, or what is wrong with it.
std::optional<TReliefEntry> ParseGrid(const std::vector<std::string>& f, std::string& why) {
  if (f.size() != kGridFields) {
    why = "a grid needs " + std::to_string(kGridFields) + " fields, found " + std::to_string(f.size());
    return std::nullopt;
  }
  TReliefEntry entry;
  entry.Driver = f[1];
  TGeoRectangle& e = entry.Extent;
  int overviews = 0;
  // Checks run in field order and the first failure sets why, so exactly one reason is reported;
  // South 10 with North 5 fails as not a rectangle.
  if (entry.Driver.empty()) why = "no format";
  else if (!ParseNumber(f[2], e.South) || !ParseNumber(f[3], e.West) || !ParseNumber(f[4], e.North) ||
           !ParseNumber(f[5], e.East))
    why = "the extent is not four numbers";
  else if (!(e.South < e.North && e.West < e.East && e.South >= -90 && e.North <= 90 && e.West >= -540 && e.East <= 540))
    why = "the extent is not a rectangle on the globe";
  else if (!ParseNumber(f[6], entry.ResolutionX) || !ParseNumber(f[7], entry.ResolutionY) ||
           !ParseNumber(f[9], entry.ApproxMetres) || entry.ResolutionX <= 0 || entry.ResolutionY <= 0 ||
           entry.ApproxMetres <= 0)
    why = "the resolution is not a positive number";
  else if (f[8] != "degree" && f[8] != "metre")
    why = "the resolution unit is neither degree nor metre";
  else if (f[10] != "up" && f[10] != "down")
    why = "the sign is neither up nor down";
  else if (f[11] != "-" && !ParseNumber(f[11], entry.NoData.emplace()))
    why = "the no-data value is not a number";
  else if (!ParseInteger(f[12], entry.Band) || entry.Band < 1)
    why = "the band is not a positive whole number";
  else if (!ParseInteger(f[13], overviews) || (overviews != 0 && overviews != 1))
    why = "the overview flag is not 0 or 1";
  // The derived fields are set only once every check has passed.
  if (!why.empty()) return std::nullopt;
  entry.ResolutionInDegrees = f[8] == "degree";
  entry.Sign = f[10] == "up" ? TVerticalSign::HeightsUp : TVerticalSign::DepthsDown;
  entry.HasOverviews = overviews == 1;
  const auto path = UnescapedPath(f[14]);
  // The path must start with '/': an empty or relative path such as data/grid.tif fails.
  if (!path || path->empty() || path->front() != '/') {
    why = "the path is not an absolute path";
    return std::nullopt;
  }
  entry.Path = *path;
  return entry;
}

}  // namespace

// A duplicate path keeps the first entry's position and takes the new contents, so a later
// catalogue line wins over an earlier one.
void TReliefCatalogue::Put(TReliefEntry entry) {
  const auto same = std::find_if(Entries.begin(), Entries.end(), [&](const TReliefEntry& e) { return e.Path == entry.Path; });
  if (same != Entries.end()) *same = std::move(entry);
  else Entries.push_back(std::move(entry));
}

const TReliefEntry* TReliefCatalogue::Find(const std::string& path) const {
  for (const TReliefEntry& entry : Entries)
    if (entry.Path == path) return &entry;
  return nullptr;
}

TCatalogueLoad LoadReliefCatalogue(const fs::path& file) {
  TCatalogueLoad load;
  std::error_code error;
  // A missing file, with no error from exists, gives an empty catalogue and no error; if exists
  // itself fails, the open below reports it.
  if (!fs::exists(file, error) && !error) return load;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    load.Error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
    return load;
  }
  // Any damage drops the entries read so far, so a caller never gets part of a catalogue.
  auto damaged = [&](int lineNumber, const std::string& why) {
    load.Catalogue.Entries.clear();
    load.Error = file.string() + " line " + std::to_string(lineNumber) + ": " + why +
                 " (the catalogue is left as it is; repair or move it away)";
    return load;
  };
  std::string line;
  int lineNumber = 0;
  if (!std::getline(in, line)) return damaged(1, "empty file, no header");
  ++lineNumber;
  if (line != kHeader) return damaged(lineNumber, "not a relief catalogue (the first line should be \"" + std::string(kHeader) + "\")");
  while (std::getline(in, line)) {
    ++lineNumber;
    // Blank lines are skipped but still counted, so the reported line numbers match the file.
    if (line.empty()) continue;
    const std::vector<std::string> fields = Fields(line);
    if (fields[0] == "global") {
      // A global line needs exactly two fields; any other count fails like a bad path.
      const auto path = fields.size() == 2 ? UnescapedPath(fields[1]) : std::nullopt;
      if (!path || path->empty() || path->front() != '/') return damaged(lineNumber, "a global relief line needs one absolute path");
      TReliefEntry entry;
      entry.Path = *path;
      entry.GlobalRelief = true;
      load.Catalogue.Put(std::move(entry));
    } else if (fields[0] == "grid") {
      std::string why;
      auto entry = ParseGrid(fields, why);
      if (!entry) return damaged(lineNumber, why);
      load.Catalogue.Put(std::move(*entry));
    } else {
      return damaged(lineNumber, "unknown kind of line \"" + fields[0] + "\"");
    }
  }
  // getline stops at end of file or on a read error; only bad() tells them apart, and the entries
  // read so far then come back with the error.
  if (in.bad()) load.Error = file.string() + ": read error (" + std::strerror(errno) + ")";
  return load;
}

std::string SaveReliefCatalogue(const TReliefCatalogue& catalogue, const fs::path& file) {
  std::error_code error;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
    if (error) return file.parent_path().string() + ": " + error.message();
  }
  fs::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return temporary.string() + ": " + std::strerror(errno);
    out << kHeader << '\n';
    for (const TReliefEntry& entry : catalogue.Entries)
      out << (entry.GlobalRelief ? "global\t" + EscapedPath(entry.Path) : GridLine(entry)) << '\n';
    // Closed explicitly so a failed flush is caught before the rename; errno is saved because
    // remove may change it.
    out.close();
    if (!out) {
      const int code = errno;
      fs::remove(temporary, error);
      return temporary.string() + ": " + std::strerror(code);
    }
  }
  // The old catalogue is replaced only by a complete file; on failure the temporary is removed and
  // the old file stays.
  fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return file.string() + ": " + error.message();
  }
  return {};
}

fs::path DefaultReliefCataloguePath() {
  // Beside the database the chart uses when it is a file here; beside the default one otherwise.
  const TDatabaseSettings database = StoredDatabaseSettings();
  // An empty stored name, or one NamesServer accepts, falls back to the default database's folder.
  const fs::path folder = NamesServer(database.Database) || database.Database.empty() ? DefaultDatabasePath().parent_path()
                                                                                       : fs::path(database.Database).parent_path();
  return folder / "relief-catalogue.txt";
}

bool IsGlobalReliefName(const fs::path& file) {
  std::string name = file.filename().string();
  // Passed through unsigned char so bytes above 127 never reach tolower as negative values.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name == "etopo2.dos" || name == "etopo1.bi2";
}

}  // namespace velmara
