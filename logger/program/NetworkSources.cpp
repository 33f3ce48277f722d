/*
 * Feeds NMEA 0183 bytes from a TCP connection or from UDP datagrams into TSource's line parsing.
 * TCP reports success through Connected once the socket connects and turns any socket error into
 * Lost, which arms another Start. UDP has no connection to wait for: a successful bind counts as
 * connected at once.
 */
#include "logger/program/NetworkSources.h"

#include <QNetworkDatagram>

namespace velmara::logger {

TTcpSource::TTcpSource(TSourceSpec address, TSourceEvents events) : TSource(std::move(address), std::move(events)) {
    connect(&socket_, &QTcpSocket::connected, this, [this] { Connected(); });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        HeardBytes({bytes.constData(), static_cast<std::size_t>(bytes.size())});
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this] {
        const std::string why = socket_.errorString().toStdString();
        // The reason is read first; abort then drops the socket so nothing more arrives before the
        // retry's Start.
        socket_.abort();
        Lost(why);
    });
}

void TTcpSource::Start() {
    // Start runs again on each retry, so any earlier attempt is dropped before the new one.
    socket_.abort();
    socket_.connectToHost(QString::fromStdString(address().host), static_cast<quint16>(address().port));
}

TUdpSource::TUdpSource(TSourceSpec address, TSourceEvents events) : TSource(std::move(address), std::move(events)) {
    connect(&socket_, &QUdpSocket::readyRead, this, [this] {
        while (socket_.hasPendingDatagrams()) {
            const QByteArray bytes = socket_.receiveDatagram().data();
            HeardBytes({bytes.constData(), static_cast<std::size_t>(bytes.size())});
            ForgetHalfLine();  // a datagram holds whole sentences
        }
    });
}

void TUdpSource::Start() {
    // Closing first frees this socket's own binding, so a retry can bind the port again.
    socket_.close();
    if (!socket_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(address().port),
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return Lost(socket_.errorString().toStdString());
    Connected();
}

} // namespace velmara::logger
