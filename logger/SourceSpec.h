#pragma once
// Where the logger hears its instruments, as the skipper writes it on the command line or in the
// configuration file:
//   nmea:/dev/ttyUSB0[:BAUD]   NMEA 0183 on a serial line (4800 unless told)
//   tcp:HOST:PORT              NMEA 0183 from a network multiplexer, reconnected when lost
//   udp:PORT                   NMEA 0183 broadcast on the local network
//   gpsd:HOST[:PORT]           a gpsd daemon (port 2947 unless told)
//   signalk:HOST[:PORT]        a Signal K server's delta stream (port 3000 unless told)
#include <optional>
#include <string>
#include <string_view>

namespace velmara::logger {

enum class TSourceKind { Serial, Tcp, Udp, Gpsd, SignalK };

struct TSourceSpec {
    TSourceKind kind = TSourceKind::Serial;
    std::string text;    // as written, the source's name in logs and in the navigation block
    std::string device;  // serial
    int baud = 4800;     // serial
    std::string host;    // tcp, gpsd, signalk
    int port = 0;        // tcp, udp, gpsd, signalk
    int priority = 0;    // lower is preferred

    friend bool operator==(const TSourceSpec&, const TSourceSpec&) = default;
};

struct TSourceParse {
    std::optional<TSourceSpec> address;
    std::string error;  // why the text is not a source, when address is empty
};

// Reads one source text; the priority is left 0 for the caller to set.
TSourceParse ParseSourceSpec(std::string_view text);

// The serial speeds a wheelhouse instrument uses.
bool IsSerialSpeed(int baud);

} // namespace velmara::logger
