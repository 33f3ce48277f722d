/*
 * Starts the logging program on a free loopback UDP port and sends it datagrams from a second
 * socket.
 */
#include "tests/e2e/UdpLogger.h"

#include <QDir>

namespace velmara::test {

UdpLogger::UdpLogger(const QProcessEnvironment& environment) {
  {
    QUdpSocket probe;
    // The probe closes at the end of this block, which frees the port again; if no port can be
    // bound, nothing starts and Started() stays false.
    if (!probe.bind(QHostAddress::LocalHost, 0)) return;
    port_ = probe.localPort();
  }
  logger_.setProcessEnvironment(environment);
  logger_.setProcessChannelMode(QProcess::ForwardedChannels);
  logger_.start(QDir::current().absoluteFilePath("velmara-logger"), {"--source", QString("udp:%1").arg(port_), "--replace"});
  started_ = logger_.waitForStarted(10000);
}

void UdpLogger::Send(const QByteArray& sentences) { network_.writeDatagram(sentences, QHostAddress::LocalHost, port_); }

}  // namespace velmara::test
