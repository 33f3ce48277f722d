/*
 * Writes relief files for the tests through GDAL. A one-band Float32 in-memory dataset is filled
 * by sampling the grid's Metres function at pixel centres, then given its no-data value,
 * description and metadata. The dataset is copied out with the requested driver and reopened for
 * update when overviews are wanted. Failures come back as GDAL's last error message rather than an
 * exception; only the temporary folder throws. The analytic bed and its interpolation error bound
 * live here as well.
 */
#include "tests/relief/SyntheticGrids.h"

#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace velmara::test {
namespace {

// A period of 0.5 degrees divides 360 exactly, which is what makes the bed repeat around the globe
// in longitude.
constexpr double Period = 0.5;  // degrees
constexpr double Amplitude = 20;

// Closing through GDALClose lets unique_ptr own each dataset; for the written copy, closing is
// also what finishes the file.
struct TClose {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using TOwnedDataset = std::unique_ptr<GDALDataset, TClose>;

}  // namespace

TTempFolder::TTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmara-relief-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, hence the writable buffer from pattern.data().
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

double AnalyticBed(double lat, double lon) {
  // k = 2π / 0.5 = 4π per degree, so the bed swings between -70 m and -30 m.
  const double k = 2 * std::numbers::pi / Period;
  return -50 - Amplitude * std::sin(k * lat) * std::cos(k * lon);
}

double AnalyticBedInterpolationBound(double step) {
  const double k = 2 * std::numbers::pi / Period;
  // |f_xx| and |f_yy| are each at most A k²; bilinear interpolation errs by at most h²/8 of their sum.
  return step * step / 8 * 2 * Amplitude * k * k;
}

std::string WriteSyntheticGrid(const std::filesystem::path& file, const char* driverName, const TSyntheticGrid& grid) {
  // Drivers must be registered before they can be looked up by name.
  GDALAllRegister();
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
  if (memory == nullptr || driver == nullptr) return std::string("no GDAL driver ") + driverName;
  TOwnedDataset source(memory->Create("", grid.Width, grid.Height, 1, GDT_Float32, nullptr));
  // The origin is the outer north-west corner, and the negative row height makes rows run south.
  double gt[6] = {grid.West, grid.Step, 0, grid.North, 0, -grid.Step};
  source->SetGeoTransform(gt);
  if (grid.WithReference) {
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    source->SetSpatialRef(&wgs84);
  }
  std::vector<float> values(std::size_t(grid.Width) * grid.Height);
  for (int row = 0; row < grid.Height; ++row) {
    // The + 0.5 samples each pixel at its centre, not at its corner.
    const double lat = grid.North - (row + 0.5) * grid.Step;
    for (int column = 0; column < grid.Width; ++column) {
      const double metres = grid.Metres(lat, grid.West + (column + 0.5) * grid.Step);
      // Values are row-major with the north row first; WriteDepths stores the negated bed.
      values[std::size_t(row) * grid.Width + column] = float(grid.WriteDepths ? -metres : metres);
    }
  }
  // This overwrites sampled values and dereferences NoData, so any grid listing NoDataPixels must
  // also set NoData.
  for (const auto& [column, row] : grid.NoDataPixels) values[std::size_t(row) * grid.Width + column] = float(*grid.NoData);
  GDALRasterBand* band = source->GetRasterBand(1);
  if (band->RasterIO(GF_Write, 0, 0, grid.Width, grid.Height, values.data(), grid.Width, grid.Height, GDT_Float32, 0, 0,
                     nullptr) != CE_None)
    return CPLGetLastErrorMsg();
  if (grid.NoData) band->SetNoDataValue(*grid.NoData);
  if (!grid.BandDescription.empty()) band->SetDescription(grid.BandDescription.c_str());
  for (const auto& [name, value] : grid.BandMetadata) band->SetMetadataItem(name.c_str(), value.c_str());

  CPLStringList options;
  for (const std::string& option : grid.CreateOptions) options.AddString(option.c_str());
  // Copying from memory lets drivers that can only copy a dataset, such as the ASCII grid, be used
  // as well.
  TOwnedDataset written(driver->CreateCopy(file.c_str(), source.get(), FALSE, options.List(), nullptr, nullptr));
  if (!written) return CPLGetLastErrorMsg();
  if (!grid.Overviews.empty()) {
    // Closing the copy first flushes it to disk before it is reopened for update.
    written.reset();
    TOwnedDataset update(GDALDataset::Open(file.c_str(), GDAL_OF_RASTER | GDAL_OF_UPDATE));
    if (!update) return CPLGetLastErrorMsg();
    if (update->BuildOverviews("AVERAGE", int(grid.Overviews.size()), grid.Overviews.data(), 0, nullptr, nullptr,
                               nullptr, nullptr) != CE_None)
      return CPLGetLastErrorMsg();
  }
  return {};
}

}  // namespace velmara::test
