/*
 * Runs inserts, range reads and rejection updates of soundings through the Firebird client API,
 * directly on the handle of a Qt SQL connection. Each public function prepares its one statement
 * in a transaction of its own with Prepare and binds fixed buffers through ValueList descriptors.
 * It then executes the statement once per row, key range or id. It either commits with Commit or,
 * on any early return, leaves TStatement's destructor to drop the statement and roll back.
 */
#include "marks/SoundingEngine.h"

#include <ibase.h>

#include <QSqlDriver>
#include <QVariant>

#include <cstring>
#include <memory>

#include "marks/SoundingStore.h"

namespace velmara {
namespace {

constexpr const char* kInsert =
    "insert into soundings (SKEY, STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE) values (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr int kColumns = 8;
// 24 characters at up to 4 bytes each in UTF-8 make 96 bytes.
constexpr int kSourceBytes = 24 * 4;  // VARCHAR(24) in UTF8

// fb_interpret advances `at` one message per call; the messages are joined with spaces, and an
// empty status gives a fixed text.
std::string EngineMessage(const ISC_STATUS* status) {
  std::string text;
  char line[512];
  const ISC_STATUS* at = status;
  while (fb_interpret(line, sizeof line, &at) > 0) text += (text.empty() ? "" : " ") + std::string(line);
  return text.empty() ? "unknown engine error" : text;
}

// The input of one row: the engine reads each value from its slot.
struct TRowBuffer {
  ISC_INT64 key = 0;
  double time = 0, lat = 0, lng = 0;
  float depth = 0, tide = 0;
  short quality = 0;
  // Length first, then the bytes: the layout the engine uses for a VARYING value.
  struct {
    short length = 0;
    char text[kSourceBytes] = {};
  } source;
  // One indicator per column, 0 for present and -1 for null; this code sets only the tide's to
  // null.
  short nulls[kColumns] = {};
};

// Owns one run's handles: a statement or transaction still non-zero at scope end is dropped or
// rolled back, with errors ignored, so every early return undoes the run.
struct TStatement {
  ISC_STATUS_ARRAY status{};
  isc_db_handle db = 0;
  isc_tr_handle transaction = 0;
  isc_stmt_handle statement = 0;
  ~TStatement() {
    ISC_STATUS_ARRAY ignored{};
    if (statement) isc_dsql_free_statement(ignored, &statement, DSQL_drop);
    if (transaction) isc_rollback_transaction(ignored, &transaction);
  }
};

// Opens a transaction and prepares `sql` on the driver's connection.
bool Prepare(QSqlDatabase& db, const char* sql, TStatement& run, std::string& error) {
  // The driver's handle must be exactly the size of the engine's database handle; its bytes are
  // then taken as that handle.
  const QVariant handle = db.driver()->handle();
  if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_db_handle)) {
    error = "the database driver gives no engine handle";
    return false;
  }
  run.db = *static_cast<const isc_db_handle*>(handle.constData());
  // Short-circuit order: a transaction, then a statement on the connection, then its preparation
  // in that transaction. The first failure stops and leaves the handles made so far to TStatement.
  if (isc_start_transaction(run.status, &run.transaction, 1, &run.db, 0, nullptr) ||
      isc_dsql_allocate_statement(run.status, &run.db, &run.statement) ||
      isc_dsql_prepare(run.status, &run.transaction, &run.statement, 0, sql, SQL_DIALECT_V6, nullptr)) {
    error = EngineMessage(run.status);
    return false;
  }
  return true;
}

// Drops the statement and commits its transaction.
bool Commit(TStatement& run, std::string& error) {
  // The statement is dropped before the commit. Each handle is zeroed only after its step
  // succeeds, so a failed commit is still rolled back by the destructor.
  if (isc_dsql_free_statement(run.status, &run.statement, DSQL_drop)) {
    error = EngineMessage(run.status);
    return false;
  }
  run.statement = 0;
  if (isc_commit_transaction(run.status, &run.transaction)) {
    error = EngineMessage(run.status);
    return false;
  }
  run.transaction = 0;
  return true;
}

struct TBinding {
  short type;
  short length;
  void* data;
  short* null;
};

// A value list whose values live in the caller's buffers.
std::unique_ptr<char[]> ValueList(const TBinding* bindings, int count) {
  // Zero-initialised, so scale, subtype and every field not set below start at 0.
  std::unique_ptr<char[]> memory(new char[XSQLDA_LENGTH(count)]());
  auto* list = reinterpret_cast<XSQLDA*>(memory.get());
  list->version = SQLDA_VERSION1;
  list->sqln = static_cast<short>(count);
  list->sqld = static_cast<short>(count);
  for (int i = 0; i < count; ++i) {
    XSQLVAR& var = list->sqlvar[i];
    var.sqltype = static_cast<short>(bindings[i].type | 1);  // every value may be null
    var.sqllen = bindings[i].length;
    var.sqldata = static_cast<ISC_SCHAR*>(bindings[i].data);
    var.sqlind = bindings[i].null;
  }
  return memory;
}

}  // namespace

bool InsertSoundings(QSqlDatabase& db, const std::vector<TStoredSounding>& soundings, const std::vector<int64_t>& keys,
                     std::string& error) {
  // keys must hold at least one key per sounding.
  TStatement run;
  if (!Prepare(db, kInsert, run, error)) return false;
  auto failed = [&] {
    error = EngineMessage(run.status);
    return false;
  };
  TRowBuffer row;
  const TBinding bindings[kColumns] = {
      {SQL_INT64, sizeof row.key, &row.key, &row.nulls[0]},
      {SQL_DOUBLE, sizeof row.time, &row.time, &row.nulls[1]},
      {SQL_DOUBLE, sizeof row.lat, &row.lat, &row.nulls[2]},
      {SQL_DOUBLE, sizeof row.lng, &row.lng, &row.nulls[3]},
      {SQL_FLOAT, sizeof row.depth, &row.depth, &row.nulls[4]},
      {SQL_FLOAT, sizeof row.tide, &row.tide, &row.nulls[5]},
      {SQL_SHORT, sizeof row.quality, &row.quality, &row.nulls[6]},
      {SQL_VARYING, kSourceBytes, &row.source, &row.nulls[7]},
  };
  const std::unique_ptr<char[]> values = ValueList(bindings, kColumns);
  auto* input = reinterpret_cast<XSQLDA*>(values.get());
  for (std::size_t i = 0; i < soundings.size(); ++i) {
    const TStoredSounding& s = soundings[i];
    // The one row buffer is refilled for each sounding; only the tide's indicator changes, and the
    // other columns stay present.
    row.key = keys[i];
    row.time = s.Time;
    row.lat = s.Lat;
    row.lng = s.Lng;
    row.depth = s.Depth;
    // A missing tide still puts 0 in the buffer, but indicator -1 stores it as null.
    row.tide = s.Tide.value_or(0.0f);
    row.nulls[5] = s.Tide ? 0 : -1;
    row.quality = s.Quality;
    const std::size_t length = std::min<std::size_t>(s.Source.size(), kSourceBytes);
    std::memcpy(row.source.text, s.Source.data(), length);
    row.source.length = static_cast<short>(length);
    // The first failing row returns; the destructor then rolls back, so no row of the batch is
    // stored.
    if (isc_dsql_execute(run.status, &run.transaction, &run.statement, SQL_DIALECT_V6, input)) return failed();
  }
  return Commit(run, error);
}

bool ReadSoundings(QSqlDatabase& db, const std::vector<std::pair<int64_t, int64_t>>& keyRanges, const TGeoRectangle& area,
                   std::vector<TNumberedSounding>& found, std::string& error) {
  // West greater than East means the area crosses the date line: with West 170 and East -170, the
  // condition becomes LNG >= 170 or LNG <= -170.
  const bool acrossDateLine = area.West > area.East;
  const std::string sql =
      std::string("select SID, STIME, LAT, LNG, DEPTH, TIDE, QUALITY, SOURCE from soundings"
                  " where SKEY between ? and ? and REJECTED = 0 and LAT between ? and ? and (LNG >= ? ") +
      (acrossDateLine ? "or" : "and") + " LNG <= ?)";
  TStatement run;
  if (!Prepare(db, sql.c_str(), run, error)) return false;
  struct {
    ISC_INT64 low = 0, high = 0;
    double south = 0, north = 0, west = 0, east = 0;
    short nulls[6] = {};
  } in;
  in.south = area.South;
  in.north = area.North;
  in.west = area.West;
  in.east = area.East;
  const TBinding inBindings[6] = {
      {SQL_INT64, sizeof in.low, &in.low, &in.nulls[0]},       {SQL_INT64, sizeof in.high, &in.high, &in.nulls[1]},
      {SQL_DOUBLE, sizeof in.south, &in.south, &in.nulls[2]},  {SQL_DOUBLE, sizeof in.north, &in.north, &in.nulls[3]},
      {SQL_DOUBLE, sizeof in.west, &in.west, &in.nulls[4]},    {SQL_DOUBLE, sizeof in.east, &in.east, &in.nulls[5]},
  };
  TRowBuffer row;
  const TBinding outBindings[8] = {
      {SQL_INT64, sizeof row.key, &row.key, &row.nulls[0]},        {SQL_DOUBLE, sizeof row.time, &row.time, &row.nulls[1]},
      {SQL_DOUBLE, sizeof row.lat, &row.lat, &row.nulls[2]},       {SQL_DOUBLE, sizeof row.lng, &row.lng, &row.nulls[3]},
      {SQL_FLOAT, sizeof row.depth, &row.depth, &row.nulls[4]},    {SQL_FLOAT, sizeof row.tide, &row.tide, &row.nulls[5]},
      {SQL_SHORT, sizeof row.quality, &row.quality, &row.nulls[6]}, {SQL_VARYING, kSourceBytes, &row.source, &row.nulls[7]},
  };
  const std::unique_ptr<char[]> inMemory = ValueList(inBindings, 6), outMemory = ValueList(outBindings, 8);
  auto* input = reinterpret_cast<XSQLDA*>(inMemory.get());
  auto* output = reinterpret_cast<XSQLDA*>(outMemory.get());
  // The one prepared statement is executed per range, and its rows are fetched until status 100
  // ends the stream. The cursor is then closed so the next execution can open it again.
  for (const auto& [low, high] : keyRanges) {
    in.low = low;
    in.high = high;
    if (isc_dsql_execute(run.status, &run.transaction, &run.statement, SQL_DIALECT_V6, input)) {
      error = EngineMessage(run.status);
      return false;
    }
    ISC_STATUS fetched = 0;
    while ((fetched = isc_dsql_fetch(run.status, &run.statement, SQL_DIALECT_V6, output)) == 0) {
      TNumberedSounding numbered;
      // A null SID gives Id 0.
      numbered.Id = row.nulls[0] == 0 ? row.key : 0;
      TStoredSounding& s = numbered.Sounding;
      s.Time = row.time;
      s.Lat = row.lat;
      s.Lng = row.lng;
      s.Depth = row.depth;
      if (row.nulls[5] == 0) s.Tide = row.tide;
      s.Quality = row.quality;
      // A negative length is read as an empty source.
      s.Source.assign(row.source.text, static_cast<std::size_t>(std::max<short>(row.source.length, 0)));
      found.push_back(std::move(numbered));
    }
    if (fetched != 100 || isc_dsql_free_statement(run.status, &run.statement, DSQL_close)) {
      error = EngineMessage(run.status);
      return false;
    }
  }
  // Nothing is committed; the read's transaction is rolled back by TStatement's destructor. An
  // empty keyRanges returns true with nothing appended.
  return true;
}

bool MarkSoundingsRejected(QSqlDatabase& db, const std::vector<int64_t>& ids, std::string& error) {
  TStatement run;
  if (!Prepare(db, "update soundings set REJECTED = 1 where SID = ?", run, error)) return false;
  ISC_INT64 id = 0;
  short null = 0;
  const TBinding binding{SQL_INT64, sizeof id, &id, &null};
  const std::unique_ptr<char[]> values = ValueList(&binding, 1);
  auto* input = reinterpret_cast<XSQLDA*>(values.get());
  // An id with no row updates nothing and is not an error.
  for (const int64_t each : ids) {
    id = each;
    if (isc_dsql_execute(run.status, &run.transaction, &run.statement, SQL_DIALECT_V6, input)) {
      error = EngineMessage(run.status);
      return false;
    }
  }
  return Commit(run, error);
}

}  // namespace velmara
