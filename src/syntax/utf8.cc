/*
 * Checks and writes UTF-8. `valid_utf8` passes over ASCII quickly and leaves longer sequences to
 * `decode_utf8`, so both apply the same rules of well-formedness. `append_utf8` does not check its
 * argument; callers must rule out surrogates and values above 0x10FFFF first.
 */
#include "syntax/utf8.h"

#include <cstring>

namespace velto::syntax {

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    // Source text is mostly ASCII: skip it eight bytes at a time while no byte has its high
    // bit set.
    std::uint64_t word;
    while (s.size() - i >= sizeof word) {
      // Copying avoids an unaligned read through a cast pointer, and the mask gives the same
      // answer in either byte order.
      std::memcpy(&word, s.data() + i, sizeof word);
      if ((word & 0x8080808080808080u) != 0) break;
      i += sizeof word;
    }
    if (i == s.size()) break;
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = decode_utf8(s.substr(i)).length;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

void append_utf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  // For example, 0x20AC takes the three-byte branch and becomes E2 82 AC.
  if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (code_point & 0x3F));
}

}  // namespace velto::syntax
