#pragma once
// NMEA 0183 over the network: from a multiplexer over TCP (reconnected when the connection
// drops) and as UDP datagrams broadcast on the wheelhouse network.
#include <QTcpSocket>
#include <QUdpSocket>

#include "logger/program/Source.h"

namespace velmara::logger {

class TTcpSource final : public TSource {
public:
    TTcpSource(TSourceSpec address, TSourceEvents events);
    void Start() override;

private:
    QTcpSocket socket_;
};

class TUdpSource final : public TSource {
public:
    TUdpSource(TSourceSpec address, TSourceEvents events);
    void Start() override;

private:
    QUdpSocket socket_;
};

} // namespace velmara::logger
