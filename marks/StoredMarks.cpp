/*
 * Refills the mark and node tables from the database. Both are emptied first, so a failed read
 * leaves them empty. Each record is appended, and lines and tracks also get their stored nodes
 * under their key.
 */
#include "marks/StoredMarks.h"

namespace velmara {

bool LoadStoredMarks(TS3DDataModule& dataModule, TMarkTable& table, TLineNodeTable& nodes) {
  table.Reset();
  nodes.Reset();
  std::vector<TMarkRecord> records;
  if (!dataModule.ReadMarkRecords(records)) return false;
  auto stored = dataModule.ReadAllLineNodes();
  for (const TMarkRecord& rec : records) {
    table.Append(rec);
    if (!IsLineOrTrack(rec.MarkType)) continue;
    for (const TStoredLineNode& node : stored[rec.Key])
      nodes.Append(rec.Key, node.Lat, node.Lng);
  }
  return true;
}

}  // namespace velmara
