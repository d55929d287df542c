// UTF-8, decoded and encoded in one place: the lexer refuses input that is not well-formed
// UTF-8 and reads code points from the input it accepted, the escape walker writes the code
// points of `\u{...}` escapes, and the literal builders escape what is not text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velto::syntax {

// One decoded code point and the length of its sequence in bytes.
struct Utf8Char {
  std::uint32_t code_point = 0;
  std::size_t length = 0;  // 0 when the sequence is malformed or `s` is empty
};

// The well-formed UTF-8 sequence at the start of `s`. Overlong forms, surrogates, code points
// above U+10FFFF and truncated sequences are malformed.
inline Utf8Char decode_utf8(std::string_view s) {
  if (s.empty()) return {};
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  std::uint32_t smallest;
  std::uint32_t code_point;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    smallest = 0x80;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    smallest = 0x800;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    smallest = 0x10000;
    code_point = lead & 0x07;
  } else {
    return {};
  }
  if (s.size() < length) return {};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[k]);
    if ((next & 0xC0) != 0x80) return {};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < smallest || code_point > 0x10FFFF || surrogate) return {};
  return {code_point, length};
}

// True when all of `s` is well-formed UTF-8.
bool valid_utf8(std::string_view s);

// Appends the UTF-8 sequence of `code_point`, a Unicode scalar value.
void append_utf8(std::string& out, std::uint32_t code_point);

}  // namespace velto::syntax
