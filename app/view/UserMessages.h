#pragma once
// Messages to the user in a box over the main window. Tests and unattended runs
// (VELMARA_NO_MESSAGE_BOXES set) find them in the error log instead of a box nobody closes.

#include <QString>

#include <string>

class QWidget;

namespace velmara {

class TUserMessages {
public:
  explicit TUserMessages(QWidget& window) : window_(window) {}

  void Show(const QString& text) const;
  void Show(const std::string& text) const { Show(QString::fromStdString(text)); }
  // A box that stays up beside the chart while it runs on (the messenger-service pop-up); unattended
  // runs only log it.
  void ShowWithoutWaiting(const std::string& text) const;
  // An information box with OK and Cancel; true for OK. A question is always a box, in unattended
  // runs too: only a command of the user asks one, and whoever gave the command answers it.
  bool Confirm(const QString& question) const;
  // Opens a file with the desktop's program for it; when none does, says so naming the file.
  void OpenFile(const std::string& file) const;

private:
  QWidget& window_;
};

}  // namespace velmara
