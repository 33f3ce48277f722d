#pragma once
// A Signal K server's WebSocket delta stream (its "/signalk/v1/stream", the vessel's own data),
// reconnected when the server goes away.
#include <QWebSocket>

#include <string>

#include "logger/program/Source.h"

namespace velmara::logger {

class TSignalKSource final : public TSource {
public:
    TSignalKSource(TSourceSpec address, TSourceEvents events);
    void Start() override;

private:
    QWebSocket socket_;
    std::string self_;
    bool open_ = false;  // the stream was opened and has not failed since
};

} // namespace velmara::logger
