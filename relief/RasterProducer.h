#pragma once
// The producer of the raster a load reads: for the load's window, the background warped from the
// catalogue's relief grids, the boat's own soundings (cleaned, their rejections written back to
// the store) gridded and laid over it without a step, in the operating scale's unit, written
// where the load reads it. Where nothing covers the window the raster is a flat bed at a stated
// depth, never the raster of another place.
//
// Runs on the loading thread: it opens its own files and its own database connection per call.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "marks/DatabaseSettings.h"
#include "relief/soundings/SoundingGrid.h"
#include "terrain/RasterWindow.h"

namespace velmara {

struct TRasterProducerSettings {
  std::filesystem::path Catalogue;               // the relief catalogue
  std::optional<TDatabaseSettings> Soundings;    // the store of the boat's soundings; none: relief only
  double FlatBedMetres = 20;                     // the depth of the bed where nothing covers a window
  TSoundingGridSettings Gridding;
  int BlendCells = 8;                            // how far the soundings' edge fades into the background
};

struct TProducedRaster {
  bool Written = false;          // the raster file is the window's
  bool Covered = false;          // some cell from a relief grid or a sounding; false: the flat bed
  int BackgroundCells = 0;       // cells the relief grids gave
  std::size_t SoundingsUsed = 0;
  std::size_t SoundingsRejected = 0;
  std::size_t CellsSounded = 0;
  bool Clamped = false;          // some height did not fit 16 bits and was clamped
  int Clamp = 0;                 // to this many metres
  int16_t Min = 32767, Max = -32767;
  std::vector<std::string> Notes;  // what the skipper should know: unreadable grids, the store, clamping
};

class TRasterProducer {
public:
  explicit TRasterProducer(TRasterProducerSettings settings);

  // The progress window's status codes on the way (the "status" message's two values); may be empty.
  std::function<void(int64_t code, int64_t value)> Status;

  TProducedRaster Produce(const TRasterWindow& window, const std::filesystem::path& file) const;

  const TRasterProducerSettings& Settings() const { return settings_; }

private:
  void Report(int64_t code, int64_t value) const {
    if (Status) Status(code, value);
  }
  TRasterProducerSettings settings_;
};

// The status text of a produced window for the status bar: empty when there is nothing to say.
std::string ProducedRasterText(const TProducedRaster& produced, double flatBedMetres);

}  // namespace velmara
