/*
 * Owns the one named Qt connection to the Firebird database and runs every operation through one
 * of two paths. Run prepares and executes a list of statements on one of four per-family QSqlQuery
 * objects. InTransaction hands the open connection to a caller's function instead. Both first call
 * Connect, which opens the connection when it is needed, creating a missing embedded file and its
 * tables. Both then hold a TTransactionGuard that is committed only when every step succeeded.
 * Errors go to lastError_ behind the caller's prefix, and ExecuteSQL and ExecuteExistSQL also pass
 * them to ShowMessage through Fail.
 */
#include "marks/DataModule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <filesystem>

#include "marks/DatabaseFile.h"
#include "marks/Schema.h"
#include "marks/TransactionGuard.h"

namespace velmara {

// The connection and one statement object per operation family. Qt gives a connection one
// transaction at a time; the families never overlap (main thread, each commits before it returns),
// so they share the connection's transaction slot in turn.
struct TS3DDataModule::TConnection {
  // Each query is built on db, so all four families prepare and run on this one connection and
  // take turns with its single transaction.
  struct TStatements {
    explicit TStatements(const QSqlDatabase& db)
        : MarkQuery(db), AdhocQuery(db), Adhoc2(db), LineNodeQuery2(db) {}
    QSqlQuery MarkQuery;       // writing and deleting marks, lines and lakes
    QSqlQuery AdhocQuery;      // ExecuteExistSQL and the list readers
    QSqlQuery Adhoc2;          // ExecuteSQL
    QSqlQuery LineNodeQuery2;  // line nodes
  };

  explicit TConnection(QSqlDatabase database)
      : db(std::move(database)), statements(std::make_unique<TStatements>(db)) {}
  ~TConnection() {
    statements.reset();  // statements go before the connection closes
    db.close();
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  // LineNode falls out of the switch on purpose, so it and any value outside the four listed end
  // on LineNodeQuery2 and every path returns.
  QSqlQuery& For(TFamily family) {
    switch (family) {
      case TFamily::Mark: return statements->MarkQuery;
      case TFamily::Adhoc: return statements->AdhocQuery;
      case TFamily::Adhoc2: return statements->Adhoc2;
      case TFamily::LineNode: break;
    }
    return statements->LineNodeQuery2;
  }

  QSqlDatabase db;
  std::unique_ptr<TStatements> statements;
};

namespace {

// Each module gets its own Qt connection name (velmara_bathymetry_1, _2 and so on), so two
// instances never replace one another's registered connection.
QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("velmara_bathymetry_%1").arg(++counter);
}

// An empty driver text is replaced, so a stored message never ends with a bare prefix.
std::string ErrorText(const QSqlError& error) {
  QString text = error.text().trimmed();
  if (text.isEmpty()) text = QStringLiteral("unknown database error");
  return text.toStdString();
}

}  // namespace

std::vector<std::string> TMarkListRow::SubItems() const {
  return {LatText, LngText, TypeName, PlotName, Desc, DateText, TypeText, KeyText};
}

TS3DDataModule::TS3DDataModule(TDatabaseSettings settings)
    : settings_(std::move(settings)), connectionName_(NextConnectionName()) {}

// The connection object, with its QSqlDatabase copy and queries, is destroyed before the name is
// removed from Qt's registry, so no handle to it is still alive at that point.
TS3DDataModule::~TS3DDataModule() {
  connection_.reset();
  QSqlDatabase::removeDatabase(connectionName_);
}

// The name stays registered, so the next Open fetches it again with QSqlDatabase::database instead
// of adding a new one.
void TS3DDataModule::Disconnect() { connection_.reset(); }

bool TS3DDataModule::Connected() const { return connection_ && connection_->db.isOpen(); }

bool TS3DDataModule::Connect() {
  // A connection object whose database has closed is dropped and rebuilt, because Connected is
  // false both with no object and with a closed one.
  if (Connected()) return true;
  connection_.reset();
  std::string error;
  if (!Open(error)) {
    lastError_ = error;
    return false;
  }
  return true;
}

bool TS3DDataModule::Open(std::string& error) {
  // Only a local path is checked and created: a missing file gets its parent folders and then a
  // new database file, while a server string is left to the server.
  if (!NamesServer(settings_.Database)) {
    const std::filesystem::path file(settings_.Database);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
      if (!CreateDatabaseFile(settings_, error)) {
        error = "Cannot create the database " + settings_.Database + ": " + error;
        return false;
      }
    }
  }
  // After a Disconnect the name is still registered, and database(name, false) returns it without
  // opening it; the first time, a QIBASE entry is added under the name.
  QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                        ? QSqlDatabase::database(connectionName_, false)
                        : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
  // addDatabase returns an invalid object when the QIBASE driver cannot be loaded.
  if (!db.isValid()) {
    error = "The Firebird SQL driver (QIBASE) is not available";
    return false;
  }
  db.setDatabaseName(QString::fromStdString(settings_.Database));
  db.setUserName(QString::fromStdString(settings_.User));
  db.setPassword(QString::fromStdString(settings_.Password));
  // The character set reaches the Firebird driver as a connect option, UTF8 with the default
  // settings.
  db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + QString::fromStdString(settings_.Charset));
  if (!db.open()) {
    error = "Cannot open the database " + settings_.Database + ": " + ErrorText(db.lastError());
    return false;
  }
  // The connection is stored only after EnsureSchema succeeds; on failure the local unique_ptr
  // destroys it, which closes db, and Connected stays false.
  auto connection = std::make_unique<TConnection>(db);
  if (!EnsureSchema(connection->db, error)) {
    error = "Cannot prepare the tables of " + settings_.Database + ": " + error;
    return false;
  }
  connection_ = std::move(connection);
  return true;
}

// The message is always stored; it is shown only when a prefix is given and a ShowMessage handler
// is set.
void TS3DDataModule::Fail(const std::string& message, const char* shownPrefix) {
  lastError_ = message;
  if (shownPrefix && ShowMessage) ShowMessage(shownPrefix + message);
}

bool TS3DDataModule::Run(TFamily family, const std::vector<TStatement>& statements,
                         const std::string& errorPrefix, const std::function<void(QSqlQuery&)>& walk) {
  // A failed Connect has already left Open's message in lastError_, so only the prefix is put in
  // front of it.
  if (!Connect()) {
    lastError_ = errorPrefix + lastError_;
    return false;
  }
  QSqlDatabase& db = connection_->db;
  QSqlQuery& query = connection_->For(family);
  TTransactionGuard transaction(db);
  if (!transaction.Active()) {
    lastError_ = errorPrefix + ErrorText(db.lastError());
    return false;
  }
  // Rows are walked once, front to back: the driver need not keep them for going back.
  query.setForwardOnly(true);
  for (const TStatement& statement : statements) {
    // finish releases the result of the previous statement in the list before the same object is
    // prepared again, so only the last statement's rows reach walk.
    query.finish();
    if (!query.prepare(statement.sql)) {
      lastError_ = errorPrefix + ErrorText(query.lastError());
      return false;
    }
    // Values bind by position to the ? placeholders, in list order.
    for (const QVariant& value : statement.values) query.addBindValue(value);
    if (!query.exec()) {
      lastError_ = errorPrefix + ErrorText(query.lastError());
      query.finish();
      return false;
    }
  }
  // walk runs while the transaction is still open and before finish, because the rows can only be
  // read while the query is active.
  if (walk) walk(query);
  query.finish();
  // Every early return above skips this Commit, so a failure in any statement commits none of
  // them.
  if (!transaction.Commit()) {
    lastError_ = errorPrefix + ErrorText(db.lastError());
    return false;
  }
  return true;
}

// Unlike Run, the work function gets the database itself and makes its own queries. A failing work
// with no message becomes "failed", so the stored text is never only the prefix.
bool TS3DDataModule::InTransaction(const std::function<bool(QSqlDatabase&, std::string&)>& work,
                                   const std::string& errorPrefix) {
  if (!Connect()) {
    lastError_ = errorPrefix + lastError_;
    return false;
  }
  QSqlDatabase& db = connection_->db;
  TTransactionGuard transaction(db);
  std::string error;
  if (!transaction.Active()) error = ErrorText(db.lastError());
  else if (!work(db, error)) {
    if (error.empty()) error = "failed";
  } else if (!transaction.Commit()) error = ErrorText(db.lastError());
  else return true;
  lastError_ = errorPrefix + error;
  return false;
}

bool TS3DDataModule::ExecuteSQL(const QString& sql, const QVariantList& values) {
  // Run gets an empty prefix, so Fail shows kExecuteSQLError followed by the raw driver text
  // alone.
  if (Run(TFamily::Adhoc2, {{sql, values}}, {})) return true;
  Fail(lastError_, kExecuteSQLError);
  return false;
}

bool TS3DDataModule::ExecuteExistSQL(const QString& sql, const QVariantList& values) {
  bool exists = false;
  // exists is true as soon as the first next() finds a row; the remaining rows are never read.
  if (Run(TFamily::Adhoc, {{sql, values}}, {}, [&](QSqlQuery& query) { exists = query.next(); }))
    return exists;
  Fail(lastError_, kExecuteExistSQLError);
  return false;
}

}  // namespace velmara
