#pragma once
// A gpsd daemon, through its own client library: the logger asks it for the NMEA sentences of
// its receivers and reads them with the same parser as every other source.
#include <QSocketNotifier>

#include <memory>

#include "logger/program/Source.h"

struct gps_data_t;

namespace velmara::logger {

class TGpsdSource final : public TSource {
public:
    TGpsdSource(TSourceSpec address, TSourceEvents events);
    ~TGpsdSource() override;
    void Start() override;

private:
    void Readable();
    void Close();

    std::unique_ptr<gps_data_t> data_;
    bool open_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace velmara::logger
