/*
 * Inserts a batch of soundings through the Firebird client API, directly on the handle of a Qt SQL
 * connection. One insert is prepared in a transaction of its own, and its eight parameters are
 * bound to a single row buffer. It is executed once per sounding and committed at the end. Any
 * early return leaves TStatement to drop the statement and roll back, so a batch is stored whole
 * or not at all.
 */
#include "marks/SoundingInsert.h"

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
constexpr int kSourceBytes = 24 * 4;  // VARCHAR(24) in UTF8

// Joins the messages fb_interpret reads from the status vector, advancing `at` on each call; an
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
  struct {
    short length = 0;
    char text[kSourceBytes] = {};
  } source;
  short nulls[kColumns] = {};
};

// Handles still non-zero at scope end are dropped or rolled back with errors ignored; the success
// path zeroes each one after its step.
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

}  // namespace

bool InsertSoundings(QSqlDatabase& db, const std::vector<TStoredSounding>& soundings, const std::vector<int64_t>& keys,
                     std::string& error) {
  const QVariant handle = db.driver()->handle();
  // The driver's handle must be exactly the size of the engine's database handle before its bytes
  // are taken as one.
  if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(isc_db_handle)) {
    error = "the database driver gives no engine handle";
    return false;
  }
  TStatement run;
  run.db = *static_cast<const isc_db_handle*>(handle.constData());
  auto failed = [&] {
    error = EngineMessage(run.status);
    return false;
  };
  // The first failing step stops the chain; handles made so far are left to TStatement.
  if (isc_start_transaction(run.status, &run.transaction, 1, &run.db, 0, nullptr) ||
      isc_dsql_allocate_statement(run.status, &run.db, &run.statement) ||
      isc_dsql_prepare(run.status, &run.transaction, &run.statement, 0, kInsert, SQL_DIALECT_V6, nullptr))
    return failed();

  // Zero-initialised room for a descriptor of eight parameters.
  std::unique_ptr<char[]> memory(new char[XSQLDA_LENGTH(kColumns)]());
  auto* input = reinterpret_cast<XSQLDA*>(memory.get());
  input->version = SQLDA_VERSION1;
  input->sqln = kColumns;
  input->sqld = kColumns;
  TRowBuffer row;
  struct {
    short type;
    short length;
    void* data;
  } const bindings[kColumns] = {
      {SQL_INT64, sizeof row.key, &row.key},           {SQL_DOUBLE, sizeof row.time, &row.time},
      {SQL_DOUBLE, sizeof row.lat, &row.lat},          {SQL_DOUBLE, sizeof row.lng, &row.lng},
      {SQL_FLOAT, sizeof row.depth, &row.depth},       {SQL_FLOAT, sizeof row.tide, &row.tide},
      {SQL_SHORT, sizeof row.quality, &row.quality},   {SQL_VARYING, kSourceBytes, &row.source},
  };
  for (int i = 0; i < kColumns; ++i) {
    XSQLVAR& var = input->sqlvar[i];
    var.sqltype = static_cast<short>(bindings[i].type | 1);  // every value may be null
    var.sqllen = bindings[i].length;
    var.sqlscale = 0;
    var.sqlsubtype = 0;
    var.sqldata = static_cast<ISC_SCHAR*>(bindings[i].data);
    // Indicator 0 means present and -1 null; only the tide's is ever set to null.
    var.sqlind = &row.nulls[i];
  }
  for (std::size_t i = 0; i < soundings.size(); ++i) {
    const TStoredSounding& s = soundings[i];
    row.key = keys[i];
    row.time = s.Time;
    row.lat = s.Lat;
    row.lng = s.Lng;
    row.depth = s.Depth;
    row.tide = s.Tide.value_or(0.0f);
    // A missing tide keeps 0 in the buffer but is stored as null.
    row.nulls[5] = s.Tide ? 0 : -1;
    row.quality = s.Quality;
    const std::size_t length = std::min<std::size_t>(s.Source.size(), kSourceBytes);
    std::memcpy(row.source.text, s.Source.data(), length);
    row.source.length = static_cast<short>(length);
    if (isc_dsql_execute(run.status, &run.transaction, &run.statement, SQL_DIALECT_V6, input)) return failed();
  }
  // The statement is dropped before the commit; a failed commit leaves the transaction non-zero
  // for the destructor to roll back.
  if (isc_dsql_free_statement(run.status, &run.statement, DSQL_drop)) return failed();
  run.statement = 0;
  if (isc_commit_transaction(run.status, &run.transaction)) return failed();
  run.transaction = 0;
  return true;
}

}  // namespace velmara
