#pragma once
// Reading what a relief grid holds, to register it in the catalogue: any raster GDAL reads with a
// geographic reference (GeoTIFF, NetCDF as the global relief models are published, BAG, ESRI ASCII
// grid, regular XYZ). The file is only inspected, never copied or changed.

#include <filesystem>
#include <optional>
#include <string>

#include "relief/ReliefCatalogue.h"

namespace velmara {

struct TImportRequest {
  std::filesystem::path File;
  // Given on the command line: always wins over what the file says about its values.
  std::optional<TVerticalSign> Sign;
};

struct TImportResult {
  std::optional<TReliefEntry> Entry;  // set when the file can be registered
  std::string Error;                  // why not, in the user's words
  std::string Note;                   // a remark for the user beside a good entry (an assumption made)
};

// Inspects the file (a global relief name is kept by path and never opened). Safe on any thread.
TImportResult InspectReliefFile(const TImportRequest& request);

// One line for the user: path, extent, resolution, sign, no-data value and overviews.
std::string DescribeReliefEntry(const TReliefEntry& entry);

}  // namespace velmara
