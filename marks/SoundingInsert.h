#pragma once
// Writing many soundings fast: the engine's own statement interface on the connection the SQL
// driver opened, one prepared insert executed row after row in a transaction of its own, without
// the driver's value conversions.
#include <QSqlDatabase>

#include <string>
#include <vector>

namespace velmara {

struct TStoredSounding;

// Inserts the soundings with their keys (keys[i] for soundings[i]) and commits; rolls back and
// gives the engine's message on failure.
bool InsertSoundings(QSqlDatabase& db, const std::vector<TStoredSounding>& soundings, const std::vector<int64_t>& keys,
                     std::string& error);

}  // namespace velmara
