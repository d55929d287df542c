// The C interface's derive entry, its version and velto_free; the other entries are in the
// parts of the core they serve (src/printout/, src/codegen/, src/proto/) and share
// src/c_interface/entry_guard.h.
#include "c_interface/entry_guard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "derive/derives.h"

namespace velto::abi {

velto_status answer(velto_status status, std::string_view head, std::string_view tail,
                    char** output, size_t* output_len) {
  size_t length = head.size() + tail.size();
  // The extra byte holds the terminator and also keeps the request above zero bytes, so an empty
  // text still yields memory that the caller can release. For "internal error: " (16 bytes) and a
  // tail of 4, 21 bytes are taken and the length answered is 20.
  char* out = static_cast<char*>(std::malloc(length + 1));
  if (out == nullptr) return VELTO_STATUS_OUT_OF_MEMORY;
  // An empty view may hold a null pointer, which memcpy does not accept even for zero bytes.
  if (!head.empty()) std::memcpy(out, head.data(), head.size());
  if (!tail.empty()) std::memcpy(out + head.size(), tail.data(), tail.size());
  out[length] = '\0';
  *output = out;
  *output_len = length;
  return status;
}

}  // namespace velto::abi

extern "C" uint32_t velto_abi_version(void) {
  return VELTO_ABI_VERSION;
}

extern "C" velto_status velto_expand(std::uint32_t derive, const char* input, size_t input_len,
                                     char** output, size_t* output_len) {
  return velto::abi::guarded(output, output_len, [&] {
    velto::Expansion expansion = velto::expand(derive, velto::abi::caller_text(input, input_len));
    // The text is copied while `expansion` is still alive. A failed expansion takes the same way,
    // so its error text is also released with velto_free.
    return velto::abi::answer(expansion.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, expansion.text,
                              {}, output, output_len);
  });
}

namespace velto::abi {
namespace {

// Shifting writes the least significant byte first whatever the host's byte order: 258 becomes 02
// 01 00 00.
void append_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out += static_cast<char>((value >> shift) & 0xFF);
}

// The errors of `diagnosis` framed as velto.h describes for velto_expand_diagnostics.
std::string framed_errors(const Diagnosis& diagnosis) {
  // The frame states no number of errors, so a reader goes on until the bytes end. One error with
  // a text of 5 bytes makes 4 + 12 + 5 = 21 bytes.
  std::string out;
  append_u32(out, diagnosis.token_count);
  for (const PlacedError& error : diagnosis.errors) {
    append_u32(out, error.place.first);
    append_u32(out, error.place.last);
    append_u32(out, static_cast<std::uint32_t>(error.text.size()));
    out += error.text;
  }
  return out;
}

}  // namespace
}  // namespace velto::abi

extern "C" velto_status velto_expand_diagnostics(std::uint32_t derive, const char* input,
                                                 size_t input_len, char** output,
                                                 size_t* output_len) {
  return velto::abi::guarded(output, output_len, [&] {
    velto::Diagnosis diagnosis = velto::diagnose(derive, velto::abi::caller_text(input, input_len));
    if (diagnosis.ok) {
      return velto::abi::answer(VELTO_STATUS_OK, diagnosis.code, {}, output, output_len);
    }
    // The frame may hold zero bytes, so its end follows from `*output_len` and not from the
    // terminator.
    return velto::abi::answer(VELTO_STATUS_ERROR, velto::abi::framed_errors(diagnosis), {}, output,
                              output_len);
  });
}

// Pairs with the malloc in `answer`, so that memory returns to the allocator it came from; a null
// pointer does nothing.
extern "C" void velto_free(char* text) {
  std::free(text);
}
