/*
 * Backs up, restores and validates the Firebird database by running the engine's gbak and gfix
 * tools through QProcess, passing each printed line to a progress callback. Backup and restore
 * first write a side file (.part or .restoring) and rename it into place only after the tool
 * exited with 0 and the file exists. This means a failing tool leaves the earlier backup or
 * database file as it was. Restore also validates the restored file with gfix before the swap and
 * keeps the old database as .before-restore.
 */
#include "marks/DatabaseTools.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <system_error>
#include <vector>

namespace velmara {
namespace {

// exitCode stays -1 when the tool never started or did not exit normally.
struct TToolRun {
  bool started = false;
  int exitCode = -1;
  std::vector<std::string> lines;  // everything it printed, in order
};

// Runs a tool of the engine, handing each printed line to `progress` as it comes.
TToolRun RunTool(const QString& program, const QStringList& arguments, const TToolProgress& progress) {
  TToolRun run;
  // findExecutable searches the PATH; an empty result leaves started false, which the callers
  // report as a tool that is not installed.
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) return run;
  QProcess process;
  // Merging the channels puts the tool's error output into the same lines, so ToolWords can find
  // its messages there.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(path, arguments);
  // The tool gets ten seconds to start.
  if (!process.waitForStarted(10000)) return run;
  run.started = true;
  // Only complete lines are taken here; a last line with no newline is left for the readAll below.
  auto take = [&] {
    while (process.canReadLine()) {
      const std::string line = QString::fromLocal8Bit(process.readLine()).trimmed().toStdString();
      if (line.empty()) continue;
      run.lines.push_back(line);
      if (progress) progress(line);
    }
  };
  // Polls in 100 ms steps until the process ends, so progress receives lines while the tool is
  // still running.
  while (process.state() != QProcess::NotRunning) {
    process.waitForReadyRead(100);
    take();
  }
  take();
  if (const QByteArray rest = process.readAll().trimmed(); !rest.isEmpty()) run.lines.push_back(QString::fromLocal8Bit(rest).toStdString());
  // A crash or kill counts as -1 and never as success.
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return run;
}

QStringList Login(const TDatabaseSettings& settings) {
  QStringList arguments{"-user", QString::fromStdString(settings.User)};
  // Without a password no -password option is passed at all.
  if (!settings.Password.empty()) arguments << "-password" << QString::fromStdString(settings.Password);
  return arguments;
}

std::string Missing(const char* tool) {
  return std::string("The database tool ") + tool + " could not be run: it is not installed (Debian package firebird3.0-utils).";
}

// The tool's own words about what went wrong: its error lines, else its last line.
std::string ToolWords(const TToolRun& run) {
  std::string words;
  // Lines that contain ERROR or rror are joined with spaces; if there are none, the last line
  // stands in, and with no output at all the exit code does.
  for (const std::string& line : run.lines)
    if (line.find("ERROR") != std::string::npos || line.find("rror") != std::string::npos) words += (words.empty() ? "" : " ") + line;
  if (words.empty() && !run.lines.empty()) words = run.lines.back();
  return words.empty() ? "exit code " + std::to_string(run.exitCode) : words;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // equivalent needs both paths to exist; otherwise the normalised paths are compared, so a new
  // backup path is still caught when it names the database's path another way.
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
  return std::filesystem::weakly_canonical(a, ec) == std::filesystem::weakly_canonical(b, ec);
}

void Remove(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

std::filesystem::path BackupFileFor(const std::string& database) {
  std::filesystem::path file(database);
  // Bathymetry.FDB becomes Bathymetry.fbk in the same folder.
  return file.replace_extension(".fbk");
}

TToolResult BackupDatabase(const TDatabaseSettings& settings, const std::filesystem::path& backup, const TToolProgress& progress) {
  const std::filesystem::path database(settings.Database);
  // The same-file check is made only for a local database, because a server string is not a path
  // on this machine.
  if (backup.empty() || (!NamesServer(settings.Database) && SameFile(backup, database)))
    return {false, "A backup is never written over the database itself (" + settings.Database + "): choose another file."};
  std::filesystem::path part = backup;
  part += ".part";
  // A leftover .part file from an earlier run is removed first, so the checks below see only this
  // run's output.
  Remove(part);
  const TToolRun run =
      RunTool("gbak", QStringList{"-b", "-v"} + Login(settings) + QStringList{QString::fromStdString(settings.Database), QString::fromStdString(part.string())},
              progress);
  if (!run.started) return {false, Missing("gbak")};
  std::error_code ec;
  // A zero exit code alone is not enough: the .part file must also exist and be non-empty.
  if (run.exitCode != 0 || !std::filesystem::exists(part, ec) || std::filesystem::file_size(part, ec) == 0) {
    Remove(part);
    return {false, "Backup of " + settings.Database + " failed; the last backup is unchanged. " + ToolWords(run)};
  }
  // Only at this point does the new backup replace the previous one.
  std::filesystem::rename(part, backup, ec);
  if (ec) {
    Remove(part);
    return {false, "Backup of " + settings.Database + " could not be saved as " + backup.string() + ": " + ec.message()};
  }
  return {true, "Database backed up to " + backup.string() + "."};
}

TToolResult RestoreDatabase(const TDatabaseSettings& settings, const std::filesystem::path& backup, const TToolProgress& progress) {
  std::error_code ec;
  // A server database is not a local file that can be swapped, so it is refused here.
  if (NamesServer(settings.Database)) return {false, "The database " + settings.Database + " is on a server: restore it there."};
  if (!std::filesystem::exists(backup, ec)) return {false, "No backup to restore: " + backup.string() + " does not exist."};
  const std::filesystem::path database(settings.Database);
  std::filesystem::path restoring = database;
  restoring += ".restoring";
  Remove(restoring);
  // gbak -c creates a new database from the backup in the .restoring file, never over the live
  // one.
  const TToolRun run = RunTool(
      "gbak", QStringList{"-c", "-v"} + Login(settings) + QStringList{QString::fromStdString(backup.string()), QString::fromStdString(restoring.string())},
      progress);
  if (!run.started) return {false, Missing("gbak")};
  if (run.exitCode != 0 || !std::filesystem::exists(restoring, ec)) {
    Remove(restoring);
    return {false, "Restore from " + backup.string() + " failed; the database is unchanged. " + ToolWords(run)};
  }
  // The restored file must itself be sound before it replaces anything.
  TDatabaseSettings restored = settings;
  restored.Database = restoring.string();
  if (const TToolResult check = ValidateDatabase(restored, progress); !check.Ok) {
    Remove(restoring);
    return {false, "Restore from " + backup.string() + " failed; the database is unchanged. " + check.Message};
  }
  std::filesystem::path before = database;
  before += ".before-restore";
  // The current file is renamed, not deleted; if there is no database file, this step is skipped.
  if (std::filesystem::exists(database, ec)) {
    std::filesystem::rename(database, before, ec);
    if (ec) {
      Remove(restoring);
      return {false, "Restore failed: the database " + settings.Database + " could not be set aside: " + ec.message()};
    }
  }
  std::filesystem::rename(restoring, database, ec);
  if (ec) {
    std::error_code back;
    // Tries to move the set-aside file back into place before the first error is reported.
    std::filesystem::rename(before, database, back);
    return {false, "Restore failed: the restored database could not take the place of " + settings.Database + ": " + ec.message()};
  }
  return {true, "Database restored from " + backup.string() + "; the previous file is kept as " + before.string() + "."};
}

TToolResult ValidateDatabase(const TDatabaseSettings& settings, const TToolProgress& progress) {
  const TToolRun run =
      RunTool("gfix", QStringList{"-v", "-full"} + Login(settings) + QStringList{QString::fromStdString(settings.Database)}, progress);
  if (!run.started) return {false, Missing("gfix")};
  // gfix says nothing when it found nothing wrong.
  if (run.exitCode == 0 && run.lines.empty()) return {true, "Database " + settings.Database + " validated: no errors found."};
  // Any output at all, or a non-zero exit code, counts as problems found.
  return {false, "Validation of " + settings.Database + " found problems: " + ToolWords(run)};
}

}  // namespace velmara
