#pragma once
// Backing up, restoring and validating the database with the engine's own tools (Firebird's gbak
// and gfix), run as separate processes on the file the data module uses. Each call waits for its
// tool and returns what happened in words for the skipper; `progress` sees every line the tool
// prints while it works (the caller may handle window events there).
//
// A backup goes to a file beside the database ("Bathymetry.fbk" for "Bathymetry.FDB"), written
// under a temporary name and renamed only once complete, so a failed run leaves the last good
// backup; it is never written over the database itself. A restore builds the database from the
// backup under a temporary name, checks it, then keeps the replaced file as "<name>.before-restore"
// and puts the restored one in its place. The data module must be disconnected while a tool runs
// (the embedded engine keeps the file to one process). Main thread.

#include "marks/DatabaseSettings.h"

#include <filesystem>
#include <functional>
#include <string>

namespace velmara {

struct TToolResult {
  bool Ok = false;
  std::string Message;  // what the skipper reads, success or failure
};

using TToolProgress = std::function<void(const std::string& line)>;

// The backup file of a database: the same folder and name with the extension ".fbk".
std::filesystem::path BackupFileFor(const std::string& database);

TToolResult BackupDatabase(const TDatabaseSettings& settings, const std::filesystem::path& backup, const TToolProgress& progress = {});
TToolResult RestoreDatabase(const TDatabaseSettings& settings, const std::filesystem::path& backup, const TToolProgress& progress = {});
TToolResult ValidateDatabase(const TDatabaseSettings& settings, const TToolProgress& progress = {});

}  // namespace velmara
