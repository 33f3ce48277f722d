#pragma once
// Handles the main thread's events until `done` or a time-out; whether it is done.

#include <QCoreApplication>
#include <QElapsedTimer>

namespace velmara::test {

template <typename Done>
bool PumpUntil(Done done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

}  // namespace velmara::test
