// The text between the quotes of a character, byte, string or C string literal, read by one
// walker: the lexer checks with it that a literal is well formed, and the literal reader
// decodes with it the literal's value, so that both accept exactly the same literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/error.h"

namespace velto::syntax {

// The quoted literal forms, for the escapes and characters that each admits:
//   Char, Str: `\x` up to 0x7F, `\u{...}`, any character;
//   Byte, ByteStr: `\x` of any byte, no `\u{...}`, ASCII characters only;
//   CStr: `\x` of any byte and `\u{...}`, but no NUL, whether written or escaped.
// The string forms also continue over a backslash before a line break, skipping the break and
// the white space after it.
enum class Quoted : std::uint8_t { Char, Str, Byte, ByteStr, CStr };

// What makes the body of a quoted literal malformed.
enum class QuotedFault : std::uint8_t {
  None,
  Unterminated,      // the text ends after a backslash, or before the closing quote
  UnknownEscape,     // a backslash before a character that begins no escape of the form
  HexDigits,         // `\x` not followed by two hex digits
  HexOutOfRange,     // `\x80` or above in a character or string
  UnicodeInBytes,    // `\u` in a byte or byte string
  UnicodeBrace,      // `\u` not followed by `{`
  UnicodeDigit,      // in `\u{...}`, something other than hex digits, later `_` and `}`
  UnicodeOverlong,   // `\u{...}` with more than six hex digits
  UnicodeEmpty,      // `\u{}`
  UnicodeTooLarge,   // `\u{...}` above 10FFFF
  UnicodeSurrogate,  // `\u{...}` from D800 to DFFF
  NonAscii,          // a character above 0x7F in a byte or byte string
  NulInCString,      // NUL in a C string
};

// Reads the body of one quoted literal from a given position. A read that succeeds answers
// `QuotedFault::None` and moves the position past what it read; one that fails answers the
// fault and leaves the position at the character, or at the backslash of the escape, where it
// found it. Given an output string, the walker decodes: it appends the text or the bytes that
// it reads. Without one it only checks.
class EscapeWalker {
 public:
  EscapeWalker(std::string_view text, Quoted form, std::string* out = nullptr)
      : text_(text), form_(form), out_(out) {}

  // One escape, whose backslash is at `pos`.
  QuotedFault read_escape(std::size_t& pos);
  // One character, as written; at `pos` is no backslash.
  QuotedFault read_char(std::size_t& pos);
  // The escape or the character at `pos`, which is inside the text.
  QuotedFault read_next(std::size_t& pos);
  // Characters and escapes up to the first `quote` that no backslash escapes, where `pos`
  // stops; `Unterminated` when the text ends first.
  QuotedFault read_until(std::size_t& pos, char quote);
  // The body of a raw literal, from `pos` up to `end`: characters as written, no escapes.
  QuotedFault read_raw(std::size_t& pos, std::size_t end);

 private:
  // The byte at `pos`, or a value that is no character past the end.
  std::uint32_t byte_at(std::size_t pos) const {
    return pos < text_.size() ? static_cast<unsigned char>(text_[pos]) : 0xFFFFFFFF;
  }
  QuotedFault check_byte(unsigned char c) const;
  QuotedFault put_char(char c);
  QuotedFault put_byte(std::uint32_t byte);
  QuotedFault read_hex(std::size_t& pos);
  QuotedFault read_unicode(std::size_t& pos);
  std::size_t skip_continuation(std::size_t pos) const;

  std::string_view text_;
  Quoted form_;
  std::string* out_;
};

// The value of `body`, the whole text between the quotes of a non-raw literal of `form`: the
// UTF-8 text of a character or string, the bytes of a byte, byte string or C string. A body
// that does not read fails with "invalid escape in literal", "out of range hex escape",
// "invalid unicode escape in literal", "unicode escape in byte string", "non-ASCII character in
// byte literal" or "null characters in C string literals are not supported".
Result<std::string> unescape(std::string_view body, Quoted form);

}  // namespace velto::syntax
