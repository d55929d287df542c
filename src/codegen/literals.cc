/*
 * Turns the default values of string and bytes fields into Rust literal text. Text is checked for
 * UTF-8 and quoted as it stands, while bytes are first decoded from their C escapes and then
 * quoted again under Rust's rules.
 */
#include "codegen/literals.h"

#include <cstdint>
#include <string_view>

#include "syntax/quote.h"
#include "syntax/utf8.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;

namespace {

bool is_octal(char c) {
  return c >= '0' && c <= '7';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the simple escape `\c`, or -1.
int simple_escape(char c) {
  // The two strings run parallel: the position of a letter in the first is that of its byte in the
  // second.
  constexpr std::string_view kNames = "abfnrtv\\'\"?";
  constexpr std::string_view kBytes = "\a\b\f\n\r\t\v\\'\"?";
  std::size_t at = kNames.find(c);
  return at == std::string_view::npos ? -1 : kBytes[at];
}

// The bytes of a C-escaped text.
Result<std::string> unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back(text[i]);
      continue;
    }
    // Steps from the backslash to the character after it, and fails if there is none.
    if (++i == text.size()) return Error("escape at the end of \"" + std::string(text) + "\"");
    char c = text[i];
    unsigned value = 0;
    if (is_octal(c)) {
      for (int n = 0; n < 3 && i < text.size() && is_octal(text[i]); ++n, ++i) {
        value = value * 8 + static_cast<unsigned>(text[i] - '0');
      }
      // The loop stops one past the last digit, and the outer loop advances again. `\101` gives
      // 65, the letter A.
      --i;
    } else if (c == 'x' && i + 1 < text.size() && hex_value(text[i + 1]) >= 0) {
      // Reads one character ahead, so `i` ends on the last digit and needs no step back. An `x`
      // without a hex digit falls through to the unknown escape error.
      for (int n = 0; n < 2 && i + 1 < text.size() && hex_value(text[i + 1]) >= 0; ++n) {
        value = value * 16 + static_cast<unsigned>(hex_value(text[++i]));
      }
    } else if (simple_escape(c) >= 0) {
      value = static_cast<unsigned>(simple_escape(c));
    } else {
      return Error("unknown escape \\" + std::string(1, c) + " in \"" + std::string(text) + "\"");
    }
    // Three octal digits can exceed a byte: `\777` is 511 and is cut to 255.
    out.push_back(static_cast<char>(value & 0xff));
  }
  return out;
}

}  // namespace

Result<std::string> string_literal(std::string_view text) {
  // No unescaping takes place here, so a backslash in a text default is a plain character.
  if (!syntax::valid_utf8(text)) return Error("a text default that is not UTF-8");
  return syntax::string_literal_text(text, syntax::HexDigits::TwoLowercase);
}

Result<std::string> byte_string_literal(std::string_view text) {
  VELTO_TRY(bytes, unescape(text));
  return syntax::byte_string_literal_text(bytes, syntax::HexDigits::TwoLowercase);
}

}  // namespace velto::codegen
