// The C interface over the core: the only code with C linkage. Every exception that the
// standard library may raise (exhausted memory above all) is caught here and becomes a
// status, since an exception or abort inside the core would kill the user's compiler.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "lib.h"
#include "velto.h"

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

// Stores `head` followed by `tail` in memory that velto_free releases; allocates with malloc
// and nothing else, so that it cannot throw even inside a handler.
velto_status answer(velto_status status, std::string_view head, std::string_view tail,
                    char** output, size_t* output_len) {
  size_t length = head.size() + tail.size();
  char* out = static_cast<char*>(std::malloc(length + 1));
  if (out == nullptr) return VELTO_STATUS_OUT_OF_MEMORY;
  if (!head.empty()) std::memcpy(out, head.data(), head.size());
  if (!tail.empty()) std::memcpy(out + head.size(), tail.data(), tail.size());
  out[length] = '\0';
  *output = out;
  *output_len = length;
  return status;
}

}  // namespace
}  // namespace velto::abi

extern "C" uint32_t velto_abi_version(void) {
  return VELTO_ABI_VERSION;
}

extern "C" velto_status velto_expand(std::uint32_t derive, const char* input, size_t input_len,
                                     char** output, size_t* output_len) {
  using velto::abi::answer;
  using velto::abi::run_derive;
  *output = nullptr;
  *output_len = 0;
  try {
    std::string_view source(input == nullptr ? "" : input, input == nullptr ? 0 : input_len);
    velto::Expansion expansion = run_derive(derive, source);
    return answer(expansion.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, expansion.text, {}, output,
                  output_len);
  } catch (const std::bad_alloc&) {
    return VELTO_STATUS_OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    return answer(VELTO_STATUS_ERROR, "internal error: ", fault.what(), output, output_len);
  } catch (...) {
    return answer(VELTO_STATUS_ERROR, "internal error", {}, output, output_len);
  }
}

extern "C" void velto_free(char* text) {
  std::free(text);
}
