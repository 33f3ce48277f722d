#pragma once
// What the marks dialogs ask of the window they run in: messages, Yes/No questions, a line of text
// and the beep. A hook left empty gets a plain default (a box over the dialog, the text-input
// dialog, the system beep); the program sends messages the way all its messages go.

#include <QString>

#include <functional>
#include <optional>

class QPushButton;
class QTreeWidget;
class QWidget;

namespace velmara {

struct TDialogHooks {
  std::function<void(const QString&)> ShowMessage;
  // An information box with Yes and No; true for Yes.
  std::function<bool(const QString&)> Ask;
  // The text-input dialog: caption, prompt and the text it starts with; nothing on Cancel. Its
  // text box is named "edtInputText".
  std::function<std::optional<QString>(const QString&, const QString&, const QString&)> AskText;
  std::function<void()> Beep;
};

// Fills the empty hooks with the defaults over `owner`.
void CompleteDialogHooks(TDialogHooks& hooks, QWidget& owner);

// A push button of a dialog with its name, caption and hint.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint = nullptr);

// The row a list's command works on: the current row when it is selected, else the first selected
// row; -1 when nothing is selected.
int SelectedRow(const QTreeWidget& list);

}  // namespace velmara
