/*
 * Shared GDAL helpers: one-time format registration, read-only opening of a raster or one of its
 * overviews, the thread's last GDAL message, and WGS84 in longitude-latitude order.
 */
#include "relief/GdalHandles.h"

#include <cpl_string.h>

#include <mutex>

namespace velmara::relief_gdal {

void RegisterFormats() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

std::string LastError(const std::string& fallback) {
  const char* message = CPLGetLastErrorMsg();
  return message != nullptr && *message != '\0' ? std::string(message) : fallback;
}

TDataset OpenRaster(const std::string& path, int overviewLevel) {
  RegisterFormats();
  CPLStringList openOptions;
  if (overviewLevel >= 0) openOptions.SetNameValue("OVERVIEW_LEVEL", std::to_string(overviewLevel).c_str());
  // Cleared so that after a failed open LastError gives this open's message, not an older one.
  CPLErrorReset();
  return TDataset(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr,
                                    openOptions.List(), nullptr));
}

OGRSpatialReference Wgs84() {
  OGRSpatialReference wgs84;
  wgs84.SetWellKnownGeogCS("WGS84");
  wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return wgs84;
}

}  // namespace velmara::relief_gdal
