/*
 * Builds the graphics test verdict dialog from one averaged frame rate: the formatted result,
 * three ranking captions where the one matching VerdictFor(result) is drawn in bold red, and
 * exactly one of three verdict texts shown. Continue accepts and Re-perform Test ends the dialog
 * with Retry. A MessagePort registered under PortName lets another program trigger either of the
 * two by message. showEvent keeps the dialog from taking the keyboard when a different modal
 * window is already active.
 */
#include "app/forms/MyResultsFrm.h"

#include "app/logic/GraphicsTest.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmara {
namespace {

// The only message number the port handler reacts to; any other message is ignored.
constexpr std::uint32_t kCommand = 0x0111;

}  // namespace

TfrmMyResults::TfrmMyResults(double result, QWidget* parent) : QDialog(parent) {
  setObjectName("frmMyResults");
  setWindowTitle("Graphics Test Result");
  auto* layout = new QVBoxLayout(this);
  auto* lblResult = new QLabel(QString::fromStdString(ResultText(result)), this);
  lblResult->setObjectName("lblResult");
  lblResult->setStyleSheet("font-size: 16px; font-weight: bold");
  layout->addWidget(lblResult);

  // Computed once, then compared in both tables below, so the highlighted ranking and the visible
  // text always agree.
  const TFpsVerdict verdict = VerdictFor(result);
  auto* rankings = new QGroupBox("FPS Rankings", this);
  rankings->setObjectName("grpRankings");
  auto* ranks = new QVBoxLayout(rankings);
  const struct {
    const char* name;
    const char* caption;
    TFpsVerdict verdict;
  } rows[] = {{"lblPoor", "0-10 = Poor", TFpsVerdict::Poor},
              {"lblGood", "10-20 = Good", TFpsVerdict::Good},
              {"lblVeryGood", "20+ = Very Good", TFpsVerdict::VeryGood}};
  for (const auto& row : rows) {
    auto* label = new QLabel(row.caption, rankings);
    label->setObjectName(row.name);
    // Only the matching ranking gets a style; the other two keep the default look.
    if (row.verdict == verdict) label->setStyleSheet("color: red; font-weight: bold");
    ranks->addWidget(label);
  }
  layout->addWidget(rankings);

  const struct {
    const char* name;
    const char* text;
    TFpsVerdict verdict;
  } texts[] = {
      {"lblText0010",
       "Warning: Your graphics test score indicates that your graphics card is not suitable for use with Velmara3D. We "
       "recommend Velmara3D is not installed. Press the 'Continue' button to exit the graphics test and then manually "
       "exit the installation program by pressing the 'Exit' button.",
       TFpsVerdict::Poor},
      {"lblText1020",
       "Congratulations. Your graphics test score indicates that your graphics card has the minimum performance "
       "requirements for running Velmara3D.",
       TFpsVerdict::Good},
      {"lblText20over", "Congratulations. Your graphics test score indicates that your graphics card will easily run Velmara3D.",
       TFpsVerdict::VeryGood},
  };
  for (const auto& text : texts) {
    auto* label = new QLabel(text.text, this);
    label->setObjectName(text.name);
    label->setWordWrap(true);
    // All three texts are created and added; only the one for this verdict is visible.
    label->setVisible(text.verdict == verdict);
    layout->addWidget(label);
  }

  auto* buttons = new QHBoxLayout();
  auto* proceed = new QPushButton("Continue", this);
  proceed->setObjectName("btnContinue");
  auto* retry = new QPushButton("Re-perform Test", this);
  retry->setObjectName("btnRetry");
  buttons->addWidget(proceed);
  buttons->addWidget(retry);
  layout->addLayout(buttons);
  // Enter pressed for another message box that opens at that moment must not end the program:
  // neither button is the default; they answer a click, or Space once the verdict has the focus.
  for (QPushButton* button : {proceed, retry}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(proceed, &QPushButton::clicked, this, &QDialog::accept);
  // Retry is 2, distinct from QDialog's Rejected (0) and Accepted (1), so exec() tells the three
  // outcomes apart.
  connect(retry, &QPushButton::clicked, this, [this] { done(Retry); });
  setMinimumWidth(420);

  // The port is owned through port_, so it stops delivering once the dialog is destroyed.
  port_ = std::make_unique<platform::MessagePort>(PortName, [this](const platform::TWindowMessage& m) {
    if (m.number != kCommand) return;
    // wParam 1 acts as Continue and 2 as Re-perform Test; any other wParam does nothing.
    if (m.wParam == 1) accept();
    if (m.wParam == 2) done(Retry);
  });
}

TfrmMyResults::~TfrmMyResults() = default;

void TfrmMyResults::showEvent(QShowEvent* event) {
  // A message box already open keeps the keyboard: the verdict comes up behind it, unfocused.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) setAttribute(Qt::WA_ShowWithoutActivating);
  // The attribute must be set before the base show handling for it to count on this showing.
  QDialog::showEvent(event);
}

}  // namespace velmara
