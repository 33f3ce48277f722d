#pragma once
// NMEA 0183 on a serial line (a USB adapter, a built-in port), raw 8N1 at the configured speed.
// A USB adapter pulled out ends the reads; it is opened again when it is back.
#include <QSocketNotifier>

#include <memory>

#include "logger/program/Source.h"

namespace velmara::logger {

class TSerialSource final : public TSource {
public:
    using TSource::TSource;
    ~TSerialSource() override;
    void Start() override;

private:
    void Readable();
    void Close();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velmara::logger
