#pragma once
// "Trackline Limit Reached": asked when a track reaches its greatest length. Three answers —
// continue (the oldest point goes for each new one), stop and save, stop without saving — and a
// countdown from 120 seconds that continues by itself when nobody answers.

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;

namespace velmara {

class TdlgTimerDialog : public QDialog {
public:
  // The results, as the buttons give them.
  enum TResult : int { mrOk = 1, mrYes = 6, mrNo = 7 };
  static constexpr int CountdownSeconds = 120;

  // `net`: the heading speaks of the net track line.
  explicit TdlgTimerDialog(bool net, QWidget* parent = nullptr);

  // How it beeps when shown (the system's beep unless replaced).
  std::function<void()> Beep;
  // The countdown's step; a second unless a test makes it shorter.
  void SetInterval(int milliseconds) { tmrCountdown_.setInterval(milliseconds); }
  int Remaining() const { return count_; }
  // One step of the countdown: the seconds shown go down; at 0 the dialog continues.
  void tmrCountdownTimer();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QLabel* lblSeconds_ = nullptr;
  QTimer tmrCountdown_;
  int count_ = CountdownSeconds;
};

}  // namespace velmara
