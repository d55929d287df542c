// The C interface over the core: the only code with C linkage. Every exception that the
// standard library may raise (exhausted memory above all) is caught here and becomes a
// status, since an exception or abort inside the core would kill the user's compiler.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "abi_guard.h"

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace velto::abi {
namespace {

// The selector is any 32-bit value the caller passed; one that names no derive is answered
// like a failed derive, with an error text.
Expansion run_derive(std::uint32_t derive, std::string_view input) {
  switch (derive) {
    case VELTO_DERIVE_MESSAGE:
      return message(input);
    case VELTO_DERIVE_ENUMERATION:
      return enumeration(input);
    case VELTO_DERIVE_ONEOF:
      return oneof(input);
    default:
      return {false, "internal error: unknown derive " + std::to_string(derive)};
  }
}

}  // namespace
}  // namespace velto::abi

extern "C" uint32_t velto_abi_version(void) {
  return VELTO_ABI_VERSION;
}

extern "C" velto_status velto_expand(std::uint32_t derive, const char* input, size_t input_len,
                                     char** output, size_t* output_len) {
  using namespace velto::abi;
  return guarded([&] { return run_derive(derive, bytes_at(input, input_len)); }, output,
                 output_len);
}

extern "C" void velto_free(char* text) {
  std::free(text);
}
