// The marks database's upkeep from the running program, on a database of the test's own that holds
// marks: "Backup Database" writes the backup beside it while the chart runs on; "Validate
// Database", answered OK, finds no errors and closes the program; a mark stored after the backup is
// gone once "Restore Database" brought the backup back, and the marks of the backup are there.

#include "marks/DataModule.h"
#include "marks/DatabaseSettings.h"
#include "platform/MessagePort.h"
#include "tests/e2e/ProgramDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>

#include <vector>

namespace {

using velmara::test::WaitFor;

// Builds embedded-database settings for the given file; StoreMark and StoredKeys each open a data
// module of their own on it, apart from the running program.
velmara::TDatabaseSettings Settings(const QString& database) { return velmara::EmbeddedDatabaseSettings(database.toStdString()); }

// Writes one mark with the given type and position straight into the database file; a key of 0 or
// less fails the test with the module's last error, but is still returned.
int32_t StoreMark(const QString& database, int32_t type, double lat, double lng) {
  velmara::TS3DDataModule marks(Settings(database));
  velmara::TMarkRecord mark;
  mark.MarkType = type;
  mark.Lat = lat;
  mark.Lng = lng;
  mark.Desc = "kept";
  const int32_t key = marks.InsertMark(mark);
  EXPECT_GT(key, 0) << marks.LastError();
  return key;
}

// Collects the key of every stored mark in the order ReadMarkRecords yields them; the final
// comparison with kept goes element by element, so that order counts.
std::vector<int32_t> StoredKeys(const QString& database) {
  velmara::TS3DDataModule marks(Settings(database));
  std::vector<velmara::TMarkRecord> rows;
  EXPECT_TRUE(marks.ReadMarkRecords(rows)) << marks.LastError();
  std::vector<int32_t> keys;
  for (const velmara::TMarkRecord& row : rows) keys.push_back(row.Key);
  return keys;
}

QString ErrorLog() { return velmara::test::ErrorLogText(); }

// Runs the program with --chart. Started waits up to 10 s for the process, then up to 90 s for the
// main window. The destructor kills a program that is still running, so a failed ASSERT in one
// block leaves nothing running into the next.
class Program {
public:
  explicit Program(const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(QDir::current().absoluteFilePath("velmara"), {"--chart"});
  }
  ~Program() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  bool Started() {
    return process_.waitForStarted(10000) && WaitFor([] { return velmara::platform::FindWindow("TView3Dfrm"); }, 90000);
  }
  bool Ended(int milliseconds) {
    return WaitFor([&] { return process_.state() == QProcess::NotRunning; }, milliseconds);
  }
  int ExitCode() const { return process_.exitCode(); }

private:
  QProcess process_;
};

// Presses a menu item whose question comes up, and answers it "OK" once it is there; the screen
// with the question goes to e2e-screenshots/<item>.png.
void PressAndConfirm(const char* item) {
  ASSERT_TRUE(velmara::test::PressControl(item)) << item;
  velmara::test::Pause(1500);
  QDir().mkpath("e2e-screenshots");
  velmara::test::Screen().save(QString("e2e-screenshots/%1.png").arg(item));
  ASSERT_TRUE(velmara::test::PressInDialog("OK")) << "the question of " << item;
}

TEST(DatabaseMaintenance, BackupValidateAndRestoreKeepTheMarksOfTheBackup) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under Xvfb";
  QDir("e2e-database-upkeep").removeRecursively();
  QProcessEnvironment environment = velmara::test::ProgramEnvironment();
  const QString database = velmara::test::UseOwnDatabase(environment, QDir::current().absoluteFilePath("e2e-database-upkeep"));
  const std::vector<int32_t> kept = {StoreMark(database, 1, -41.20, 174.30), StoreMark(database, 6, -41.22, 174.33)};
  const QString backup = QDir("e2e-database-upkeep").absoluteFilePath("Bathymetry.fbk");

  {
    SCOPED_TRACE("backup, then validate");
    Program program(environment);
    ASSERT_TRUE(program.Started()) << "no main window";
    // Only log text written after this offset is searched, so messages left in the log by earlier
    // runs cannot satisfy the waits below.
    const qsizetype logBefore = ErrorLog().size();
    ASSERT_TRUE(velmara::test::PressControl("mnuBackup"));
    ASSERT_TRUE(WaitFor([&] { return ErrorLog().mid(logBefore).contains("Database backed up to"); }, 60000)) << ErrorLog().mid(logBefore).toStdString();
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(velmara::test::ReportedState().isEmpty()) << "the chart no longer runs after the backup";

    // Validation, once confirmed, ends the program (checked below), so the backup has to be taken
    // before it in this block.
    PressAndConfirm("ValidateDatabase1");
    EXPECT_TRUE(WaitFor([&] { return ErrorLog().mid(logBefore).contains("validated: no errors found"); }, 60000))
        << ErrorLog().mid(logBefore).toStdString();
    ASSERT_TRUE(program.Ended(30000)) << "the program stayed after the validation";
    EXPECT_EQ(program.ExitCode(), 0);
  }

  // Stored with no program running and after the backup was written, so this mark is not in the
  // backup; the count of 2 + 1 = 3 shows the insert landed.
  const int32_t later = StoreMark(database, 3, -41.24, 174.36);
  EXPECT_EQ(StoredKeys(database).size(), 3u);

  {
    SCOPED_TRACE("restore");
    Program program(environment);
    ASSERT_TRUE(program.Started()) << "no main window";
    const qsizetype logBefore = ErrorLog().size();
    // Like the validation, a confirmed restore ends the program, so a fresh one is started for
    // this block alone.
    PressAndConfirm("mnuRestore");
    EXPECT_TRUE(WaitFor([&] { return ErrorLog().mid(logBefore).contains("Database restored from"); }, 60000))
        << ErrorLog().mid(logBefore).toStdString();
    ASSERT_TRUE(program.Ended(30000)) << "the program stayed after the restore";
    EXPECT_EQ(program.ExitCode(), 0);
  }
  // After the restore only the two marks stored before the backup remain, in the same order. The
  // replaced file stays beside the database with the suffix ".before-restore".
  EXPECT_EQ(StoredKeys(database), kept) << "the mark " << later << " stored after the backup is still there";
  EXPECT_TRUE(QFile::exists(database + ".before-restore"));
}

}  // namespace
