#pragma once
// Owners for the GDAL handles of this folder, and the one-time set-up of GDAL's formats.

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <memory>
#include <string>

namespace velmara::relief_gdal {

struct TDatasetClose {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using TDataset = std::unique_ptr<GDALDataset, TDatasetClose>;

struct TTransformClose {
  void operator()(OGRCoordinateTransformation* transform) const { OGRCoordinateTransformation::DestroyCT(transform); }
};
using TCoordinateTransform = std::unique_ptr<OGRCoordinateTransformation, TTransformClose>;

struct TTransformerClose {
  void operator()(void* transformer) const { GDALDestroyTransformer(transformer); }
};
using TTransformer = std::unique_ptr<void, TTransformerClose>;

struct TWarpOptionsClose {
  void operator()(GDALWarpOptions* options) const { GDALDestroyWarpOptions(options); }
};
using TWarpOptions = std::unique_ptr<GDALWarpOptions, TWarpOptionsClose>;

// Registers GDAL's formats once, whichever thread comes first.
void RegisterFormats();

// Keeps GDAL's messages of this thread off the terminal while it lives: the caller reports
// failures in its own words (with LastError()).
class TQuietErrors {
 public:
  TQuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~TQuietErrors() { CPLPopErrorHandler(); }
  TQuietErrors(const TQuietErrors&) = delete;
  TQuietErrors& operator=(const TQuietErrors&) = delete;
};

// GDAL's last message on this thread, or the fallback when it has none.
std::string LastError(const std::string& fallback);

// Opens a raster read-only; overviewLevel >= 0 opens that overview as if it were the file.
TDataset OpenRaster(const std::string& path, int overviewLevel = -1);

// WGS84 degrees, longitude first.
OGRSpatialReference Wgs84();

}  // namespace velmara::relief_gdal
