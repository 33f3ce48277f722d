/*
 * Builds a modal one-line text dialog with a prompt label tied to its editor and a row of OK,
 * Delete and Cancel buttons, which end the dialog with Accepted, DeleteResult or Rejected. Ask
 * wraps a single use without the delete button and returns the text only when the user accepts.
 */
#include "controls/TxtInpFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmara {

TTxtInpFrm::TTxtInpFrm(QWidget* parent, const QString& caption, const QString& prompt, const QString& text)
    : QDialog(parent) {
  setObjectName("TxtInpFrm");
  setWindowTitle(caption);
  auto* layout = new QVBoxLayout(this);
  inpLbl = new QLabel(prompt, this);
  inpLbl->setObjectName("inpLbl");
  InfoEdit = new QLineEdit(text, this);
  InfoEdit->setObjectName("InfoEdit");
  inpLbl->setBuddy(InfoEdit);
  layout->addWidget(inpLbl);
  layout->addWidget(InfoEdit);

  auto* buttons = new QHBoxLayout;
  const auto addButton = [&](QPushButton*& button, const char* name, const QString& caption) {
    button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Auto-default is off on every button, so Enter presses only OkBtn, made the default below,
    // whichever button last had focus.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  };
  buttons->addStretch();
  addButton(OkBtn, "OkBtn", tr("&OK"));
  addButton(DeleteBtn, "DeleteBtn", tr("&Delete"));
  addButton(Cancelbtn, "Cancelbtn", tr("&Cancel"));
  OkBtn->setDefault(true);
  layout->addLayout(buttons);

  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(Cancelbtn, &QPushButton::clicked, this, &QDialog::reject);
  // DeleteResult (2) differs from Rejected (0) and Accepted (1), so the value from exec() tells
  // the caller which button closed the dialog.
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(DeleteResult); });
  InfoEdit->setFocus();
}

std::optional<QString> TTxtInpFrm::Ask(QWidget* parent, const QString& caption, const QString& prompt, const QString& text) {
  TTxtInpFrm dialog(parent, caption, prompt, text);
  dialog.DeleteBtn->hide();
  // Delete is hidden here, so any other result comes from Cancel or from closing the window.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Text();
}

QString TTxtInpFrm::Text() const { return InfoEdit->text(); }
void TTxtInpFrm::SetText(const QString& text) { InfoEdit->setText(text); }

}  // namespace velmara
