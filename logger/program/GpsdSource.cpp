/*
 * Opens a libgps connection in NMEA watch mode and watches its socket with a Qt notifier. Each
 * message read is fed into the common source byte path. Every failure closes the connection and
 * ends in Lost.
 */
#include "logger/program/GpsdSource.h"

#include <gps.h>

#include <cerrno>
#include <string>

namespace velmara::logger {

TGpsdSource::TGpsdSource(TSourceSpec address, TSourceEvents events)
    : TSource(std::move(address), std::move(events)), data_(std::make_unique<gps_data_t>()) {}

TGpsdSource::~TGpsdSource() { Close(); }

void TGpsdSource::Start() {
    // Closing first lets Start run again after Lost without leaving an old handle or a notifier on
    // a stale descriptor.
    Close();
    const std::string port = std::to_string(address().port);
    if (gps_open(address().host.c_str(), port.c_str(), data_.get()) != 0)
        return Lost(std::string("cannot reach gpsd: ") + gps_errstr(errno));
    // Set before gps_stream so that the Close on its failure also closes the open connection.
    open_ = true;
    if (gps_stream(data_.get(), WATCH_ENABLE | WATCH_NMEA, nullptr) != 0) {
        Close();
        return Lost("gpsd refused to stream");
    }
    notifier_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(data_->gps_fd), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Readable(); });
    Connected();
}

void TGpsdSource::Readable() {
    // gpsd's answers in NMEA mode are the receivers' sentences, one per read, and now and then
    // a JSON notice of its own that the parser counts as not NMEA.
    char message[1024];
    // Keeps reading while libgps reports more data waiting, since one notifier signal may cover
    // several buffered messages.
    do {
        message[0] = '\0';
        const int got = gps_read(data_.get(), message, sizeof message - 1);
        if (got < 0) {
            Close();
            return Lost("gpsd went away");
        }
        if (got == 0) return;
        message[sizeof message - 1] = '\0';
        const std::string_view text(message);
        HeardBytes(text);
        // The parser works line by line, so a message without its own newline gets one to end it.
        if (text.empty() || text.back() != '\n') HeardBytes("\n");
    } while (gps_waiting(data_.get(), 0));
}

void TGpsdSource::Close() {
    notifier_.reset();
    if (open_) gps_close(data_.get());
    open_ = false;
}

} // namespace velmara::logger
