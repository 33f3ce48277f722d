// Backup, restore and validation through the engine's own tools, on a real embedded database that
// holds marks: a round trip brings back the marks of the backup; a backup never goes over the live
// file; failures say what happened and leave the files as they were.
#include <fstream>
#include <string>
#include <vector>

#include "marks/DatabaseTools.h"
#include "tests/marks/DataModuleFixture.h"

namespace velmara::test {
namespace {

std::vector<int32_t> MarkKeys(TS3DDataModule& dm) {
  std::vector<TMarkRecord> rows;
  EXPECT_TRUE(dm.ReadMarkRecords(rows)) << dm.LastError();
  std::vector<int32_t> keys;
  for (const TMarkRecord& row : rows) keys.push_back(row.Key);
  return keys;
}

TEST_F(DataModuleTest, BackupValidateAndRestoreRoundTripKeepsTheMarks) {
  const int32_t first = dm->InsertMark(MakeMark(mtFish, -41.2, 174.3, kNordic));
  const int32_t second = dm->InsertMark(MakeMark(mtCone, -41.3, 174.4));
  ASSERT_GT(first, 0) << dm->LastError();
  ASSERT_GT(second, 0) << dm->LastError();
  dm->Disconnect();

  const std::filesystem::path backup = BackupFileFor(db.file().string());
  EXPECT_EQ(backup, db.file().parent_path() / "Bathymetry.fbk");
  int lines = 0;
  const TToolResult saved = BackupDatabase(db.settings(), backup, [&](const std::string&) { ++lines; });
  ASSERT_TRUE(saved.Ok) << saved.Message;
  EXPECT_GT(lines, 5) << "the tool's progress reached the caller";
  EXPECT_TRUE(std::filesystem::exists(backup));
  EXPECT_FALSE(std::filesystem::exists(backup.string() + ".part"));

  const TToolResult valid = ValidateDatabase(db.settings());
  EXPECT_TRUE(valid.Ok) << valid.Message;

  // A mark added after the backup is gone once the backup is restored; the replaced file stays.
  ASSERT_GT(dm->InsertMark(MakeMark(mtSphere, -41.4, 174.5)), 0) << dm->LastError();
  EXPECT_EQ(MarkKeys(*dm).size(), 3u);
  dm->Disconnect();
  const TToolResult restored = RestoreDatabase(db.settings(), backup);
  ASSERT_TRUE(restored.Ok) << restored.Message;
  EXPECT_TRUE(std::filesystem::exists(db.file().string() + ".before-restore"));
  EXPECT_EQ(MarkKeys(*dm), (std::vector<int32_t>{first, second}));
  TS3DDataModule before(EmbeddedDatabaseSettings(db.file().string() + ".before-restore"));
  EXPECT_EQ(MarkKeys(before).size(), 3u) << "the file set aside is the one that was replaced";
}

TEST_F(DataModuleTest, ABackupNeverGoesOverTheLiveFileAndAFailedOneKeepsTheLastBackup) {
  ASSERT_GT(dm->InsertMark(MakeMark(mtFish, 50.0, 1.0)), 0) << dm->LastError();
  dm->Disconnect();
  const auto size = std::filesystem::file_size(db.file());
  const TToolResult over = BackupDatabase(db.settings(), db.file());
  EXPECT_FALSE(over.Ok);
  EXPECT_NE(over.Message.find("never written over the database"), std::string::npos) << over.Message;
  EXPECT_EQ(std::filesystem::file_size(db.file()), size);
  EXPECT_EQ(MarkKeys(*dm).size(), 1u) << "the live database is untouched";
  dm->Disconnect();

  // A backup of a database that is not there fails and the earlier backup stays as it was.
  const std::filesystem::path backup = db.folder() / "kept.fbk";
  ASSERT_TRUE(BackupDatabase(db.settings(), backup).Ok);
  const auto kept = std::filesystem::file_size(backup);
  const TToolResult missing = BackupDatabase(EmbeddedDatabaseSettings(db.folder() / "none.fdb"), backup);
  EXPECT_FALSE(missing.Ok);
  EXPECT_NE(missing.Message.find("failed; the last backup is unchanged"), std::string::npos) << missing.Message;
  EXPECT_EQ(std::filesystem::file_size(backup), kept);
}

TEST_F(DataModuleTest, RestoreAndValidationFailuresSayWhatHappened) {
  ASSERT_TRUE(dm->Connect()) << dm->LastError();
  dm->Disconnect();
  const auto size = std::filesystem::file_size(db.file());
  const TToolResult none = RestoreDatabase(db.settings(), db.folder() / "none.fbk");
  EXPECT_FALSE(none.Ok);
  EXPECT_NE(none.Message.find("does not exist"), std::string::npos) << none.Message;

  // A backup file that is no backup: the database stays as it was.
  const std::filesystem::path junk = db.folder() / "junk.fbk";
  std::ofstream(junk) << "not a backup";
  const TToolResult bad = RestoreDatabase(db.settings(), junk);
  EXPECT_FALSE(bad.Ok);
  EXPECT_NE(bad.Message.find("the database is unchanged"), std::string::npos) << bad.Message;
  EXPECT_EQ(std::filesystem::file_size(db.file()), size);
  EXPECT_FALSE(std::filesystem::exists(db.file().string() + ".restoring"));

  const TToolResult invalid = ValidateDatabase(EmbeddedDatabaseSettings(junk));
  EXPECT_FALSE(invalid.Ok);
  EXPECT_NE(invalid.Message.find("found problems"), std::string::npos) << invalid.Message;
}

}  // namespace
}  // namespace velmara::test
