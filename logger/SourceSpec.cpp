/*
 * Reads a source text by splitting it at every colon and taking the first part as the kind. The
 * remaining parts are then checked, in count and content, for that kind. The three network kinds
 * share one host-and-port reader with their own default ports. Every refusal carries the whole
 * text and a reason instead of throwing.
 */
#include "logger/SourceSpec.h"

#include <array>
#include <charconv>
#include <vector>

namespace velmara::logger {
namespace {

constexpr int GpsdPort = 2947;
constexpr int SignalKPort = 3000;

// Always returns at least one part, so parts[0] exists for the caller: "udp" gives {"udp"} and
// "tcp:a:" gives {"tcp", "a", ""}.
std::vector<std::string_view> SplitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t colon = text.find(':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos) return parts;
        text.remove_prefix(colon + 1);
    }
}

std::optional<int> ReadNumber(std::string_view text, int lowest, int highest) {
    int value = 0;
    // from_chars must consume the whole text, so "80x", " 80" and "+80" are refused. A value too
    // large for int fails with an error rather than wrapping.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

std::optional<int> ReadPort(std::string_view text) { return ReadNumber(text, 1, 65535); }

TSourceParse Refuse(std::string_view text, std::string_view why) {
    return {std::nullopt, "\"" + std::string(text) + "\": " + std::string(why)};
}

// host[:port] after the kind; the port given or the service's own.
TSourceParse HostAndPort(std::string_view text, const std::vector<std::string_view>& parts, TSourceKind kind,
                         std::optional<int> defaultPort) {
    // "tcp" alone and "tcp::80" both have no host.
    if (parts.size() < 2 || parts[1].empty()) return Refuse(text, "a host name is missing");
    if (parts.size() > 3) return Refuse(text, "too many \":\"");
    std::optional<int> port = defaultPort;
    // A given port replaces the default, so "gpsd:h" takes 2947 while "tcp:h" keeps nullopt and is
    // refused as missing.
    if (parts.size() == 3) port = ReadPort(parts[2]);
    if (!port) return Refuse(text, parts.size() == 3 ? "the port is not a number from 1 to 65535" : "the port is missing");
    TSourceSpec address;
    address.kind = kind;
    address.text = std::string(text);
    address.host = std::string(parts[1]);
    address.port = *port;
    return {address, {}};
}

} // namespace

bool IsSerialSpeed(int baud) {
    constexpr std::array speeds{4800, 9600, 19200, 38400, 57600, 115200};
    for (const int speed : speeds)
        if (speed == baud) return true;
    return false;
}

TSourceParse ParseSourceSpec(std::string_view text) {
    const std::vector<std::string_view> parts = SplitColons(text);
    const std::string_view kind = parts[0];
    if (kind == "tcp") return HostAndPort(text, parts, TSourceKind::Tcp, std::nullopt);
    if (kind == "gpsd") return HostAndPort(text, parts, TSourceKind::Gpsd, GpsdPort);
    if (kind == "signalk") return HostAndPort(text, parts, TSourceKind::SignalK, SignalKPort);
    TSourceSpec address;
    address.text = std::string(text);
    if (kind == "udp") {
        // Exactly two parts are needed, so "udp" and "udp:1:2" both reach the refusal.
        const std::optional<int> port = parts.size() == 2 ? ReadPort(parts[1]) : std::nullopt;
        if (!port) return Refuse(text, "write udp:PORT with a port from 1 to 65535");
        address.kind = TSourceKind::Udp;
        address.port = *port;
        return {address, {}};
    }
    if (kind == "nmea") {
        if (parts.size() < 2 || parts[1].empty()) return Refuse(text, "the serial device is missing");
        if (parts.size() > 3) return Refuse(text, "too many \":\"");
        address.kind = TSourceKind::Serial;
        address.device = std::string(parts[1]);
        if (parts.size() == 3) {
            // The wide range lets any positive integer reach the speed check, so
            // "nmea:/dev/ttyS0:300" gets the speed message. Without a third part the struct's 4800
            // stays.
            const std::optional<int> baud = ReadNumber(parts[2], 1, 1 << 30);
            if (!baud || !IsSerialSpeed(*baud))
                return Refuse(text, "the speed is not one of 4800, 9600, 19200, 38400, 57600, 115200");
            address.baud = *baud;
        }
        return {address, {}};
    }
    return Refuse(text, "unknown kind of source (nmea, tcp, udp, gpsd or signalk)");
}

} // namespace velmara::logger
