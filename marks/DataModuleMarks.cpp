// The data module's statements on markline, linenodes and mlgroup.
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "base/Geodesy.h"
#include "marks/DataModule.h"
#include "marks/MarkDates.h"
#include "marks/StoredText.h"

namespace velmara {
namespace {

// The columns in the statement's order, with the position encodings of the database.
QVariantList MarkValues(const TMarkRecord& rec) {
  // Latitude and longitude become integer micro-degree columns and the day count becomes a
  // date-time. The order must match the nine placeholders of kInsertMarkSql and the first nine of
  // the update.
  const MicroDegreePair position = ToMicroDegreePair(rec.Lat, rec.Lng);
  return {rec.MarkType, DateTimeFromDays(rec.Date), rec.Group,        position.lat, position.lon,
          rec.Height,   rec.Colour,                 rec.Locked,       StoredText(rec.Desc)};
}

// returning MLKEY makes the insert yield one row holding the assigned key, which both InsertMark
// and InsertTrack read with next().
const QString kInsertMarkSql =
    "insert into markline (MLTYPE, MLDATE, GRPID, LAT, LNG, HEIGHT, COLOUR, LOCKED, MLDESC) values (?, ?, ?, ?, ?, ?, ?, ?, ?) returning MLKEY";

// Reverses MarkValues: the integer micro-degree columns go back to degrees (false for latitude,
// true for longitude) and the date-time goes back to days.
TMarkRecord MarkFromRow(const QSqlQuery& row) {
  TMarkRecord rec;
  rec.Key = row.value("MLKEY").toInt();
  rec.MarkType = row.value("MLTYPE").toInt();
  rec.Date = DaysFromDateTime(row.value("MLDATE"));
  rec.Group = row.value("GRPID").toInt();
  rec.Lat = FromMicroDegrees(row.value("LAT").toInt(), false);
  rec.Lng = FromMicroDegrees(row.value("LNG").toInt(), true);
  rec.Height = row.value("HEIGHT").toInt();
  rec.Colour = row.value("COLOUR").toInt();
  rec.Locked = row.value("LOCKED").toInt();
  rec.Desc = row.value("MLDESC").toString().toStdString();
  return rec;
}

}  // namespace

int32_t TS3DDataModule::InsertMark(const TMarkRecord& rec) {
  // The database hands back the key it assigned, so two marks made in the same instant at the
  // same latitude are still told apart.
  int32_t key = -1;
  // If the insert runs but returns no row, ok is true and key stays -1; on failure the message is
  // stored and also shown behind kInsertMarkError.
  const bool ok = Run(TFamily::Mark,
                      {{kInsertMarkSql, MarkValues(rec)}},
                      {}, [&](QSqlQuery& query) {
                        if (query.next()) key = query.value(0).toInt();
                      });
  if (!ok) {
    Fail(lastError_, kInsertMarkError);
    return -1;
  }
  return key;
}

int32_t TS3DDataModule::UpdateMark(const TMarkRecord& rec) {
  QVariantList values = MarkValues(rec);
  // The key goes last so that it binds the where clause after the nine column values.
  values.append(rec.Key);
  int32_t updated = 0;
  // numRowsAffected is read inside walk, before Run finishes the query.
  const bool ok = Run(TFamily::Mark,
                      {{"update markline set MLTYPE = ?, MLDATE = ?, GRPID = ?, LAT = ?, LNG = ?, "
                        "HEIGHT = ?, COLOUR = ?, LOCKED = ?, MLDESC = ? where MLKEY = ?",
                        values}},
                      {}, [&](QSqlQuery& query) { updated = query.numRowsAffected(); });
  if (!ok) return -1;
  // An update that matches no key still runs without error; zero affected rows is turned into a
  // failure, so the caller gets -1.
  if (updated == 0) {
    lastError_ = "No stored mark or line has the key " + std::to_string(rec.Key);
    return -1;
  }
  return rec.Key;
}

bool TS3DDataModule::DeleteMark(int32_t key, int32_t markType) {
  // One transaction: a line never loses its row while keeping its nodes, or the other way round.
  std::vector<TStatement> statements;
  // Nodes are deleted before their row; for a plain mark only the markline statement runs.
  if (IsLineOrTrack(markType)) statements.push_back({"delete from linenodes where LNFKEY = ?", {key}});
  statements.push_back({"delete from markline where MLKEY = ?", {key}});
  return Run(TFamily::Mark, statements, kDeleteMarkError);
}

std::vector<TMarkListRow> TS3DDataModule::FillMarkList(bool marks) {
  // Every row needs its plot name, so the plots are loaded on first use; if that load fails, no
  // list is built.
  if (!plotsLoaded_ && !LoadGroups()) return {};
  std::vector<TMarkListRow> rows;
  // Types below 100 are marks and 100 upward are lines and tracks; the check inside the loop then
  // drops types 0 and below, which only the marks query can return.
  const QString sql = marks ? "select * from markline where MLTYPE < 100 order by GRPID, LAT"
                            : "select * from markline where MLTYPE > 99 order by GRPID, LAT";
  const bool ok = Run(TFamily::Adhoc, {{sql, {}}}, {}, [&](QSqlQuery& query) {
    while (query.next()) {
      const TMarkRecord rec = MarkFromRow(query);
      if (rec.MarkType <= 0) continue;
      TMarkListRow row;
      row.LatText = PositionText(rec.Lat, true, PositionStyle::Prefixed);
      row.LngText = PositionText(rec.Lng, false, PositionStyle::Prefixed);
      row.TypeName = MarkTypeName(rec.MarkType);
      row.PlotName = PlotName(rec.Group);
      row.Desc = rec.Desc;
      // The date text is built from the raw column value, not from rec.Date, which MarkFromRow has
      // already turned into days.
      row.DateText = DateText(query.value("MLDATE"));
      row.TypeText = std::to_string(rec.MarkType);
      row.KeyText = std::to_string(rec.Key);
      row.Lat = rec.Lat;
      row.Lng = rec.Lng;
      rows.push_back(std::move(row));
    }
  });
  return ok ? rows : std::vector<TMarkListRow>{};
}

bool TS3DDataModule::ReadMarkRecords(std::vector<TMarkRecord>& records) {
  records.clear();
  // records is cleared before the read and again on failure, so the caller never keeps rows from a
  // partial read.
  const bool ok = Run(TFamily::Adhoc, {{"select * from markline where MLTYPE > 0 order by MLKEY", {}}},
                      {}, [&](QSqlQuery& query) {
                        while (query.next()) records.push_back(MarkFromRow(query));
                      });
  if (!ok) records.clear();
  return ok;
}

bool TS3DDataModule::InsertLineNode(int32_t lineKey, double lat, double lng, double depth) {
  // Node positions are stored as micro-degrees, like marks, while the depth stays a double.
  const MicroDegreePair position = ToMicroDegreePair(lat, lng);
  return Run(TFamily::LineNode,
             {{"insert into linenodes (LNFKEY, LNLAT, LNLNG, DEPTH) values (?, ?, ?, ?)",
               {lineKey, position.lat, position.lon, depth}}},
             {});
}

std::vector<TStoredLineNode> TS3DDataModule::ReadLineNodes(int32_t lineKey) {
  std::vector<TStoredLineNode> nodes;
  // A failed read returns the same empty list as a line without nodes.
  const bool ok = Run(TFamily::LineNode,
                      {{"select * from linenodes where LNFKEY = :fkey order by LNKEY", {lineKey}}}, {},
                      [&](QSqlQuery& query) {
                        while (query.next())
                          nodes.push_back({FromMicroDegrees(query.value("LNLAT").toInt(), false),
                                           FromMicroDegrees(query.value("LNLNG").toInt(), true),
                                           query.value("DEPTH").toDouble()});
                      });
  return ok ? nodes : std::vector<TStoredLineNode>{};
}

std::unordered_map<int32_t, std::vector<TStoredLineNode>> TS3DDataModule::ReadAllLineNodes() {
  std::unordered_map<int32_t, std::vector<TStoredLineNode>> nodes;
  const bool ok = Run(TFamily::LineNode, {{"select LNFKEY, LNLAT, LNLNG, DEPTH from linenodes order by LNFKEY, LNKEY", {}}}, {},
                      [&](QSqlQuery& query) {
                        // operator[] creates each line's vector at its first node. The rows arrive
                        // sorted by line and then LNKEY, so each vector fills in stored order; the
                        // columns are read by position in the select list.
                        while (query.next())
                          nodes[query.value(0).toInt()].push_back(
                              {FromMicroDegrees(query.value(1).toInt(), false), FromMicroDegrees(query.value(2).toInt(), true),
                               query.value(3).toDouble()});
                      });
  return ok ? nodes : decltype(nodes){};
}

bool TS3DDataModule::MoveLineNodes(int32_t lineKey, int32_t dLat, int32_t dLng) {
  // One statement moves every node of the line: with dLat 500 and dLng -200, a node at 1000, 2000
  // micro-degrees becomes 500, 2200.
  return ExecuteSQL("update linenodes set LNLAT = LNLAT - ?, LNLNG = LNLNG - ? where LNFKEY = ?",
                    {dLat, dLng, lineKey});
}

bool TS3DDataModule::LoadGroups() {
  std::vector<std::pair<int32_t, std::string>> plots;
  const bool ok = Run(TFamily::Adhoc, {{"select * from mlgroup order by GRPKEY", {}}}, {},
                      [&](QSqlQuery& query) {
                        while (query.next())
                          plots.emplace_back(query.value("GRPKEY").toInt(),
                                             query.value("GRPDESC").toString().toStdString());
                      });
  // The cached lists are cleared even on failure, and plotsLoaded_ follows ok, so after a failed
  // load FillMarkList tries again on its next call.
  plots_.clear();
  plotItems_.clear();
  plotsLoaded_ = ok;
  if (!ok) return false;
  plots_ = std::move(plots);
  // Each item is the key, "=" and the description, for example 3=North bay.
  for (const auto& [key, description] : plots_) plotItems_.push_back(std::to_string(key) + "=" + description);
  return true;
}

int32_t TS3DDataModule::InsertGroup(const std::string& description) {
  int32_t key = -1;
  const bool ok = Run(TFamily::Mark,
                      {{"insert into mlgroup (GRPDESC) values (?) returning GRPKEY",
                        {StoredText(description)}}},
                      {}, [&](QSqlQuery& query) {
                        if (query.next()) key = query.value(0).toInt();
                      });
  // The cached plot lists are not updated here, so a new plot appears in PlotList only after
  // LoadGroups runs again.
  return ok ? key : -1;
}

std::string TS3DDataModule::PlotName(int32_t groupKey) const {
  // This is a linear search over the cached plots; a key that is not found, such as 7, is shown as
  // "7".
  for (const auto& [key, description] : plots_)
    if (key == groupKey) return description;
  return std::to_string(groupKey);
}

int32_t TS3DDataModule::InsertTrack(const TMarkRecord& rec, const std::vector<TStoredLineNode>& nodes) {
  int32_t key = -1;
  const bool ok = InTransaction(
      [&](QSqlDatabase& db, std::string& error) {
        // A query of its own on db, because InTransaction hands over only the connection and not a
        // family's statement object.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(kInsertMarkSql)) {
          error = query.lastError().text().toStdString();
          return false;
        }
        for (const QVariant& value : MarkValues(rec)) query.addBindValue(value);
        // The key is read from the row that returning MLKEY yields; if there is no row, the error
        // text may be empty, which InTransaction turns into "failed".
        if (!query.exec() || !query.next()) {
          error = query.lastError().text().toStdString();
          return false;
        }
        key = query.value(0).toInt();
        query.finish();
        // The node insert is prepared once, and each node rebinds the four values and runs it
        // again.
        if (!query.prepare("insert into linenodes (LNFKEY, LNLAT, LNLNG, DEPTH) values (?, ?, ?, ?)")) {
          error = query.lastError().text().toStdString();
          return false;
        }
        // Any failing node returns false, so nothing is committed, not even the mark row; an empty
        // node list commits the row alone.
        for (const TStoredLineNode& node : nodes) {
          const MicroDegreePair position = ToMicroDegreePair(node.Lat, node.Lng);
          query.bindValue(0, key);
          query.bindValue(1, position.lat);
          query.bindValue(2, position.lon);
          query.bindValue(3, node.Depth);
          if (!query.exec()) {
            error = query.lastError().text().toStdString();
            return false;
          }
        }
        return true;
      },
      "Error saving track. ");
  return ok ? key : -1;
}

}  // namespace velmara
