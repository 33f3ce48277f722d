#include "logger/program/SignalKSource.h"

#include <QUrl>

#include "logger/program/SignalKDelta.h"

namespace velmara::logger {

TSignalKSource::TSignalKSource(TSourceSpec address, TSourceEvents events)
    : TSource(std::move(address), std::move(events)) {
    connect(&socket_, &QWebSocket::connected, this, [this] {
        open_ = true;
        Connected();
    });
    connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& message) {
        const TSignalKDelta delta = ReadSignalKDelta(message.toUtf8(), self_);
        if (!delta.self.empty()) self_ = delta.self;
        if (delta.reading) Heard(*delta.reading);
        if (delta.tide) HeardTide(*delta.tide);
    });
    // A refused connection reports an error and then says it is disconnected too; a stream that ends
    // only says it is disconnected. Each failure is one reason, so a server that is not up yet is
    // logged once rather than as two reasons taking turns every retry.
    connect(&socket_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this] {
        open_ = false;
        Lost(socket_.errorString().toStdString());
    });
    connect(&socket_, &QWebSocket::disconnected, this, [this] {
        if (!open_) return;
        open_ = false;
        Lost("the server closed the stream");
    });
}

void TSignalKSource::Start() {
    self_.clear();
    const QString url = QStringLiteral("ws://%1:%2/signalk/v1/stream?subscribe=self")
                            .arg(QString::fromStdString(address().host))
                            .arg(address().port);
    socket_.open(QUrl(url));
}

} // namespace velmara::logger
