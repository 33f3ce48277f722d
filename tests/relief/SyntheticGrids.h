#pragma once
// Relief files written by GDAL itself for the tests: a known analytic bed on a regular grid of
// degrees, in any format GDAL writes.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmara::test {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The analytic bed: -50 m with hills and hollows of 20 m every quarter degree (periodic in
// longitude around the globe, so the same on both sides of the date line).
double AnalyticBed(double lat, double lon);
// The worst error of bilinear interpolation of the analytic bed between grid points `step` degrees
// apart.
double AnalyticBedInterpolationBound(double step);

struct TSyntheticGrid {
  double West = 0, North = 0;  // the outer corner of the north-west pixel, degrees
  double Step = 0.005;         // degrees per pixel on both axes
  int Width = 100, Height = 100;
  std::function<double(double lat, double lon)> Metres = AnalyticBed;  // heights, positive up
  bool WriteDepths = false;                                            // store -Metres
  std::optional<double> NoData;
  // Pixels (column, row from the north) stored as the no-data value.
  std::vector<std::pair<int, int>> NoDataPixels;
  bool WithReference = true;  // WGS84 written into the file
  std::string BandDescription;
  std::map<std::string, std::string> BandMetadata;
  std::vector<std::string> CreateOptions;
  std::vector<int> Overviews;  // factors to build after writing (GeoTIFF)
};

// Writes the grid with the driver (through an in-memory copy); returns GDAL's message on failure.
std::string WriteSyntheticGrid(const std::filesystem::path& file, const char* driver, const TSyntheticGrid& grid);

}  // namespace velmara::test
