// libFuzzer target for the net file reader. Any bytes give either nothing or seven finite values
// each within its box's range; whatever is read, written and read again gives the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/NetSetup.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto values = velmara::ReadNetFileText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!values) return 0;
  for (std::size_t i = 0; i < values->size(); ++i) {
    Check(std::isfinite((*values)[i]));
    Check((*values)[i] >= velmara::NetBoxRanges[i].Min && (*values)[i] <= velmara::NetBoxRanges[i].Max);
  }
  const auto again = velmara::ReadNetFileText(velmara::NetFileText(*values));
  Check(again && *again == *values);
  return 0;
}
