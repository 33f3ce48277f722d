#include "logger/program/GpsdSource.h"
#include "logger/program/NetworkSources.h"
#include "logger/program/SerialSource.h"
#include "logger/program/SignalKSource.h"

namespace velmara::logger {

std::unique_ptr<TSource> MakeSource(const TSourceSpec& spec, TSourceEvents events) {
    switch (spec.kind) {
    case TSourceKind::Serial: return std::make_unique<TSerialSource>(spec, std::move(events));
    case TSourceKind::Tcp: return std::make_unique<TTcpSource>(spec, std::move(events));
    case TSourceKind::Udp: return std::make_unique<TUdpSource>(spec, std::move(events));
    case TSourceKind::Gpsd: return std::make_unique<TGpsdSource>(spec, std::move(events));
    case TSourceKind::SignalK: break;
    }
    return std::make_unique<TSignalKSource>(spec, std::move(events));
}

} // namespace velmara::logger
