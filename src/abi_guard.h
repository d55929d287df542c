// What every entry of the C interface shares: answering a text in memory that velto_free
// releases, and running the core so that no exception leaves it.
#pragma once

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "lib.h"
#include "velto.h"

namespace velto::abi {

// Stores `head` followed by `tail` in memory that velto_free releases; allocates with malloc
// and nothing else, so that it cannot throw even inside a handler.
inline velto_status answer(velto_status status, std::string_view head, std::string_view tail,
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

// A view of `len` bytes at `data`, empty for a null pointer.
inline std::string_view bytes_at(const void* data, size_t len) {
  return data == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(data), len);
}

// Runs `produce`, which answers an `Expansion`, and stores its text for the caller; every
// exception becomes a status with an error text, exhausted memory one without.
template <typename Produce>
velto_status guarded(Produce produce, char** output, size_t* output_len) {
  *output = nullptr;
  *output_len = 0;
  try {
    Expansion expansion = produce();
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

}  // namespace velto::abi
