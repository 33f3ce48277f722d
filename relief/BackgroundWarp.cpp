/*
 * Fills a window's grid of metres by warping each catalogued relief grid that touches it into the
 * window's spherical-Mercator cells with GDAL. WarpBackground picks the grids whose extents meet
 * the window, orders them by ApproxMetres, and passes each to TGridWarp. TGridWarp opens the
 * raster or one of its overviews, applies the band's scale, offset and sign, and warps once per
 * longitude shift. Later grids overwrite earlier ones wherever they have data, and cells that no
 * grid reaches stay NaN. Longitudes are unfolded, so a window across the date line still meets
 * grids stored in -180 ... 180 through shifts of ±360.
 */
#include "relief/BackgroundWarp.h"

#include <cpl_string.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "base/Geodesy.h"
#include "relief/GdalHandles.h"

namespace velmara {
namespace {

using namespace relief_gdal;

constexpr double Radius = ChartEarthRadius;
constexpr double DegToRad = std::numbers::pi / 180.0;
constexpr double MetresPerDegree = 111320.0;
constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

// Spherical Mercator on the chart radius: x is proportional to longitude, and y is the log-tangent
// of latitude. LongitudeOfX and LatitudeOfY invert them.
double XOfLongitude(double lon) { return Radius * lon * DegToRad; }
double YOfLatitude(double lat) {
  // The clamp keeps the tangent finite, since at ±90° the log of the tangent is infinite.
  lat = std::clamp(lat, -89.999, 89.999);
  return Radius * std::log(std::tan((45.0 + lat / 2.0) * DegToRad));
}
double LongitudeOfX(double x) { return x / Radius / DegToRad; }
double LatitudeOfY(double y) { return 90.0 - 2.0 * std::atan(std::exp(-y / Radius)) / DegToRad; }

// The window's ground with its longitudes unfolded: West < East even across the date line.
struct TSpan {
  double West, East, South, North;
};
TSpan SpanOf(const TRasterWindow& w) {
  // The edges lie half a cell beyond the outer cell centres, so the span covers whole cells.
  return {LongitudeOfX(w.MetresX(-0.5)), LongitudeOfX(w.MetresX(w.GridSize - 0.5)), LatitudeOfY(w.MetresY(-0.5)),
          LatitudeOfY(w.MetresY(w.GridSize - 0.5))};
}

// Window cells [I0, I1] × [J0, J1].
struct TCells {
  int I0 = 0, I1 = -1, J0 = 0, J1 = -1;
  bool Empty() const { return I1 < I0 || J1 < J0; }
  int Width() const { return I1 - I0 + 1; }
  int Height() const { return J1 - J0 + 1; }
};

// The window cells a grid may reach when its longitudes are `shift` degrees ahead of the window's,
// with a cell to spare all round.
TCells CellsReached(const TRasterWindow& w, const TGeoRectangle& extent, double shift) {
  // Fractional window column of a grid longitude, after moving it back by the shift into the
  // window's longitudes. OriginX and Left are in cells.
  const auto column = [&](double lon) { return XOfLongitude(lon - shift) / w.CellSize - w.OriginX - w.Left; };
  const auto row = [&](double lat) { return YOfLatitude(lat) / w.CellSize - w.OriginY - w.Bottom; };
  TCells cells;
  // One spare cell on each side keeps the bilinear edges covered. A grid lying off the window
  // clamps to I1 < I0, which reads as Empty.
  cells.I0 = int(std::max(0.0, std::floor(column(extent.West)) - 1));
  cells.I1 = int(std::min(w.GridSize - 1.0, std::ceil(column(extent.East)) + 1));
  cells.J0 = int(std::max(0.0, std::floor(row(extent.South)) - 1));
  cells.J1 = int(std::min(w.GridSize - 1.0, std::ceil(row(extent.North)) + 1));
  return cells;
}

// The longitude shifts (grid minus window) under which the grid meets the window: one, or two
// when a grid in -180 ... 180 meets a window across the date line.
std::vector<double> ShiftsMeeting(const TSpan& span, const TGeoRectangle& extent) {
  std::vector<double> shifts;
  // The comparisons are strict, so a grid that only touches the window's edge does not meet it.
  if (extent.South >= span.North || extent.North <= span.South) return shifts;
  // Example: for a window of 170 ... 190 and a grid of -180 ... -170, shift 0 fails (-170 > 170 is
  // false). Shift -360 moves the grid to 180 ... 190, which meets the window.
  for (const double shift : {-360.0, 0.0, 360.0})
    if (extent.West - shift < span.East && extent.East - shift > span.West) shifts.push_back(shift);
  return shifts;
}

// Ground metres of the grid's finer pixel side near the latitude.
double PixelGround(GDALDataset& dataset, const OGRSpatialReference* srs, double latitude) {
  double gt[6];
  if (dataset.GetGeoTransform(gt) != CE_None) return 0;
  // hypot gives each axis's pixel size even when the geotransform is rotated.
  const double x = std::hypot(gt[1], gt[4]), y = std::hypot(gt[2], gt[5]);
  if (srs == nullptr || srs->IsGeographic())
    return std::min(y, x * std::cos(latitude * DegToRad)) * MetresPerDegree;
  // GetLinearUnits converts projected units to metres.
  return std::min(x, y) * srs->GetLinearUnits();
}

class TGridWarp {
 public:
  TGridWarp(const TRasterWindow& window, TBackgroundWarp& result) : window_(window), result_(result) {
    mercator_.importFromProj4(kChartMercator);
    // Traditional GIS order keeps x as easting, matching the geotransforms built below.
    mercator_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }

  void Paint(const TReliefEntry& entry, const std::vector<double>& shifts) {
    TDataset full = OpenRaster(entry.Path);
    if (!full) return Fail(entry, LastError("cannot be opened"));
    if (entry.Band > full->GetRasterCount()) return Fail(entry, "has no band " + std::to_string(entry.Band));
    GDALRasterBand& fullBand = *full->GetRasterBand(entry.Band);
    int hasScale = 0, hasOffset = 0;
    scale_ = fullBand.GetScale(&hasScale);
    offset_ = fullBand.GetOffset(&hasOffset);
    // A band without scale or offset is read as is.
    if (!hasScale) scale_ = 1;
    if (!hasOffset) offset_ = 0;
    // Negating both flips the sign of value * scale + offset for grids that store depths downward.
    if (entry.Sign == TVerticalSign::DepthsDown) {
      scale_ = -scale_;
      offset_ = -offset_;
    }

    TUsedGrid used;
    used.Path = entry.Path;
    used.OverviewLevel = ChooseOverview(*full, fullBand);
    // An overview is opened as a dataset of its own, and it replaces the full raster as the warp
    // source.
    TDataset overview = used.OverviewLevel >= 0 ? OpenRaster(entry.Path, used.OverviewLevel) : nullptr;
    if (used.OverviewLevel >= 0 && !overview) return Fail(entry, LastError("its overview cannot be opened"));
    GDALDataset& source = overview ? *overview : *full;

    // Each shift warps separately into the cells it reaches, and every shift adds to the same
    // CellsPainted.
    for (const double shift : shifts) {
      const TCells cells = CellsReached(window_, entry.Extent, shift);
      if (cells.Empty()) continue;
      const std::string error = WarpCells(source, entry, cells, shift, used.CellsPainted);
      if (!error.empty()) return Fail(entry, error);
    }
    // A grid is listed only when every shift warped; a failure returns before this through Fail.
    result_.Grids.push_back(used);
  }

 private:
  void Fail(const TReliefEntry& entry, const std::string& why) { result_.Errors.push_back(entry.Path + ": " + why); }

  // The coarsest overview whose pixels are still no coarser than the window's cells, or -1 for
  // the full resolution (as gdalwarp chooses).
  int ChooseOverview(GDALDataset& dataset, GDALRasterBand& band) const {
    const int count = band.GetOverviewCount();
    if (count == 0) return -1;
    // Ground sizes are taken at the window's centre latitude, where a Mercator cell spans CellSize
    // · cos(latitude) true metres.
    const double latitude = window_.CellToLatLon(window_.GridSize / 2.0, window_.GridSize / 2.0).lat;
    const double cellGround = window_.CellSize * std::cos(latitude * DegToRad);
    const double pixelGround = PixelGround(dataset, dataset.GetSpatialRef(), latitude);
    // A missing geotransform gives 0, which falls back to full resolution.
    if (pixelGround <= 0) return -1;
    const double ratio = cellGround / pixelGround;
    int level = -1;
    for (int k = 0; k < count; ++k) {
      GDALRasterBand* overview = band.GetOverview(k);
      if (overview == nullptr || overview->GetXSize() == 0) continue;
      const double factor = double(band.GetXSize()) / overview->GetXSize();
      // Example: 100 m cells over 30 m pixels give a ratio of 3.33. With overview factors 2, 4 and
      // 8, only k = 0 passes. The 1.001 lets a factor that equals the ratio pass despite rounding.
      if (factor <= ratio * 1.001) level = k;
    }
    return level;
  }

  // Warps the source onto the window's cells and paints its values over what is there.
  std::string WarpCells(GDALDataset& source, const TReliefEntry& entry, const TCells& cells, double shift, int& painted) {
    GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
    // An in-memory float target covering just the reached cells.
    TDataset target(memory->Create("", cells.Width(), cells.Height(), 1, GDT_Float32, nullptr));
    if (!target) return LastError("no memory for the warp");
    // Cell centres are the window's points: the target's pixel corners lie half a cell off.
    double gt[6] = {window_.MetresX(cells.I0 - 0.5) + XOfLongitude(shift), double(window_.CellSize), 0,
                    window_.MetresY(cells.J1 + 0.5), 0, -double(window_.CellSize)};
    target->SetGeoTransform(gt);
    target->SetSpatialRef(&mercator_);

    CPLStringList transformOptions;
    const OGRSpatialReference* sourceReference = source.GetSpatialRef();
    // A source with no reference system is taken as WGS84 geographic.
    if (sourceReference == nullptr || sourceReference->IsEmpty()) {
      char* wkt = nullptr;
      Wgs84().exportToWkt(&wkt);
      transformOptions.SetNameValue("SRC_SRS", wkt);
      CPLFree(wkt);
    }
    TTransformer exact(GDALCreateGenImgProjTransformer2(GDALDataset::ToHandle(&source),
                                                        GDALDataset::ToHandle(target.get()), transformOptions.List()));
    if (!exact) return LastError("its reference system cannot be turned into the chart's");
    // The approximation may deviate by up to 0.125 pixel from the exact transform.
    TTransformer approximate(GDALCreateApproxTransformer(GDALGenImgProjTransform, exact.get(), 0.125));
    if (!approximate) return LastError("no transformer");
    GDALApproxTransformerOwnsSubtransformer(approximate.get(), TRUE);
    // The approximate transformer now owns the exact one, so the handle lets go to avoid a second
    // destroy.
    exact.release();

    TWarpOptions options(GDALCreateWarpOptions());
    options->hSrcDS = GDALDataset::ToHandle(&source);
    options->hDstDS = GDALDataset::ToHandle(target.get());
    options->nBandCount = 1;
    options->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panSrcBands[0] = entry.Band;
    options->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    options->panDstBands[0] = 1;
    options->eResampleAlg = GRA_Bilinear;
    options->eWorkingDataType = GDT_Float32;
    options->pfnTransformer = GDALApproxTransform;
    options->pTransformerArg = approximate.get();
    GDALRasterBand& band = *source.GetRasterBand(entry.Band);
    int hasNoData = 0;
    const double noData = band.GetNoDataValue(&hasNoData);
    const bool floating = band.GetRasterDataType() == GDT_Float32 || band.GetRasterDataType() == GDT_Float64;
    // The declared no-data value is used; if none is declared, floating data treats NaN as no data
    // so it is not blended in.
    if (hasNoData || floating) {
      options->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
      options->padfSrcNoDataReal[0] = hasNoData ? noData : std::numeric_limits<double>::quiet_NaN();
    }
    options->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    options->padfDstNoDataReal[0] = std::numeric_limits<double>::quiet_NaN();
    // The target starts as NaN, so cells the source does not cover stay NaN. They are skipped
    // below and leave earlier grids' values in place.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "INIT_DEST", "NO_DATA");
    // SAMPLE_GRID samples the whole destination, not just its edges, when GDAL works out the
    // source region.
    options->papszWarpOptions = CSLSetNameValue(options->papszWarpOptions, "SAMPLE_GRID", "YES");

    GDALWarpOperation operation;
    if (operation.Initialize(options.get()) != CE_None) return LastError("the warp cannot be set up");
    if (operation.ChunkAndWarpImage(0, 0, cells.Width(), cells.Height()) != CE_None) return LastError("read error");

    buffer_.resize(std::size_t(cells.Width()) * cells.Height());
    if (target->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, cells.Width(), cells.Height(), buffer_.data(), cells.Width(),
                                           cells.Height(), GDT_Float32, 0, 0, nullptr) != CE_None)
      return LastError("read error");
    // Target rows run from the north; window rows from the south.
    const int n = window_.GridSize;
    for (int r = 0; r < cells.Height(); ++r) {
      // Buffer row 0 is the northern row, J1.
      const int j = cells.J1 - r;
      const float* row = buffer_.data() + std::size_t(r) * cells.Width();
      for (int c = 0; c < cells.Width(); ++c) {
        if (std::isnan(row[c])) continue;
        // Metres is indexed column by column, i * GridSize + j, in metres after scale and offset.
        result_.Metres[std::size_t(cells.I0 + c) * n + j] = float(row[c] * scale_ + offset_);
        ++painted;
      }
    }
    return {};
  }

  const TRasterWindow& window_;
  TBackgroundWarp& result_;
  OGRSpatialReference mercator_;
  double scale_ = 1, offset_ = 0;
  std::vector<float> buffer_;
};

}  // namespace

TBackgroundWarp WarpBackground(const TRasterWindow& window, const TReliefCatalogue& catalogue) {
  TBackgroundWarp result;
  result.GridSize = window.GridSize;
  // NaN marks cells that no grid has painted.
  result.Metres.assign(std::size_t(window.GridSize) * window.GridSize, NoValue);

  const TSpan span = SpanOf(window);
  std::vector<const TReliefEntry*> grids;
  for (const TReliefEntry& entry : catalogue.Entries)
    if (!entry.GlobalRelief && !ShiftsMeeting(span, entry.Extent).empty()) grids.push_back(&entry);
  // Larger ApproxMetres are painted first, so grids with smaller ApproxMetres overwrite them where
  // they overlap. Ties keep catalogue order.
  std::stable_sort(grids.begin(), grids.end(),
                   [](const TReliefEntry* a, const TReliefEntry* b) { return a->ApproxMetres > b->ApproxMetres; });

  TQuietErrors quiet;
  TGridWarp warp(window, result);
  for (const TReliefEntry* entry : grids) warp.Paint(*entry, ShiftsMeeting(span, entry->Extent));
  // Counts distinct filled cells, whereas each grid's CellsPainted also counts cells it painted
  // over.
  result.CellsFilled = int(std::count_if(result.Metres.begin(), result.Metres.end(), [](float v) { return !std::isnan(v); }));
  return result;
}

}  // namespace velmara
