/*
 * Builds a window's 16-bit raster in three reported steps: the warped catalogue background, the
 * store's soundings gridded and blended over it, then conversion and a whole-file write. Between
 * steps the heights are an n×n float array in metres, where NaN marks a cell nothing covers; any
 * NaN left at the end becomes the flat bed. No problem stops production: each is appended to
 * Notes, and ProducedRasterText turns the result into one status line.
 */
#include "relief/RasterProducer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "marks/SoundingStore.h"
#include "relief/BackgroundWarp.h"
#include "relief/ReliefCatalogue.h"
#include "relief/soundings/SoundingBlend.h"
#include "terrain/RasterFile.h"

namespace velmara {
namespace {

// The progress window's status codes (the "status" message's first value).
constexpr int64_t kShowWithSteps = -101, kStep = -102, kEtopoStage = -1, kEtopoCount = -6, kLoadingStage = -2,
                  kGriddingStage = -5, kDepthPoints = 1;
// The steps counted for the progress window: after the background, after the soundings and after
// the write, whose report passes kSteps itself.
constexpr int64_t kSteps = 3;

// A sounding's trust from its GPS fix: differential and RTK fixes count more, no fix less.
float FixWeight(int16_t quality) {
  switch (quality) {
    case 2: case 4: case 5: return 2.0f;
    case 1: return 1.0f;
    default: return 0.5f;
  }
}

// Copies store rows into the gridder's form, Lng becoming Lon and the fix quality a weight; the
// row Id goes along so rejected soundings can be marked back in the store.
std::vector<TGridSounding> ForGridding(const std::vector<TNumberedSounding>& stored) {
  std::vector<TGridSounding> soundings;
  soundings.reserve(stored.size());
  for (const TNumberedSounding& row : stored) {
    TGridSounding sounding;
    sounding.Lat = row.Sounding.Lat;
    sounding.Lon = row.Sounding.Lng;
    sounding.Depth = row.Sounding.Depth;
    sounding.Tide = row.Sounding.Tide;
    sounding.Weight = FixWeight(row.Sounding.Quality);
    sounding.Id = row.Id;
    soundings.push_back(sounding);
  }
  return soundings;
}

// Written beside the target and moved over it: a load never reads half a raster.
bool WriteWhole(const std::vector<int16_t>& raster, const std::filesystem::path& file, std::string& error) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  if (!WriteRaster(raster.data(), temporary.string())) {
    error = "Cannot write " + temporary.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "Cannot replace " + file.string() + ": " + ec.message();
    // The half-written temporary is removed so no .new file is left beside the target; the
    // rename's error is already in the message.
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string ClampNote(int metres) {
  return "Heights deeper or higher than " + std::to_string(metres) + " m were clamped: the operating scale holds no more";
}

}  // namespace

TRasterProducer::TRasterProducer(TRasterProducerSettings settings) : settings_(std::move(settings)) {}

TProducedRaster TRasterProducer::Produce(const TRasterWindow& window, const std::filesystem::path& file) const {
  TProducedRaster produced;
  const int n = window.GridSize;
  Report(kShowWithSteps, kSteps);
  Report(kEtopoStage, 0);

  std::vector<float> heights(std::size_t(n) * n, std::numeric_limits<float>::quiet_NaN());
  const TCatalogueLoad catalogue = LoadReliefCatalogue(settings_.Catalogue);
  if (!catalogue.Ok()) produced.Notes.push_back(catalogue.Error);
  if (!catalogue.Catalogue.Entries.empty()) {
    TBackgroundWarp background = WarpBackground(window, catalogue.Catalogue);
    for (const std::string& error : background.Errors) produced.Notes.push_back(error);
    produced.BackgroundCells = background.CellsFilled;
    // Adopted only at the full n×n size; otherwise every cell stays NaN and falls to the flat bed.
    if (background.Metres.size() == heights.size()) heights = std::move(background.Metres);
  }
  Report(kEtopoCount, produced.BackgroundCells);
  Report(kStep, 1);

  if (settings_.Soundings) {
    Report(kLoadingStage, 0);
    TSoundingStore store(*settings_.Soundings);
    const std::optional<std::vector<TNumberedSounding>> stored = store.ReadNumbered(window.Bounds());
    if (!stored) {
      produced.Notes.push_back("Own soundings not read: " + store.LastError());
    } else if (!stored->empty()) {
      Report(kDepthPoints, static_cast<int64_t>(stored->size()));
      Report(kGriddingStage, 0);
      const TSoundingGrid grid = GridSoundings(window, ForGridding(*stored), settings_.Gridding);
      produced.SoundingsUsed = grid.Used;
      produced.SoundingsRejected = grid.RejectedIds.size();
      produced.CellsSounded = grid.CellsSounded;
      // Marking runs only when gridding rejected something; its failure becomes a note, not a
      // failed raster.
      if (!grid.RejectedIds.empty() && !store.MarkRejected(grid.RejectedIds))
        produced.Notes.push_back("Rejected soundings not marked: " + store.LastError());
      heights = BlendOver(grid, heights, settings_.BlendCells);
    }
  }
  Report(kStep, 2);

  // Column by column from the west, each from the south: the raster's own order.
  std::vector<int16_t> raster(std::size_t(n) * n);
  bool clamped = false;
  for (std::size_t k = 0; k < raster.size(); ++k) {
    const bool known = !std::isnan(heights[k]);
    produced.Covered = produced.Covered || known;
    // An uncovered cell stores the flat bed as a negative height, so FlatBedMetres 20 becomes -20
    // m; clamped is read after the loop to note clamping.
    raster[k] = window.ToStored(known ? heights[k] : -settings_.FlatBedMetres, clamped);
    // Min and Max start at opposite extremes, so the first cell replaces both.
    produced.Min = std::min(produced.Min, raster[k]);
    produced.Max = std::max(produced.Max, raster[k]);
  }
  if (clamped) {
    produced.Clamped = true;
    // The limit in whole metres: with HeightScale 4, 32767 / 4 gives 8191.
    produced.Clamp = 32767 / window.HeightScale;
    produced.Notes.push_back(ClampNote(produced.Clamp));
  }
  std::string error;
  produced.Written = WriteWhole(raster, file, error);
  if (!produced.Written) produced.Notes.push_back(error);
  Report(kStep, kSteps);
  return produced;
}

std::string ProducedRasterText(const TProducedRaster& produced, double flatBedMetres) {
  // A failed write pushed WriteWhole's error last, so the last note names it.
  if (!produced.Written) return produced.Notes.empty() ? "The chart could not be drawn" : produced.Notes.back();
  if (!produced.Covered) {
    char depth[32];
    // Rounded to whole metres: 20.4 prints as 20.
    std::snprintf(depth, sizeof depth, "%.0f", flatBedMetres);
    return std::string("No relief grid or sounding covers this area: a flat bed at ") + depth + " m is shown";
  }
  if (produced.Clamped) return ClampNote(produced.Clamp);
  return {};
}

}  // namespace velmara
