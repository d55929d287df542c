// Fuzz target: any bytes handed to each derive through the C interface, with and without
// diagnostics, must give generated code or error texts, and never a crash, hang or sanitizer
// report.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "velto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::uint32_t derive :
       {VELTO_DERIVE_MESSAGE, VELTO_DERIVE_ENUMERATION, VELTO_DERIVE_ONEOF}) {
    char* output = nullptr;
    std::size_t length = 0;
    velto_expand(derive, reinterpret_cast<const char*>(data), size, &output, &length);
    velto_free(output);
    velto_expand_diagnostics(derive, reinterpret_cast<const char*>(data), size, &output, &length);
    velto_free(output);
  }
  return 0;
}
