/*
 * Implements the height-data source: a square grid of 16-bit heights on a Mercator plane, with
 * conversions between longitude/latitude, metres and grid cells counted from an origin given in
 * cells. StartLoad waits out any earlier load and starts a THeightLoadThread, which runs RunLoad.
 * LoadWindow fills the back buffer from the raster and builds its normal map, then swaps it with
 * the front buffer under the exclusive lock. RunLoad then sets the state to GridReady, marks every
 * tile dirty and traces contour lines. Queries read only the front buffer, under the shared lock;
 * the main thread waits for loads by pumping messages.
 */
#include "terrain/DAZHeightData.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

#include "base/Geodesy.h"
#include "base/NumberFormat.h"
#include "curvix/curvix.h"
#include "platform/MessagePort.h"
#include "terrain/NormalMap.h"
#include "terrain/RasterFile.h"

namespace velmara {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;
constexpr uint32_t ProgressMessage = 1024 + 100;  // WM_USER + 100

// A step above normal priority; needs the right to raise priority, else the thread runs normal.
void RaiseThreadPriority() {
  // getpriority can return -1 as a real nice value, so errno, cleared first, is the only sign of
  // failure. Lowering nice by one is the step up, and a failing setpriority is ignored.
  const auto tid = static_cast<id_t>(::gettid());
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, tid);
  if (errno == 0) ::setpriority(PRIO_PROCESS, tid, nice - 1);
}

}  // namespace

// THeightLoadThread

THeightLoadThread::THeightLoadThread(TPGSBitmapHDS& source, float x, float y, THeightLoadSettings settings)
    : source_(source), x_(x), y_(y), settings_(std::move(settings)) {
  // The thread starts once every member is initialised. finished_ is set with release only after
  // RunLoad returns, so a caller that sees Finished() also sees everything the load wrote.
  thread_ = std::thread([this] {
    RaiseThreadPriority();
    source_.RunLoad(*this);
    finished_.store(true, std::memory_order_release);
  });
}

// WaitForLoadThread only resets the object after Finished(), so by then this join meets a thread
// that is already at its end.
THeightLoadThread::~THeightLoadThread() { Join(); }

void THeightLoadThread::Join() {
  if (thread_.joinable()) thread_.join();
}

// TPGSBitmapHDS

TPGSBitmapHDS::TPGSBitmapHDS(int gridSize) : n_(gridSize) {
  MaxPoolSize = 0x800000;
  // Both buffers get the full n × n size with height 0 and one fixed normal. The swap in
  // LoadWindow relies on them being the same size.
  const std::size_t cells = std::size_t(n_) * n_;
  for (Published* p : {&front_, &back_}) {
    p->grid.assign(cells, 0);
    p->normals.assign(cells, PackRgba(128, 128, 255, 255));
  }
  peano_range(0, 40000000, -10000000, 10000000);
}

TPGSBitmapHDS::~TPGSBitmapHDS() {
  // A trace still running stops between two levels instead of holding up the close.
  closing_.store(true, std::memory_order_release);
  WaitForLoadThread();
}

void TPGSBitmapHDS::Report(const std::string& message) const {
  if (OnError) OnError(message);
  else std::fprintf(stderr, "%s\n", message.c_str());
}

// Uses the load's copied ProgressWindow, so changing the member during a load does not redirect
// its messages.
void TPGSBitmapHDS::SendProgress(const THeightLoadSettings& settings, int64_t wParam, int64_t lParam) {
  if (!settings.ProgressWindow.empty()) platform::SendMessage(settings.ProgressWindow, {ProgressMessage, wParam, lParam});
}

void TPGSBitmapHDS::Pump() const {
  if (PumpMessages) PumpMessages();
  else std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// state_ starts as Loading, so this returns only after a load has been started and its grid
// published.
void TPGSBitmapHDS::WaitUntilReady() {
  while (State() != THeightLoadState::GridReady) Pump();
}

void TPGSBitmapHDS::WaitForLoadThread() {
  if (!loadThread_) return;
  // The loading thread sends progress messages to the main thread's windows: keep handling them.
  while (!loadThread_->Finished()) Pump();
  loadThread_.reset();
}

// Origin and conversions

void TPGSBitmapHDS::SetOrigin(double lon, double lat) {
  // Origins east of 90° or west of −120° switch to 0–360 longitudes, so a window across the
  // antimeridian stays continuous. For example, −175 becomes 185 next to an origin at 170.
  wrapLongitude_ = lon > 90 || lon < -120;
  Projection().Longitudes0To360 = wrapLongitude_;
  lon = WrapLon(lon);
  // The origin is counted in cells of the current CellSize, so set CellSize before SetOrigin. y is
  // the Mercator ordinate R·ln tan(45° + lat/2), which is 0 at the equator.
  originX_ = static_cast<int>(Round(EarthRadius * (lon - 0.0) * DegToRad / CellSize));
  originY_ = static_cast<int>(Round(EarthRadius * std::log(std::tan((45.0 + lat / 2.0) * DegToRad)) / CellSize));
}

// Gives fractional cells relative to the origin, with y growing northwards. LatLonToCell below
// rounds the absolute cell first and then subtracts the origin.
TGridPoint TPGSBitmapHDS::LatLonToGrid(double lon, double lat) const {
  lon = WrapLon(lon);
  return {EarthRadius * lon * DegToRad / CellSize - originX_,
          EarthRadius * std::log(std::tan((45.0 + lat / 2.0) * DegToRad)) / CellSize - originY_};
}

TGridCell TPGSBitmapHDS::LatLonToCell(double lon, double lat) const {
  lon = WrapLon(lon);
  return {static_cast<int>(Round(EarthRadius * lon * DegToRad / CellSize) - originX_),
          static_cast<int>(Round(EarthRadius * std::log(std::tan((45.0 + lat / 2.0) * DegToRad)) / CellSize) -
                           originY_)};
}

TLatLon TPGSBitmapHDS::GridToLatLon(double x, double y) const { return GridToLatLon(CellSize, originX_, originY_, x, y); }

// This is the inverse of LatLonToGrid. Longitudes above 180 undo the wrap, and the latitude 90 −
// 2·atan(e^(−y/R)) gives 0 for y = 0. The result is ordered {lat, lon}, although the inputs are x,
// y.
TLatLon TPGSBitmapHDS::GridToLatLon(int cellSize, int originX, int originY, double x, double y) {
  const double mx = (originX + x) * cellSize;
  const double my = (originY + y) * cellSize;
  double lon = mx / EarthRadius / DegToRad + 0.0;
  if (lon > 180) lon -= 360;
  return {90.0 - 2.0 * std::atan(std::exp(-my / EarthRadius)) / DegToRad, lon};
}

// Integer cells convert as grid points, with no half-cell offset.
TLatLon TPGSBitmapHDS::CellToLatLon(int x, int y) const { return GridToLatLon(x, y); }

TGridPoint TPGSBitmapHDS::MetresToGrid(double mx, double my) const {
  return {mx / CellSize - originX_, my / CellSize - originY_};
}

TGridPoint TPGSBitmapHDS::GridToMetres(double x, double y) const {
  return {(x + originX_) * CellSize, (y + originY_) * CellSize};
}

// Loading

THeightLoadSettings TPGSBitmapHDS::LoadSettings() const {
  // A load reads only this snapshot, so the main thread may change the members while the load
  // runs.
  THeightLoadSettings settings;
  settings.CellSize = CellSize;
  settings.HeightScale = HeightScale;
  settings.ContourDisplay = ContourDisplay;
  settings.NormalScale = normalScale_;
  settings.OriginX = originX_;
  settings.OriginY = originY_;
  settings.RasterFile = RasterFile;
  settings.ProgressWindow = ProgressWindow;
  settings.ProduceRaster = ProduceRaster;
  return settings;
}

// Set before the wait, so anything run by the pumping (tile requests, FollowPosition) already sees
// a load in progress.
void TPGSBitmapHDS::StartLoad(double x, double y) {
  state_.store(THeightLoadState::Loading, std::memory_order_release);
  WaitForLoadThread();
  // The thread just waited for marked its own load ready at its end: not ready again until ours is.
  state_.store(THeightLoadState::Loading, std::memory_order_release);
  // Trunc rounds towards zero, so −3.7 gives −3. The thread's centre is this integer, and
  // LoadWindow's rounding keeps it.
  positionX_ = static_cast<int>(Trunc(x));
  positionY_ = static_cast<int>(Trunc(y));
  loadThread_ = std::make_unique<THeightLoadThread>(*this, static_cast<float>(positionX_),
                                                    static_cast<float>(positionY_), LoadSettings());
}

void TPGSBitmapHDS::FollowPosition(double x, double y) {
  // A new load starts only once the position has moved more than a third of the grid from the load
  // centre and no load is running. With n = 1024, third is 341; a half window is 512, so at least
  // 171 cells are left on that side.
  const int third = n_ / 3;
  if ((std::fabs(x - LoadCentreX()) > third || std::fabs(y - LoadCentreY()) > third) && State() == THeightLoadState::GridReady) {
    StartLoad(x, y);
    if (Sleep) Sleep(300);
    else std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The position is recorded on every call, whether a load started or not; HeightRangeAround
  // centres on it.
  positionX_ = static_cast<int>(Trunc(x));
  positionY_ = static_cast<int>(Trunc(y));
}

// Blocks the main thread: it first lets a running load publish, then reloads the same centre and
// waits for that grid too. It does not wait for the contours.
void TPGSBitmapHDS::Reload() {
  WaitUntilReady();
  StartLoad(LoadCentreX(), LoadCentreY());
  if (SetBusyCursor) SetBusyCursor(true);
  WaitUntilReady();
  if (SetBusyCursor) SetBusyCursor(false);
}

void TPGSBitmapHDS::RunLoad(THeightLoadThread& thread) {
  const THeightLoadSettings& settings = thread.Settings();
  // Cleared before the grid changes and set again only after tracing, so ContoursReady never
  // reports lines from an older grid alongside a new one.
  contoursReady_.store(false, std::memory_order_release);
  try {
    LoadWindow(settings, static_cast<int>(Round(thread.CentreX())), static_cast<int>(Round(thread.CentreY())));
    // OnHeightChanged is skipped when LoadWindow throws. State still becomes GridReady, so waits
    // end and the published grid stays the previous one if the failure came before the swap.
    if (OnHeightChanged) OnHeightChanged(thread);
  } catch (const std::exception& error) {
    Report(std::string("Height load failed: ") + error.what());
  }
  state_.store(THeightLoadState::GridReady, std::memory_order_release);
  // Tiles asked for during the load were answered "not ready": every tile is asked for again.
  MarkDirtyAll();

  try {
    // The front grid is replaced only by a load, and loads never overlap: it holds still here.
    const int16_t minHeight = MinHeight(), maxHeight = MaxHeight();
    // Tracing starts at max(min, 0), so with heights −50…300 only the levels from 0 to 300 are
    // traced. The callback lets the destructor's closing_ stop a trace.
    contours_.Generate(front_.grid.data(), n_, std::max<int>(minHeight, 0), maxHeight, settings.HeightScale, settings.ContourDisplay,
                       [this] { return closing_.load(std::memory_order_acquire); });
  } catch (const std::exception& error) {
    Report(error.what());
  }
  // Set even if tracing threw or was stopped.
  contoursReady_.store(true, std::memory_order_release);
  if (OnContoursReady) OnContoursReady(thread);
}

void TPGSBitmapHDS::LoadWindow(const THeightLoadSettings& settings, int x, int y) {
  // Top and Right are the window's north and east edges, so Top > Bottom. The corners come from
  // the settings' cell size and origin, not the live members.
  const TRasterWindow window =
      TRasterWindow::CentredOn(x, y, n_, settings.CellSize, settings.OriginX, settings.OriginY, settings.HeightScale);
  TWindowBounds bounds;
  bounds.Left = window.Left;
  bounds.Right = window.Right();
  bounds.Top = window.Top();
  bounds.Bottom = window.Bottom;

  TWindowCorners corners;
  const TLatLon topLeft = GridToLatLon(settings.CellSize, settings.OriginX, settings.OriginY, bounds.Left, bounds.Top);
  const TLatLon bottomRight = GridToLatLon(settings.CellSize, settings.OriginX, settings.OriginY, bounds.Right, bounds.Bottom);
  corners.TopLeftLat = topLeft.lat;
  corners.TopLeftLon = topLeft.lon;
  corners.BottomRightLat = bottomRight.lat;
  corners.BottomRightLon = bottomRight.lon;
  const MicroDegreePair topLeftMicro = ToMicroDegreePair(topLeft.lat, topLeft.lon);
  const MicroDegreePair bottomRightMicro = ToMicroDegreePair(bottomRight.lat, bottomRight.lon);
  corners.TopLeftLatMicro = topLeftMicro.lat;
  corners.TopLeftLonMicro = topLeftMicro.lon;
  corners.BottomRightLatMicro = bottomRightMicro.lat;
  corners.BottomRightLonMicro = bottomRightMicro.lon;

  // Fill the back grid: a missing raster leaves the heights of the last load.
  SendProgress(settings, 0, 0);
  if (settings.ProduceRaster) settings.ProduceRaster(window, settings.RasterFile);
  {
    // A shared lock is enough here: the only writers of front_ are this thread's swap and
    // RebuildNormals, and RebuildNormals first waits for the loading thread.
    std::shared_lock lock(mutex_);
    back_.grid = front_.grid;
  }
  TRasterRange range;
  // Only a grid of RasterSide cells is read. Otherwise the copied heights stay, and the extremes
  // take a default-constructed TRasterRange.
  if (n_ == RasterSide) {
    const TRasterRead read = ReadRaster(back_.grid.data(), settings.RasterFile);
    if (!read.Error.empty()) Report(read.Error);
    range = read.Range;
  } else {
    Report("Height grids of " + std::to_string(n_) + " cells cannot be read from rasters");
  }
  // The extremes come from the read's range; they are not recomputed from the grid.
  back_.minHeight = range.Min;
  back_.maxHeight = range.Max;
  try {
    // If this throws, back_.normals keep whatever they held after the previous swap, which may be
    // partly overwritten.
    MakeNormalMap(back_.grid.data(), n_, settings.NormalScale, range.Min, range.Max, back_.normals.data());
  } catch (const std::exception& error) {
    Report(std::string("Error in MakeNormal: ") + error.what());
  }
  back_.bounds = bounds;
  back_.corners = corners;
  SendProgress(settings, -1, 100);

  // Heights, extremes, normals and bounds go public as one update; no message inside.
  {
    std::unique_lock lock(mutex_);
    // Swapping the vectors exchanges their buffers without copying cells, so the exclusive lock is
    // held only briefly. back_ then holds the previous load, which the next load overwrites.
    std::swap(front_, back_);
  }
  loadCentreX_.store(x);
  loadCentreY_.store(y);
}

void TPGSBitmapHDS::RebuildNormals() {
  // Waiting first means no swap can replace the grid or extremes while this runs. Only the final
  // exchange of normals takes the exclusive lock.
  WaitForLoadThread();
  std::vector<uint32_t> normals(std::size_t(n_) * n_);
  ReadGrid([&](const int16_t* grid) {
    MakeNormalMap(grid, n_, normalScale_, front_.minHeight, front_.maxHeight, normals.data());
  });
  std::unique_lock lock(mutex_);
  front_.normals.swap(normals);
}

// Queries

void TPGSBitmapHDS::StartPreparingData(scene::THeightTile& tile) {
  if (State() != THeightLoadState::GridReady) {
    tile.DataType = scene::THeightTileData::None;
    tile.SmallIntData.clear();
    tile.FloatData.clear();
    tile.Ready = false;
    return;
  }
  // Kept because DataType is overwritten below, while the caller's wish for floats decides the
  // last step.
  const scene::THeightTileData wanted = tile.DataType;
  {
    std::shared_lock lock(mutex_);
    const TWindowBounds& b = front_.bounds;
    // The window is inclusive on all sides: Left…Right in x and Bottom…Top in y. A tile reaching
    // outside it comes back Ready with no data, which differs from the not-ready answer during a
    // load.
    if (tile.XLeft < b.Left || tile.XLeft + tile.Size - 1 > b.Right || tile.YTop < b.Bottom ||
        tile.YTop + tile.Size - 1 > b.Top) {
      tile.DataType = scene::THeightTileData::None;
      tile.SmallIntData.clear();
      tile.FloatData.clear();
    } else {
      tile.DataType = scene::THeightTileData::SmallInt;
      tile.SmallIntData.resize(std::size_t(tile.Size) * tile.Size);
      for (int y = 0; y < tile.Size; ++y) {
        // The grid is column-major (grid[x·n + y]), while the tile is filled row by row in y.
        const int gy = tile.YTop + y - b.Bottom;
        for (int x = 0; x < tile.Size; ++x)
          tile.SmallIntData[std::size_t(y) * tile.Size + x] =
              front_.grid[std::size_t(tile.XLeft + x - b.Left) * n_ + gy];
      }
    }
  }
  if (tile.HasData() && wanted == scene::THeightTileData::Float) {
    tile.FloatData.assign(tile.SmallIntData.begin(), tile.SmallIntData.end());
    tile.SmallIntData.clear();
    tile.DataType = scene::THeightTileData::Float;
  }
  tile.Ready = true;
}

float TPGSBitmapHDS::InterpolatedHeight(float x, float y) {
  // Taken under the shared lock, so a load's swap never meets a half-read triangle.
  std::shared_lock lock(mutex_);
  const TWindowBounds& b = front_.bounds;
  // Clamping to n − 2 keeps i + 1 and j + 1 inside the grid, so points outside the window take the
  // height at its edge.
  const double limit = n_ - 2;
  const double fx = std::clamp(double(x) - b.Left, 0.0, limit);
  const double fy = std::clamp(double(y) - b.Bottom, 0.0, limit);
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const double dx = fx - i, dy = fy - j;
  auto h = [&](int a, int c) -> double { return front_.grid[std::size_t(i + a) * n_ + (j + c)]; };
  // Each cell is split along its diagonal from (1,0) to (0,1), and heights are interpolated in the
  // triangle holding the point. For example, dx = 0.25 and dy = 0.5 sum to 0.75 ≤ 1, giving h00 +
  // 0.5·(h01 − h00) + 0.25·(h10 − h00).
  if (dx + dy > 1) return static_cast<float>(h(1, 1) + (1 - dy) * (h(1, 0) - h(1, 1)) + (1 - dx) * (h(0, 1) - h(1, 1)));
  return static_cast<float>(h(0, 0) + dy * (h(0, 1) - h(0, 0)) + dx * (h(1, 0) - h(0, 0)));
}

THeightRange TPGSBitmapHDS::HeightRangeAround() {
  std::shared_lock lock(mutex_);
  const TWindowBounds& b = front_.bounds;
  // This takes a square of n cells centred on the position, clipped to the grid. At the load
  // centre it covers the whole grid; 100 cells east, it spans x = 100…1023 for n = 1024.
  int sx = positionX_ - b.Left - n_ / 2;
  int sy = positionY_ - b.Bottom - n_ / 2;
  int ex = sx + n_, ey = sy + n_;
  sx = std::max(sx, 0);
  sy = std::max(sy, 0);
  ex = std::min(ex, n_ - 1);
  ey = std::min(ey, n_ - 1);
  float low = front_.grid[std::size_t(sx) * n_ + sy], high = low;
  for (int x = sx; x <= ex; ++x) {
    const auto [columnLow, columnHigh] =
        std::minmax_element(front_.grid.begin() + std::ptrdiff_t(x) * n_ + sy, front_.grid.begin() + std::ptrdiff_t(x) * n_ + ey + 1);
    low = std::min<float>(low, *columnLow);
    high = std::max<float>(high, *columnHigh);
  }
  return {low, high};
}

// Each of these getters takes the lock on its own, so two calls may see different loads.
// ReadWindow gives a grid and its bounds together.
TWindowBounds TPGSBitmapHDS::Bounds() const {
  std::shared_lock lock(mutex_);
  return front_.bounds;
}

TWindowCorners TPGSBitmapHDS::Corners() const {
  std::shared_lock lock(mutex_);
  return front_.corners;
}

int16_t TPGSBitmapHDS::MinHeight() const {
  std::shared_lock lock(mutex_);
  return front_.minHeight;
}

int16_t TPGSBitmapHDS::MaxHeight() const {
  std::shared_lock lock(mutex_);
  return front_.maxHeight;
}

}  // namespace velmara
