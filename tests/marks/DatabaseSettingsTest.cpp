// Where the database is: embedded file paths against server connect strings, and the registry's
// values.
#include <gtest/gtest.h>

#include "marks/DatabaseSettings.h"
#include "platform/ProgramDir.h"
#include "platform/Registry.h"
#include "tests/marks/TempDatabase.h"

#include <utility>
#include <vector>

namespace velmara {
namespace {

TEST(DatabaseSettings, ConnectStringsWithAHostUseAServer) {
  // A colon names a server only after a host: a path starting with '/', a relative path or a bare
  // file name is a file even with a colon inside, while a host, optionally with a port after a
  // '/', then ':' and a path or alias, names a server.
  const std::pair<const char*, bool> cases[] = {
      {"/home/skipper/velmara/data/Bathymetry.FDB", false},
      {"data/Bathymetry.FDB", false},
      {"/odd:name/Bathymetry.FDB", false},
      {"Bathymetry.FDB", false},
      {"wheelhouse:/srv/velmara/Bathymetry.FDB", true},
      {"192.168.1.20/3050:/srv/Bathymetry.FDB", true},
      {"localhost:Bathymetry", true},
  };
  for (const auto& [database, server] : cases) EXPECT_EQ(NamesServer(database), server) << database;
}

TEST(DatabaseSettings, DefaultsToTheUserDataFolderAsSysdba) {
  const TDatabaseSettings settings = DefaultDatabaseSettings();
  EXPECT_EQ(settings.Database, (UserDir() / "data" / "Bathymetry.FDB").string());
  EXPECT_EQ(settings.User, "SYSDBA");
  EXPECT_EQ(settings.Charset, "UTF8");
}

// The registry's values name the database and the login; a value missing or left empty keeps the
// default, and so does a registry without the program's key.
TEST(DatabaseSettings, TheRegistryNamesTheDatabaseAndTheLogin) {
  const TDatabaseSettings defaults = DefaultDatabaseSettings();
  // The expected settings hold Database, User, Password and Charset in that order; only the first
  // three are compared.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;  // empty: no key at all
    TDatabaseSettings expected;
  } cases[] = {
      {"no key", {}, defaults},
      {"a file", {{kDatabaseValue, "/srv/charts/Marks.FDB"}}, {"/srv/charts/Marks.FDB", "SYSDBA", "", "UTF8"}},
      {"a server and a login",
       {{kDatabaseValue, "wheelhouse:/srv/Bathymetry.FDB"}, {kDatabaseUserValue, "SKIPPER"}, {kDatabasePasswordValue, "s3cret"}},
       {"wheelhouse:/srv/Bathymetry.FDB", "SKIPPER", "s3cret", "UTF8"}},
      {"empty values", {{kDatabaseValue, ""}, {kDatabaseUserValue, ""}, {"BoatModelPath", "/b.obj"}}, defaults},
  };
  // Each case writes its own ini file in a fresh temporary folder, and the writer exists only
  // inside its block, so it is gone before the reader opens the file. An empty value keeps the
  // default, and a value the settings do not use is ignored.
  for (const auto& with : cases) {
    SCOPED_TRACE(with.name);
    test::TempDatabase folder;
    const std::string ini = (folder.folder() / "Velmara.ini").string();
    if (!with.values.empty()) {
      platform::TRegistry writer(ini);
      ASSERT_TRUE(writer.OpenKey(platform::kVelmaraKey, true));
      for (const auto& [name, value] : with.values) ASSERT_TRUE(writer.WriteString(name, value));
    }
    platform::TRegistry registry(ini);
    const TDatabaseSettings settings = StoredDatabaseSettings(registry);
    EXPECT_EQ(settings.Database, with.expected.Database);
    EXPECT_EQ(settings.User, with.expected.User);
    EXPECT_EQ(settings.Password, with.expected.Password);
  }
}

}  // namespace
}  // namespace velmara
