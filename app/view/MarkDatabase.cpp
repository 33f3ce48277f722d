/*
 * Wraps the marks data module for the main window and runs its maintenance tools. Open connects
 * and, on failure, shows one message built by UnavailableMessage. Backup, Restore and Validate
 * first check through LocalFile that the database is not named as a server one. Each then hands
 * its tool to RunTool, which closes the connection and keeps a progress window up while the tool
 * runs. After a backup the database is opened again; after a restore or a validation the main
 * window is closed through a queued call.
 */
#include "app/view/MarkDatabase.h"

#include "app/view/Hourglass.h"
#include "app/view/UserMessages.h"
#include "marks/DataMaintenance.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QWidget>

#include <filesystem>
#include <utility>

namespace velmara {
namespace {

// The progress window of a database tool: what the tool is doing, its latest line under it. The
// window's events go on while the tool prints.
class TToolWindow {
public:
  // Minimum and maximum both 0 make the dialog a busy indicator, with no percentage. No auto close
  // or reset and a zero minimum duration keep it up from the start until it is destroyed. The
  // events are processed once so that the window is painted before the tool blocks this thread.
  TToolWindow(QWidget& parent, const QString& task) : task_(task), dialog_(task, QString(), 0, 0, &parent) {
    dialog_.setObjectName("dlgDatabaseTool");
    dialog_.setWindowTitle(parent.windowTitle());
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setMinimumDuration(0);
    dialog_.setMinimumWidth(420);
    dialog_.show();
    QCoreApplication::processEvents();
  }
  void Line(const std::string& line) {
    // The tool's line is cut to 90 characters under the task name. Processing events here is what
    // keeps the window repainted while the tool runs on this same thread.
    dialog_.setLabelText(task_ + "\n" + QString::fromStdString(line).left(90));
    QCoreApplication::processEvents();
  }

private:
  const QString task_;
  QProgressDialog dialog_;
};

}  // namespace

TMarkDatabase::TMarkDatabase(TDatabaseSettings settings, const TUserMessages& messages, QWidget& window)
    : messages_(messages), window_(window), dataModule_(std::move(settings)) {
  // The data module's own messages go through the same user-message path as this object's.
  dataModule_.ShowMessage = [this](const std::string& text) { messages_.Show(text); };
}

TMarkDatabase::~TMarkDatabase() {
  // The callback is cleared before Disconnect, so no message from disconnecting reaches an object
  // that is being destroyed.
  dataModule_.ShowMessage = nullptr;
  dataModule_.Disconnect();
}

bool TMarkDatabase::Open() {
  available_ = dataModule_.Connect();
  if (!available_) messages_.Show(UnavailableMessage(dataModule_.LastError()));
  return available_;
}

std::string TMarkDatabase::UnavailableMessage(const std::string& error) {
  return "The marks database could not be opened. " + error + "\nThe chart runs on without stored marks, lines and lakes.";
}

bool TMarkDatabase::LocalFile() const {
  if (!NamesServer(Settings().Database)) return true;
  messages_.Show("The marks database " + Settings().Database + " is kept on a server: back it up, restore and validate it there.");
  return false;
}

void TMarkDatabase::RunTool(const char* task, const std::function<TToolResult(const TToolProgress&)>& tool) {
  TToolResult result;
  {
    THourglass hourglass;
    TToolWindow progress(window_, task);
    // The connection is closed before the tool runs, so the tool has the file to itself. The inner
    // scope ends the hourglass and the progress window before the result message appears.
    dataModule_.Disconnect();
    result = tool([&](const std::string& line) { progress.Line(line); });
  }
  messages_.Show(result.Message);
}

void TMarkDatabase::CloseWindow() { QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection); }

void TMarkDatabase::Backup() {
  if (!LocalFile()) return;
  const TDatabaseSettings settings = Settings();
  RunTool("Backing up the marks database...",
          [&](const TToolProgress& progress) { return BackupDatabase(settings, BackupFileFor(settings.Database), progress); });
  // RunTool left the connection closed, so it is opened again here. A failure shows the
  // unavailable message and leaves Available() false.
  Open();
}

void TMarkDatabase::Restore() {
  if (!LocalFile()) return;
  const TDatabaseSettings settings = Settings();
  const std::filesystem::path backup = BackupFileFor(settings.Database);
  // The error_code overload does not throw; an error while checking counts as a missing backup.
  if (std::error_code ec; !std::filesystem::exists(backup, ec)) {
    messages_.Show("No backup to restore: " + backup.string() + " does not exist. Back the database up first.");
    return;
  }
  if (!messages_.Confirm(kRestoreConfirmation)) return;
  RunTool("Restoring the marks database...", [&](const TToolProgress& progress) { return RestoreDatabase(settings, backup, progress); });
  // The window closes instead of reconnecting, so the next start reads the restored file.
  CloseWindow();
}

void TMarkDatabase::Validate() {
  if (!LocalFile()) return;
  if (!messages_.Confirm(kValidateConfirmation)) return;
  const TDatabaseSettings settings = Settings();
  RunTool("Validating the marks database...", [&](const TToolProgress& progress) { return ValidateDatabase(settings, progress); });
  CloseWindow();
}

}  // namespace velmara
