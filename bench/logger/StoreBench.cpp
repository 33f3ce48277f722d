// The sounding store on a real embedded database: batches written per second of logging, and a
// rectangle read from a million stored soundings, each against the plain way in the same run
// (one statement and transaction per sounding; a scan of the positions without the key).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

#include <random>

#include "marks/SoundingStore.h"
#include "tests/marks/TempDatabase.h"

namespace velmara {
namespace {

std::vector<TStoredSounding> Track(std::size_t count, unsigned seed) {
  // A boat working a ground of about 10 x 10 nautical miles.
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> lat(57.0, 57.1667), lng(9.0, 9.3);
  std::vector<TStoredSounding> soundings(count);
  for (std::size_t i = 0; i < count; ++i) {
    TStoredSounding& s = soundings[i];
    s.Time = 1.797e9 + static_cast<double>(i) * 0.2;
    s.Lat = lat(random);
    s.Lng = lng(random);
    s.Depth = 40.0f + static_cast<float>(i % 17);
    s.Quality = 1;
    s.Source = "nmea:/dev/ttyUSB1";
  }
  return soundings;
}

void StoreInBatches(benchmark::State& state) {
  test::TempDatabase database;
  TSoundingStore store(database.settings());
  const std::size_t batchSize = static_cast<std::size_t>(state.range(0));
  const std::vector<TStoredSounding> batch = Track(batchSize, 1);
  for (auto _ : state)
    if (!store.Store(batch)) state.SkipWithError(store.LastError().c_str());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(batchSize));
}
BENCHMARK(StoreInBatches)->Arg(5)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void StoreOneByOneReference(benchmark::State& state) {
  test::TempDatabase database;
  TS3DDataModule data(database.settings());
  TSoundingStore(database.settings()).Store({});  // the table
  const std::vector<TStoredSounding> track = Track(1000, 1);
  std::size_t next = 0;
  for (auto _ : state) {
    const TStoredSounding& s = track[next++ % track.size()];
    data.ExecuteSQL("insert into soundings (SKEY, STIME, LAT, LNG, DEPTH, QUALITY, SOURCE) values (?, ?, ?, ?, ?, ?, ?)",
                    {QVariant::fromValue<qlonglong>(SoundingKey(s.Lat, s.Lng)), s.Time, s.Lat, s.Lng, s.Depth,
                     s.Quality, QString::fromStdString(s.Source)});
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StoreOneByOneReference)->Unit(benchmark::kMicrosecond);

// A million soundings, stored once for the read benchmarks.
struct TFilledStore {
  TFilledStore() {
    const std::vector<TStoredSounding> all = Track(1000000, 2);
    for (std::size_t at = 0; at < all.size(); at += 50000)
      store.Store({all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + 50000)});
  }
  test::TempDatabase database;
  TSoundingStore store{database.settings()};
};

TFilledStore& Filled() {
  static TFilledStore filled;
  return filled;
}

// 1 % of the ground's area: about 10 000 of the million.
const TGeoRectangle Area{57.05, 9.10, 57.05 + 0.01667, 9.13};

void ReadRectangle(benchmark::State& state) {
  TFilledStore& filled = Filled();
  std::size_t found = 0;
  for (auto _ : state) {
    const auto soundings = filled.store.Read(Area);
    found = soundings ? soundings->size() : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(ReadRectangle)->Unit(benchmark::kMillisecond);

void ReadRectangleByScanReference(benchmark::State& state) {
  TFilledStore& filled = Filled();
  TS3DDataModule data(filled.database.settings());
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    data.InTransaction(
        [&](QSqlDatabase& db, std::string&) {
          QSqlQuery query(db);
          query.setForwardOnly(true);
          query.prepare("select STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE from soundings"
                        " where LAT between ? and ? and LNG between ? and ?");
          for (const double value : {Area.South, Area.North, Area.West, Area.East}) query.addBindValue(value);
          query.exec();
          while (query.next()) ++found;
          return true;
        },
        "");
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(ReadRectangleByScanReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmara
