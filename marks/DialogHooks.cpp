/*
 * Fills the empty dialog hooks with default boxes over an owner widget, and gives the dialogs two
 * helpers: a named push button and the row a list command works on. The default hooks keep a raw
 * pointer to the owner, so the owner must outlive any hook that was filled here. Hooks already set
 * are left as they are.
 */
#include "marks/DialogHooks.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace velmara {

void CompleteDialogHooks(TDialogHooks& hooks, QWidget& owner) {
  QWidget* window = &owner;
  if (!hooks.ShowMessage)
    hooks.ShowMessage = [window](const QString& text) { QMessageBox::information(window, window->windowTitle(), text); };
  if (!hooks.Ask)
    hooks.Ask = [window](const QString& question) {
      QMessageBox box(QMessageBox::Information, window->windowTitle(), question, QMessageBox::Yes | QMessageBox::No, window);
      return box.exec() == QMessageBox::Yes;
    };
  if (!hooks.AskText)
    hooks.AskText = [window](const QString& caption, const QString& prompt, const QString& text) -> std::optional<QString> {
      QInputDialog dialog(window);
      dialog.setWindowTitle(caption);
      dialog.setLabelText(prompt);
      dialog.setTextValue(text);
      // The text box gets its name once the dialog has made it.
      QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* edit = dialog.findChild<QLineEdit*>()) edit->setObjectName("edtInputText");
      });
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      return dialog.textValue();
    };
  if (!hooks.Beep) hooks.Beep = [] { QApplication::beep(); };
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  if (hint) button->setToolTip(hint);
  return button;
}

int SelectedRow(const QTreeWidget& list) {
  QTreeWidgetItem* current = list.currentItem();
  // The current item counts only while it is still selected. Otherwise the smallest selected index
  // wins: for example, with rows 4 and 2 selected and row 7 current but unselected, the result is
  // 2.
  if (current && current->isSelected()) return list.indexOfTopLevelItem(current);
  int first = -1;
  for (QTreeWidgetItem* item : list.selectedItems()) {
    const int row = list.indexOfTopLevelItem(item);
    if (first < 0 || row < first) first = row;
  }
  return first;
}

}  // namespace velmara
