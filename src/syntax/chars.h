// The character classes of Rust source text, defined once for the lexer, the literal and
// number readers and the token builders. Each takes a code point; bytes of UTF-8 text that are
// not ASCII are never digits, white space or punctuation.
#pragma once

#include <cstdint>

namespace velto::syntax {

constexpr bool is_dec_digit(std::uint32_t c) {
  return c >= '0' && c <= '9';
}

constexpr bool is_hex_digit(std::uint32_t c) {
  return is_dec_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of a hex digit (`0` to `9`, `a` to `f`, `A` to `F`); `c` must be one.
constexpr std::uint32_t hex_digit_value(std::uint32_t c) {
  if (is_dec_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// White space between tokens: the ASCII white space characters and the five other characters
// that Rust counts as white space (next line, the two direction marks, the line and paragraph
// separators).
constexpr bool is_ascii_white_space(std::uint32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
constexpr bool is_unicode_white_space(std::uint32_t c) {
  return c == 0x85 || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029;
}

// What a backslash before a line break in a string literal skips: the line break and the
// spaces, tabs and line breaks after it.
constexpr bool is_continuation_white_space(std::uint32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Identifiers: an ASCII letter or `_`, then letters, digits and `_`. Any code point beyond
// ASCII that is not white space counts as a letter.
constexpr bool is_id_start(std::uint32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  return c <= 0x10FFFF && !is_unicode_white_space(c);
}
constexpr bool is_id_continue(std::uint32_t c) {
  return is_id_start(c) || is_dec_digit(c);
}

// The characters that are punct tokens, one per token.
constexpr bool is_punct_char(std::uint32_t c) {
  switch (c) {
    case '=':
    case '<':
    case '>':
    case '!':
    case '~':
    case '+':
    case '-':
    case '*':
    case '/':
    case '%':
    case '^':
    case '&':
    case '|':
    case '@':
    case '.':
    case ',':
    case ';':
    case ':':
    case '#':
    case '$':
    case '?':
    case '\'':
      return true;
    default:
      return false;
  }
}

// The printable ASCII characters, from the space to `~`: the characters that messages and
// literal builders write as themselves.
constexpr bool is_ascii_printable(std::uint32_t c) {
  return c >= 0x20 && c < 0x7F;
}

}  // namespace velto::syntax
