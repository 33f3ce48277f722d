/*
 * Builds the modal track-limit dialog: a heading naming the net or boat track, the explanation,
 * three buttons that end the dialog with mrOk, mrYes or mrNo, and a countdown line. Showing it
 * beeps, restarts the count from CountdownSeconds and starts the timer. Each tick lowers the
 * count, and at zero the dialog ends as though Continue had been pressed. However the dialog
 * finishes, the timer is stopped.
 */
#include "marks/dTimerDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmara {
namespace {

constexpr const char* kExplanation =
    "1. To continue tracking with end position reducing each point.\r\n2. Stop tracking and save track line.\r\n3. Stop tracking and do not "
    "save track line.\r\n\r\nCountdown timer will default to 1. continue if no option is selected.\r\nNote! trackline will turn green if "
    "option one is selected to indicate a reducing trackline. ";

QLabel* Label(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

TdlgTimerDialog::TdlgTimerDialog(bool net, QWidget* parent) : QDialog(parent) {
  setObjectName("dlgTimerDialog");
  setWindowTitle("Trackline Limit Reached");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  QLabel* heading = Label(this, "lblHeading", net ? "Net track line has reached maximum length." : "Boat track line has reached maximum length.");
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  QLabel* explanation = Label(this, "lblExplanation", kExplanation);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  layout->addWidget(Label(this, "lblSelect", "Select"));
  auto* buttons = new QHBoxLayout();
  const struct {
    const char* name;
    const char* caption;
    TResult result;
  } choices[] = {{"btnContinue", "1. Continue Tracking", mrOk}, {"btnStopSave", "2. Stop && Save", mrYes}, {"btnStopNoSave", "3. Stop && No Save", mrNo}};
  for (const auto& choice : choices) {
    auto* button = new QPushButton(choice.caption, this);
    button->setObjectName(choice.name);
    // Not auto-default, so no button becomes the default one that Enter would press.
    button->setAutoDefault(false);
    // The result is captured by value, so each button ends the dialog with its own code.
    connect(button, &QPushButton::clicked, this, [this, result = choice.result] { done(result); });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  auto* countdown = new QHBoxLayout();
  countdown->addWidget(Label(this, "lblContinueIn", "Continue tracking in"));
  lblSeconds_ = Label(this, "lblSeconds", QString::number(count_));
  countdown->addWidget(lblSeconds_);
  countdown->addWidget(Label(this, "lblSecondsUnit", "seconds"));
  countdown->addStretch();
  layout->addLayout(countdown);
  tmrCountdown_.setInterval(1000);
  connect(&tmrCountdown_, &QTimer::timeout, this, [this] { tmrCountdownTimer(); });
  // Stops the countdown however the dialog ends, so no tick arrives after the dialog has ended.
  connect(this, &QDialog::finished, this, [this] { tmrCountdown_.stop(); });
  Beep = [] { QApplication::beep(); };
}

void TdlgTimerDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Beep) Beep();
  // Each showing starts again from CountdownSeconds, whatever was left from an earlier showing.
  count_ = CountdownSeconds;
  lblSeconds_->setText(QString::number(count_));
  tmrCountdown_.start();
}

void TdlgTimerDialog::tmrCountdownTimer() {
  // The count never goes below zero. Starting from 120, the 120th tick shows 0 and ends the dialog
  // with mrOk.
  if (count_ > 0) --count_;
  lblSeconds_->setText(QString::number(count_));
  if (count_ == 0) done(mrOk);
}

}  // namespace velmara
