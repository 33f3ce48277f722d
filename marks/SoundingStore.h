#pragma once
// The store of the boat's own soundings: a table of the chart's database, one row a sounding,
// keyed by curvix's key of its position in the chart's Mercator key frame so that the soundings of
// a rectangle are read through a few key ranges of an index.
//
// Writes come in batches, each batch one transaction: a batch is in the database entirely or not
// at all. Not thread-safe: one thread uses a store (it holds its own connection).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "marks/DataModule.h"
#include "terrain/RasterWindow.h"

namespace velmara {

struct TStoredSounding {
  double Time = 0;               // seconds since 1970-01-01 UTC
  double Lat = 0, Lng = 0;       // degrees, at the transducer
  float Depth = 0;               // metres below the surface, positive down
  std::optional<float> Tide;     // metres, when a tide was in force
  int16_t Quality = 0;           // the GPS fix quality
  std::string Source;            // the sounder's source, as configured
  friend bool operator==(const TStoredSounding&, const TStoredSounding&) = default;
};

class TSoundingStore {
public:
  explicit TSoundingStore(TDatabaseSettings settings);

  // Stores the batch in one transaction. False with LastError() when it could not: nothing of
  // the batch is stored then, and the caller keeps it to try again.
  bool Store(const std::vector<TStoredSounding>& batch);

  // The soundings inside the rectangle, in no particular order.
  std::optional<std::vector<TStoredSounding>> Read(const TGeoRectangle& area);

  const std::string& LastError() const { return data_.LastError(); }

private:
  TS3DDataModule data_;
};

// The key of a position: curvix's key (all 64 bits) in the chart's Mercator key frame, with its
// top bit flipped so that the database's signed order is the keys' order.
int64_t SoundingKey(double lat, double lng);

}  // namespace velmara
