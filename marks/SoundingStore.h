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

// A stored sounding with the number of its row, by which the cleaning filter's verdict is written
// back.
struct TNumberedSounding {
  int64_t Id = 0;
  TStoredSounding Sounding;
};

class TSoundingStore {
public:
  explicit TSoundingStore(TDatabaseSettings settings);

  // Stores the batch in one transaction. False with LastError() when it could not: nothing of
  // the batch is stored then, and the caller keeps it to try again.
  bool Store(const std::vector<TStoredSounding>& batch);

  // The soundings inside the rectangle, in no particular order; those marked rejected are left
  // out. Nothing (with LastError()) when they could not be read.
  std::optional<std::vector<TStoredSounding>> Read(const TGeoRectangle& area);
  // The same with each sounding's number.
  std::optional<std::vector<TNumberedSounding>> ReadNumbered(const TGeoRectangle& area);

  // Marks the soundings of these numbers rejected, all in one transaction: later reads leave them
  // out, the rows themselves stay. Numbers of no row are passed over. False with LastError() when
  // it could not: nothing is marked then.
  bool MarkRejected(const std::vector<int64_t>& ids);

  const std::string& LastError() const { return data_.LastError(); }

private:
  TS3DDataModule data_;
};

// The key of a position: curvix's key (all 64 bits) in the chart's Mercator key frame, with its
// top bit flipped so that the database's signed order is the keys' order.
int64_t SoundingKey(double lat, double lng);

}  // namespace velmara
