/*
 * Inspects one relief raster through GDAL and turns it into a catalogue entry, or into an error in
 * the user's words. InspectReliefFile checks the path and opens the grid, reading only band 1. It
 * then requires a geotransform, takes the file's reference system or assumes WGS84 when the
 * coordinates fit in degrees, and passes both to GeographicExtent, which samples the grid's edges
 * into a WGS84 rectangle. The vertical sign comes from the request first, else from SignOfValues
 * reading the driver and metadata. DescribeReliefEntry formats a finished entry as one line
 * through Fixed.
 */
#include "relief/ReliefImport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "relief/GdalHandles.h"

namespace velmara {
namespace {

namespace fs = std::filesystem;
using namespace relief_gdal;

// Length of one degree of latitude in metres; it scales a cell size in degrees to the rough metre
// figure shown to the user.
constexpr double MetresPerDegree = 111320.0;

std::string Lower(std::string text) {
  // Each byte passes through unsigned char, since std::tolower is undefined for negative values
  // other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string Item(GDALMajorObject& object, const std::string& name) {
  const char* value = object.GetMetadataItem(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

// What the file itself says about the direction of its values, with the reason, or nothing.
std::optional<TVerticalSign> SignOfValues(GDALDataset& dataset, GDALRasterBand& band, std::string& reason) {
  const std::string driver = dataset.GetDriver() != nullptr ? dataset.GetDriver()->GetDescription() : "";
  if (driver == "BAG") {
    reason = "BAG elevations are positive up";
    return TVerticalSign::HeightsUp;
  }
  // NetCDF: the variable's "positive" attribute, as the band's or as "<variable>#positive".
  const std::string variable = Item(band, "NETCDF_VARNAME");
  std::string positive = Lower(Item(band, "positive"));
  if (positive.empty() && !variable.empty()) positive = Lower(Item(dataset, variable + "#positive"));
  // Only exactly "up" or "down", case aside, decides; any other value falls through to the names.
  if (positive == "down" || positive == "up") {
    reason = "positive=\"" + positive + "\"";
    return positive == "up" ? TVerticalSign::HeightsUp : TVerticalSign::DepthsDown;
  }
  // Names: the band's description and the variable's names.
  std::string names = Lower(std::string(band.GetDescription()) + " " + variable + " " + Item(band, "long_name") + " " +
                            Item(band, "standard_name"));
  if (!variable.empty()) {
    names += " " + Lower(Item(dataset, variable + "#long_name") + " " + Item(dataset, variable + "#standard_name"));
  }
  const bool depth = names.find("depth") != std::string::npos;
  const bool height = names.find("elevation") != std::string::npos || names.find("height") != std::string::npos ||
                      names.find("altitude") != std::string::npos;
  // Both kinds of word, or neither, decides nothing: a band described as "depth" whose standard
  // name holds "height" gives no sign.
  if (depth == height) return std::nullopt;
  reason = depth ? "named as depth" : "named as elevation";
  return depth ? TVerticalSign::DepthsDown : TVerticalSign::HeightsUp;
}

struct TExtent {
  TGeoRectangle Rectangle;
  std::string Error;
};

// The grid's corners in WGS84 degrees; a projected grid is followed along its edges.
TExtent GeographicExtent(GDALDataset& dataset, const double* gt, const OGRSpatialReference& srs) {
  const int width = dataset.GetRasterXSize(), height = dataset.GetRasterYSize();
  std::vector<double> xs, ys;
  // Twenty steps give 21 points on each of the four edges, 84 in all with the corners twice, so a
  // curved projected edge still bounds the extent.
  constexpr int Steps = 20;
  for (int k = 0; k <= Steps; ++k) {
    const double t = double(k) / Steps;
    // Pixel positions along the top, bottom, left and right edges, running up to width and height
    // so the outer cell borders are covered.
    for (const auto& [px, py] : {std::pair{t * width, 0.0}, {t * width, double(height)}, {0.0, t * height}, {double(width), t * height}}) {
      // The GDAL affine geotransform maps pixel (px, py) to the grid's own x and y, rotation terms
      // included.
      xs.push_back(gt[0] + px * gt[1] + py * gt[2]);
      ys.push_back(gt[3] + px * gt[4] + py * gt[5]);
    }
  }
  TExtent extent;
  if (!srs.IsGeographic()) {
    const OGRSpatialReference wgs84 = Wgs84();
    TCoordinateTransform toWgs84(OGRCreateCoordinateTransformation(&srs, &wgs84));
    // All points are transformed in place; a missing transformation or a failed call refuses the
    // whole file.
    if (!toWgs84 || !toWgs84->Transform(int(xs.size()), xs.data(), ys.data())) {
      extent.Error = LastError("its reference system cannot be turned into latitude and longitude");
      return extent;
    }
    // A projected grid across the date line comes back in two pieces: take it east of it.
    const auto [west, east] = std::minmax_element(xs.begin(), xs.end());
    // Example: transformed longitudes from 170 to -170 span 340, more than 180, so -170 becomes
    // 190 and the rectangle runs from 170 to 190. A geographic grid skips this step.
    if (*east - *west > 180)
      for (double& x : xs)
        if (x < 0) x += 360;
  }
  TGeoRectangle& r = extent.Rectangle;
  r.West = *std::min_element(xs.begin(), xs.end());
  r.East = *std::max_element(xs.begin(), xs.end());
  // Latitudes are clamped so a grid whose sampled borders pass a pole still gives a rectangle
  // within ±90.
  r.South = std::max(-90.0, *std::min_element(ys.begin(), ys.end()));
  r.North = std::min(90.0, *std::max_element(ys.begin(), ys.end()));
  return extent;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

TImportResult InspectReliefFile(const TImportRequest& request) {
  TImportResult result;
  std::error_code error;
  // The error_code overloads keep the filesystem calls from throwing; the entry keeps this
  // absolute path, while messages quote the name as given.
  const fs::path file = fs::absolute(request.File, error).lexically_normal();
  const std::string name = request.File.string();
  // A global relief name is accepted without checking or opening the file; its entry carries only
  // the path and the flag.
  if (IsGlobalReliefName(file)) {
    TReliefEntry entry;
    entry.Path = file.string();
    entry.GlobalRelief = true;
    result.Entry = entry;
    return result;
  }
  if (!fs::is_regular_file(file, error)) {
    result.Error = name + (fs::exists(file, error) ? ": not a file" : ": no such file");
    return result;
  }

  TQuietErrors quiet;
  const TDataset dataset = OpenRaster(file.string());
  if (!dataset) {
    result.Error = name + ": not a grid GDAL can read (" + LastError("unknown format") + ")";
    return result;
  }
  // A container such as a NetCDF file with several variables opens with no bands; the message then
  // names its first subdataset.
  if (dataset->GetRasterCount() < 1) {
    const char* first = dataset->GetMetadataItem("SUBDATASET_1_NAME", "SUBDATASETS");
    result.Error = name + ": holds no single grid" +
                   (first != nullptr ? std::string(" but several (the first is ") + first + ")" : std::string());
    return result;
  }
  GDALRasterBand& band = *dataset->GetRasterBand(1);

  double gt[6];
  // A zero x or y pixel size means the transform places no cells, so it counts as no reference.
  if (dataset->GetGeoTransform(gt) != CE_None || gt[1] == 0 || gt[5] == 0) {
    result.Error = name + ": has no geographic reference (no position of its cells)";
    return result;
  }
  OGRSpatialReference srs;
  if (const OGRSpatialReference* given = dataset->GetSpatialRef(); given != nullptr && !given->IsEmpty()) {
    srs = *given;
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  } else {
    // Without a reference system the coordinates may still plainly be degrees (an XYZ list, an
    // ASCII grid without its .prj file); anything else is refused.
    const double x0 = gt[0], x1 = gt[0] + dataset->GetRasterXSize() * gt[1];
    const double y0 = gt[3], y1 = gt[3] + dataset->GetRasterYSize() * gt[5];
    // Half a degree of slack on each side; longitudes up to 360 admit 0-to-360 grids. Example: x0
    // = -180 with 1440 cells of 0.25 gives x1 = 180, accepted.
    const bool degrees = std::min(x0, x1) >= -180.5 && std::max(x0, x1) <= 360.5 && std::min(y0, y1) >= -90.5 &&
                         std::max(y0, y1) <= 90.5;
    if (!degrees) {
      result.Error = name + ": has no geographic reference (no reference system, and its coordinates are not degrees)";
      return result;
    }
    srs = Wgs84();
    result.Note = "no reference system in the file: its coordinates are taken as WGS84 degrees";
  }
  const TExtent extent = GeographicExtent(*dataset, gt, srs);
  if (!extent.Error.empty()) {
    result.Error = name + ": " + extent.Error;
    return result;
  }

  TReliefEntry entry;
  entry.Path = file.string();
  entry.Driver = dataset->GetDriver() != nullptr ? dataset->GetDriver()->GetDescription() : "";
  entry.Extent = extent.Rectangle;
  entry.ResolutionX = std::hypot(gt[1], gt[4]);
  entry.ResolutionY = std::hypot(gt[2], gt[5]);
  entry.ResolutionInDegrees = srs.IsGeographic();
  if (entry.ResolutionInDegrees) {
    const double midLatitude = (entry.Extent.South + entry.Extent.North) / 2 * std::numbers::pi / 180;
    // Example: cells of 0.01 by 0.005 degrees at a mid-latitude of 60 give max(0.005, 0.01 × 0.5)
    // × 111320 ≈ 557 m.
    entry.ApproxMetres = std::max(entry.ResolutionY, entry.ResolutionX * std::cos(midLatitude)) * MetresPerDegree;
  } else {
    // Projected units are turned into metres by the reference system's linear unit factor.
    entry.ApproxMetres = std::max(entry.ResolutionX, entry.ResolutionY) * srs.GetLinearUnits();
  }
  int hasNoData = 0;
  const double noData = band.GetNoDataValue(&hasNoData);
  if (hasNoData) entry.NoData = noData;
  entry.Band = 1;
  entry.HasOverviews = band.GetOverviewCount() > 0;

  std::string reason;
  const std::optional<TVerticalSign> detected = SignOfValues(*dataset, band, reason);
  // A sign in the request wins even when the file says otherwise; the file's own sign is only a
  // fallback, and with neither the file is refused.
  if (request.Sign) {
    entry.Sign = *request.Sign;
  } else if (detected) {
    entry.Sign = *detected;
  } else {
    result.Error = name +
                   ": does not say whether its values are heights or depths; give --heights-up (heights, "
                   "negative below the sea) or --depths-down (depths, positive below the sea)";
    return result;
  }
  result.Entry = std::move(entry);
  return result;
}

std::string DescribeReliefEntry(const TReliefEntry& entry) {
  if (entry.GlobalRelief) return entry.Path + ": global relief file (path kept, never opened)";
  const TGeoRectangle& e = entry.Extent;
  // Degree sizes get six decimals (0.004167), other sizes two; the extent always gets four.
  const int decimals = entry.ResolutionInDegrees ? 6 : 2;
  const std::string unit = entry.ResolutionInDegrees ? " deg" : " m";
  return entry.Path + ": " + entry.Driver + ", " + Fixed(e.South, 4) + " to " + Fixed(e.North, 4) + " N, " +
         Fixed(e.West, 4) + " to " + Fixed(e.East, 4) + " E, cells " + Fixed(entry.ResolutionX, decimals) + " x " +
         Fixed(entry.ResolutionY, decimals) + unit + " (about " + Fixed(entry.ApproxMetres, 0) + " m), " +
         (entry.Sign == TVerticalSign::HeightsUp ? "heights up" : "depths down") + ", no-data " +
         (entry.NoData ? Fixed(*entry.NoData, 2) : std::string("none")) + ", " +
         (entry.HasOverviews ? "with overviews" : "no overviews");
}

}  // namespace velmara
