// What every entry of the C interface shares: answering a text in memory that velto_free
// releases, and the guard that turns every exception the standard library may raise
// (exhausted memory above all) into a status, since an exception or abort inside the core
// would kill the user's compiler.
#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <string_view>

#include "velto.h"

namespace velto::abi {

// Stores `head` followed by `tail`, NUL-terminated, in `*output` and its length in
// `*output_len`, and answers `status`; VELTO_STATUS_OUT_OF_MEMORY, leaving both untouched,
// when the memory cannot be had. Allocates with malloc and nothing else, so that it cannot
// throw even inside a handler.
velto_status answer(velto_status status, std::string_view head, std::string_view tail,
                    char** output, size_t* output_len);

// Clears `*output` and `*output_len`, then answers what `body` answers. An exception that
// leaves `body` becomes the status: out of memory, or an error whose text, in `*output`, is
// "internal error" and what the exception says.
template <typename Body>
velto_status guarded(char** output, size_t* output_len, Body&& body) noexcept {
  *output = nullptr;
  *output_len = 0;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return VELTO_STATUS_OUT_OF_MEMORY;
  } catch (const std::exception& fault) {
    return answer(VELTO_STATUS_ERROR, "internal error: ", fault.what(), output, output_len);
  } catch (...) {
    return answer(VELTO_STATUS_ERROR, "internal error", {}, output, output_len);
  }
}

// `text` of a caller's (pointer, length) pair; a null pointer is the empty text.
inline std::string_view caller_text(const char* text, size_t length) {
  return text == nullptr ? std::string_view() : std::string_view(text, length);
}

}  // namespace velto::abi
