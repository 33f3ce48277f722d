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

struct TStoredSounding;
struct TGeoRectangle;

// Inserts the soundings with their keys (keys[i] for soundings[i]) and commits; rolls back and
// gives the engine's message on failure.
bool InsertSoundings(QSqlDatabase& db, const std::vector<TStoredSounding>& soundings, const std::vector<int64_t>& keys,
                     std::string& error);

// Appends to `found` the soundings inside `area` whose keys lie in one of the ranges.
bool ReadSoundings(QSqlDatabase& db, const std::vector<std::pair<int64_t, int64_t>>& keyRanges, const TGeoRectangle& area,
                   std::vector<TStoredSounding>& found, std::string& error);

}  // namespace velmara
