#pragma once
// Where the database is and how to log in: settings, never constants of the code.

#include <filesystem>
#include <string>

namespace velmara {

namespace platform {
class TRegistry;
}

struct TDatabaseSettings {
  // A file path for the embedded engine, or "host:/path/Bathymetry.FDB" for a Firebird server.
  std::string Database;
  std::string User = "SYSDBA";
  std::string Password;  // the embedded engine ignores it
  std::string Charset = "UTF8";
};

// UserDir()/data/Bathymetry.FDB.
std::filesystem::path DefaultDatabasePath();
TDatabaseSettings DefaultDatabaseSettings();
TDatabaseSettings EmbeddedDatabaseSettings(const std::filesystem::path& file);

// The values for the database under the program's settings key: "Database" (a file path or a
// server connect string), "DatabaseUser" and "DatabasePassword".
inline constexpr const char* kDatabaseValue = "Database";
inline constexpr const char* kDatabaseUserValue = "DatabaseUser";
inline constexpr const char* kDatabasePasswordValue = "DatabasePassword";

// The settings kept in the registry; each value that is missing or empty keeps the default (the
// embedded file in the user data folder, SYSDBA, no password). The one-argument form reads the
// given registry (tests), the other the user's.
TDatabaseSettings StoredDatabaseSettings(platform::TRegistry& registry);
TDatabaseSettings StoredDatabaseSettings();

// True when the connect string names a host before the path ("host:/path", "host/3050:/path").
bool NamesServer(const std::string& database);

}  // namespace velmara
