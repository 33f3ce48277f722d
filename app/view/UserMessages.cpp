/*
 * Puts texts and questions before the user in message boxes parented to the main window. While
 * VELMARA_NO_MESSAGE_BOXES is set, Show and ShowWithoutWaiting instead append the text to the
 * error log beside the program, tagged "message", and show no box.
 */
#include "app/view/UserMessages.h"

#include "app/shell/ErrorLog.h"
#include "app/shell/ProgramValues.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include <cstdlib>

namespace velmara {

void TUserMessages::Show(const QString& text) const {
  if (std::getenv("VELMARA_NO_MESSAGE_BOXES")) {
    TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(text.toStdString(), "message");
    return;
  }
  QMessageBox::information(&window_, window_.windowTitle(), text);
}

void TUserMessages::ShowWithoutWaiting(const std::string& text) const {
  if (std::getenv("VELMARA_NO_MESSAGE_BOXES")) {
    TErrorLog(TErrorLog::FileFor(Program().ProgramDir)).Append(text, "message");
    return;
  }
  auto* box = new QMessageBox(QMessageBox::Warning, window_.windowTitle(), QString::fromStdString(text), QMessageBox::Ok, &window_);
  // Nothing keeps the pointer, so the box deletes itself when closed; being non-modal, show
  // returns at once and the caller runs on.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

bool TUserMessages::Confirm(const QString& question) const {
  QMessageBox box(QMessageBox::Information, window_.windowTitle(), question, QMessageBox::Ok | QMessageBox::Cancel, &window_);
  // exec blocks in its own event loop until the box closes; Cancel or closing the box gives false.
  return box.exec() == QMessageBox::Ok;
}

void TUserMessages::OpenFile(const std::string& file) const {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file))))
    Show("No program on this desktop opens " + file + ". Open it with a program of your choice.");
}

}  // namespace velmara
