#pragma once
// Many soundings in and out fast: the engine's own statement interface on the connection the SQL
// driver opened, one prepared statement executed again and again in a transaction of its own,
// without the driver's value conversions.
#include <QSqlDatabase>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmara {

struct TNumberedSounding;
struct TGeoRectangle;

// Inserts the soundings with their keys (keys[i] for soundings[i]) and commits; rolls back and
// gives the engine's message on failure.
struct TStoredSounding;
bool InsertSoundings(QSqlDatabase& db, const std::vector<TStoredSounding>& soundings, const std::vector<int64_t>& keys,
                     std::string& error);

// Appends to `found` the soundings inside `area` whose keys lie in one of the ranges and that
// were not rejected, each with its number.
bool ReadSoundings(QSqlDatabase& db, const std::vector<std::pair<int64_t, int64_t>>& keyRanges, const TGeoRectangle& area,
                   std::vector<TNumberedSounding>& found, std::string& error);

// Marks the soundings of these numbers rejected and commits; rolls back on failure.
bool MarkSoundingsRejected(QSqlDatabase& db, const std::vector<int64_t>& ids, std::string& error);

}  // namespace velmara
