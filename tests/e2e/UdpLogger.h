#pragma once
// The logging program started in a test's environment, listening to instruments on a loopback UDP
// port of its own; Send() is the instruments' broadcast.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUdpSocket>

namespace velmara::test {

class UdpLogger {
public:
  explicit UdpLogger(const QProcessEnvironment& environment);
  // Whether the port was found and the program started.
  bool Started() const { return started_; }
  void Send(const QByteArray& sentences);
  QProcess& Process() { return logger_; }

private:
  QUdpSocket network_;
  quint16 port_ = 0;
  QProcess logger_;
  bool started_ = false;
};

}  // namespace velmara::test
