/*
 * Reads NMEA 0183 from a serial device opened non-blocking in raw mode, with a socket notifier
 * calling Readable whenever bytes wait. Readable drains the descriptor until it would block,
 * handing each chunk to HeardBytes. End of file or an error closes the device and reports Lost,
 * whose retry calls Start, which reopens it.
 */
#include "logger/program/SerialSource.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmara::logger {
namespace {

speed_t SpeedConstant(int baud) {
    switch (baud) {
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Any speed not listed, 4800 included, gives B4800.
    default: return B4800;
    }
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

} // namespace

TSerialSource::~TSerialSource() { Close(); }

void TSerialSource::Start() {
    Close();
    // O_NONBLOCK lets Readable read until EAGAIN without stalling the event loop; O_NOCTTY keeps
    // the device from becoming the controlling terminal.
    fd_ = ::open(address().device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Lost(SystemError("cannot open the device"));
    termios settings{};
    // When tcgetattr fails the line keeps its settings; a failed tcsetattr is only logged, and
    // reading goes on at whatever speed the line has.
    if (::tcgetattr(fd_, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&settings, SpeedConstant(address().baud));
        ::cfsetospeed(&settings, SpeedConstant(address().baud));
        if (::tcsetattr(fd_, TCSANOW, &settings) != 0) Log(SystemError("cannot set the line's speed"));
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Readable(); });
    Connected();
}

void TSerialSource::Readable() {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got > 0) {
            HeardBytes({buffer, static_cast<std::size_t>(got)});
            continue;
        }
        // The device is drained for now; the notifier calls Readable again when more bytes wait.
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        // End of file or an error (EIO when the adapter is pulled out or the other side closes).
        const std::string why = got == 0 ? "the device closed" : SystemError("the device failed");
        // Close comes before Lost so the notifier stops watching a dead descriptor during the
        // retry wait.
        Close();
        return Lost(why);
    }
}

void TSerialSource::Close() {
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

} // namespace velmara::logger
