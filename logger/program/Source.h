#pragma once
// One instrument source of the logger. It hands on every reading it hears, keeps itself
// connected (a device that vanishes or a server that goes away is tried again every two seconds)
// and tells the log what happens to it. NMEA 0183 sources count each line's outcome.
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "logger/LineAssembler.h"
#include "logger/Nmea0183.h"
#include "logger/SourceSpec.h"

namespace velmara::logger {

struct TSourceEvents {
    std::function<void(const TNmeaSentence&)> reading;
    std::function<void(double metres)> tide;  // from sources that know the tide
    std::function<void(const std::string&)> log;
};

class TSource : public QObject {
public:
    static constexpr int RetryMs = 2000;

    TSource(TSourceSpec address, TSourceEvents events);

    const TSourceSpec& address() const { return address_; }
    const TNmeaCounters& counters() const { return counters_; }
    // Opens or connects; a failure is logged and tried again later.
    virtual void Start() = 0;

protected:
    // Bytes of an NMEA 0183 stream; each complete line is parsed, counted and handed on.
    void HeardBytes(std::string_view bytes);
    // A stream's end: the half line heard so far is dropped.
    void ForgetHalfLine() { lines_.Reset(); }
    void Heard(const TNmeaSentence& sentence) { events_.reading(sentence); }
    void HeardTide(double metres) { events_.tide(metres); }
    // Gone or never there: says why once, then tries again after a while.
    void Lost(const std::string& why);
    void Connected();
    void Log(const std::string& message) const { events_.log(address_.text + ": " + message); }

private:
    TSourceSpec address_;
    TSourceEvents events_;
    TLineAssembler lines_;
    TNmeaCounters counters_;
    QTimer retry_;
    std::string lastFailure_;
};

std::unique_ptr<TSource> MakeSource(const TSourceSpec& address, TSourceEvents events);

} // namespace velmara::logger
