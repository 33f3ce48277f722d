// "Trackline Limit Reached" through its widgets: the texts, the three answers and the countdown
// that continues by itself.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "marks/dTimerDialog.h"

namespace velmara::test {
namespace {

// Returns the label's text, or a "<missing name>" text that fails the comparison readably instead
// of dereferencing null.
QString Text(const QWidget& dialog, const char* name) {
  const auto* label = dialog.findChild<QLabel*>(name);
  return label ? label->text() : QString("<missing %1>").arg(name);
}

TEST(TimerDialogTest, ItSaysWhichTrackReachedItsLimitAndWhatEachAnswerDoes) {
  // Only the heading depends on whether the dialog is for the net or the boat track.
  for (const bool net : {false, true}) {
    TdlgTimerDialog dialog(net);
    EXPECT_EQ(dialog.windowTitle(), "Trackline Limit Reached");
    EXPECT_EQ(Text(dialog, "lblHeading"), net ? "Net track line has reached maximum length." : "Boat track line has reached maximum length.");
    EXPECT_EQ(Text(dialog, "lblExplanation"),
              "1. To continue tracking with end position reducing each point.\r\n2. Stop tracking and save track line.\r\n3. Stop tracking "
              "and do not save track line.\r\n\r\nCountdown timer will default to 1. continue if no option is selected.\r\nNote! trackline "
              "will turn green if option one is selected to indicate a reducing trackline. ");
    EXPECT_EQ(Text(dialog, "lblSelect"), "Select");
    EXPECT_EQ(Text(dialog, "lblContinueIn"), "Continue tracking in");
    EXPECT_EQ(Text(dialog, "lblSeconds"), "120");
    EXPECT_EQ(Text(dialog, "lblSecondsUnit"), "seconds");
  }
}

TEST(TimerDialogTest, EachButtonGivesItsResult) {
  // Each button, its caption, and the result exec returns when it is clicked.
  const struct {
    const char* button;
    const char* shown;  // the caption as read, "&&" a plain "&"
    int result;
  } cases[] = {{"btnContinue", "1. Continue Tracking", TdlgTimerDialog::mrOk},
               {"btnStopSave", "2. Stop & Save", TdlgTimerDialog::mrYes},
               {"btnStopNoSave", "3. Stop & No Save", TdlgTimerDialog::mrNo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TdlgTimerDialog dialog(false);
    int beeps = 0;
    dialog.Beep = [&] { ++beeps; };
    auto* button = dialog.findChild<QPushButton*>(c.button);
    ASSERT_NE(button, nullptr);
    // Qt captions write a literal & as &&, so doubled ampersands are folded before comparing.
    EXPECT_EQ(button->text().replace("&&", "&"), c.shown);
    // The click is queued with a zero delay so that it runs inside exec's event loop, after the
    // dialog is shown.
    QTimer::singleShot(0, button, [button] { button->click(); });
    EXPECT_EQ(dialog.exec(), c.result);
    EXPECT_EQ(beeps, 1) << "a beep when it shows";
  }
}

TEST(TimerDialogTest, TheCountdownShowsTheSecondsLeftAndContinuesAtZero) {
  TdlgTimerDialog dialog(true);
  dialog.Beep = [] {};
  dialog.show();
  // The countdown starts at 120, so 119 ticks leave 1 with the dialog still shown.
  for (int i = 0; i < 119; ++i) dialog.tmrCountdownTimer();
  EXPECT_EQ(Text(dialog, "lblSeconds"), "1");
  EXPECT_TRUE(dialog.isVisible());
  // The 120th tick reaches 0, which hides the dialog and sets the result to continue.
  dialog.tmrCountdownTimer();
  EXPECT_EQ(Text(dialog, "lblSeconds"), "0");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), TdlgTimerDialog::mrOk);
  // Left alone with its own timer (made quick), it continues too, and starts again at 120 when shown.
  dialog.SetInterval(1);
  // exec restarts the count, and the quick timer runs it down to 0 with nothing clicked.
  EXPECT_EQ(dialog.exec(), TdlgTimerDialog::mrOk);
  EXPECT_EQ(dialog.Remaining(), 0);
}

}  // namespace
}  // namespace velmara::test
