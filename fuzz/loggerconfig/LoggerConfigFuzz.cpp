// libFuzzer target for the logger's settings file and source texts: any bytes give settings and a
// list of mistakes, never a crash; every source kept is a valid one, in order of priority.
#include "logger/LoggerConfig.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    using namespace velmara::logger;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TLoggerConfig config = ReadLoggerConfig(text);
    Check(config.fusion.timeoutSeconds > 0 && std::isfinite(config.fusion.timeoutSeconds));
    Check(config.maxDepth > 0 && std::isfinite(config.maxDepth));
    for (std::size_t i = 0; i < config.sources.size(); ++i) {
        const TSourceSpec& source = config.sources[i];
        Check(source.priority >= 0 && (i == 0 || config.sources[i - 1].priority <= source.priority));
        Check(ParseSourceSpec(source.text).address.has_value());
        Check(source.kind == TSourceKind::Serial ? IsSerialSpeed(source.baud) && !source.device.empty()
                                                  : source.port >= 1 && source.port <= 65535);
    }
    const TSourceParse single = ParseSourceSpec(text);
    Check(single.address.has_value() != !single.error.empty());
    return 0;
}
