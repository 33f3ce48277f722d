#pragma once
// The catalogue of relief grids the skipper imported: where each file is and what it holds, so a
// load can choose the grids that cover its window without opening every file. Nothing is copied:
// the entries point at the files where they lie.
//
// The catalogue is a small text file beside the database (DefaultReliefCataloguePath()). Its first
// line is "velmara relief catalogue 1"; every further line is one entry, its fields separated by
// tabs:
//   grid <driver> <south> <west> <north> <east> <res x> <res y> <degree|metre> <approx metres>
//        <up|down> <no-data or -> <band> <overviews 0|1> <path>
//   global <path>
// Numbers are written so that they read back exactly. In a path a backslash, tab or line break is
// written as \\, \t or \n. A file that does not read back whole is reported with its line and
// left untouched: the caller decides, nothing is dropped in silence.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terrain/RasterWindow.h"

namespace velmara {

enum class TVerticalSign {
  HeightsUp,   // values are heights, positive up (negative below sea level)
  DepthsDown,  // values are depths, positive down
};

struct TReliefEntry {
  std::string Path;           // absolute
  bool GlobalRelief = false;  // one of the global relief files: the path is kept, the file never opened
  std::string Driver;         // GDAL's short name of the format
  // The ground the grid covers, WGS84 degrees; West < East. A grid published in 0 ... 360
  // longitudes keeps them, so East may lie past 180.
  TGeoRectangle Extent;
  double ResolutionX = 0, ResolutionY = 0;  // one pixel, in ResolutionUnit
  bool ResolutionInDegrees = true;          // else metres
  double ApproxMetres = 0;                  // ground metres per pixel (the coarser side), to rank grids
  TVerticalSign Sign = TVerticalSign::HeightsUp;
  std::optional<double> NoData;
  int Band = 1;
  bool HasOverviews = false;
};

struct TReliefCatalogue {
  std::vector<TReliefEntry> Entries;

  // Adds the entry; one for the same path is replaced in place.
  void Put(TReliefEntry entry);
  const TReliefEntry* Find(const std::string& path) const;
};

struct TCatalogueLoad {
  TReliefCatalogue Catalogue;
  std::string Error;  // empty when the file read back whole (or did not exist yet)
  bool Ok() const { return Error.empty(); }
};

// A missing file is an empty catalogue; a damaged one an error naming the file and line.
TCatalogueLoad LoadReliefCatalogue(const std::filesystem::path& file);
// Writes a temporary file beside it and moves it over the old one: a failed write leaves the old
// catalogue as it was. Returns the error, empty on success.
std::string SaveReliefCatalogue(const TReliefCatalogue& catalogue, const std::filesystem::path& file);

// relief-catalogue.txt in the folder of the database the chart uses (the default one when that is
// on a server).
std::filesystem::path DefaultReliefCataloguePath();

// True for the names of the global relief files ("etopo2.dos", "etopo1.bi2"), in any letter case.
bool IsGlobalReliefName(const std::filesystem::path& file);

}  // namespace velmara
