/*
 * Builds the source object for one source specification by its kind, moving the event callbacks
 * into it.
 */
#include "logger/program/GpsdSource.h"
#include "logger/program/NetworkSources.h"
#include "logger/program/SerialSource.h"
#include "logger/program/SignalKSource.h"

namespace velmara::logger {

std::unique_ptr<TSource> MakeSource(const TSourceSpec& address, TSourceEvents events) {
    switch (address.kind) {
    case TSourceKind::Serial: return std::make_unique<TSerialSource>(address, std::move(events));
    case TSourceKind::Tcp: return std::make_unique<TTcpSource>(address, std::move(events));
    case TSourceKind::Udp: return std::make_unique<TUdpSource>(address, std::move(events));
    case TSourceKind::Gpsd: return std::make_unique<TGpsdSource>(address, std::move(events));
    case TSourceKind::SignalK: break;
    }
    // SignalK breaks out of the switch to here, as does any kind value outside the named cases, so
    // every call returns a source.
    return std::make_unique<TSignalKSource>(address, std::move(events));
}

} // namespace velmara::logger
