/*
 * Builds the database settings. The default points the embedded engine at data/Bathymetry.FDB
 * under the user folder. StoredDatabaseSettings lays the registry's Database, DatabaseUser and
 * DatabasePassword values over that default, keeping the default for each value that is missing or
 * empty. NamesServer decides whether the Database text is a server connect string or a local file.
 */
#include "marks/DatabaseSettings.h"

#include "platform/ProgramDir.h"
#include "platform/Registry.h"

namespace velmara {

std::filesystem::path DefaultDatabasePath() { return UserDir() / "data" / "Bathymetry.FDB"; }

TDatabaseSettings DefaultDatabaseSettings() { return EmbeddedDatabaseSettings(DefaultDatabasePath()); }

TDatabaseSettings EmbeddedDatabaseSettings(const std::filesystem::path& file) {
  TDatabaseSettings settings;
  settings.Database = file.string();
  return settings;
}

TDatabaseSettings StoredDatabaseSettings(platform::TRegistry& registry) {
  TDatabaseSettings settings = DefaultDatabaseSettings();
  // Without the key every default stands, and the charset is never read from the registry.
  if (!registry.OpenKeyReadOnly(platform::kVelmaraKey)) return settings;
  auto keep = [&](const char* name, std::string& field) {
    if (const auto value = registry.ReadString(name); value && !value->empty()) field = *value;
  };
  keep(kDatabaseValue, settings.Database);
  keep(kDatabaseUserValue, settings.User);
  keep(kDatabasePasswordValue, settings.Password);
  registry.CloseKey();
  return settings;
}

TDatabaseSettings StoredDatabaseSettings() {
  platform::TRegistry registry;
  return StoredDatabaseSettings(registry);
}

bool NamesServer(const std::string& database) {
  // Linux paths have no drive letters: a colon names a host ("host:" or "host/port:") unless the
  // text is plainly a path of this machine.
  if (database.empty() || database.front() == '/' || database.front() == '.') return false;
  // A colon after the first character means a host, as in db:/x.FDB; text with no colon, or with a
  // leading colon, is taken as local.
  const auto colon = database.find(':');
  return colon != std::string::npos && colon > 0;
}

}  // namespace velmara
