// What the lexer's two files share: the source text, read by position, and the literal
// readers of lexer_literal.cc, which the token loop of lexer.cc calls where a literal starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/chars.h"
#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"
#include "syntax/utf8.h"

namespace velto::syntax::lexing {

// What reading past the end of the source gives: a value that is no code point.
inline constexpr std::uint32_t kEof = 0xFFFFFFFF;

// The text being lexed, read by position. The text is well-formed UTF-8: the lexer checks all
// of it before it reads any of it.
class Source {
 public:
  explicit Source(std::string_view text)
      : text_(text), bytes_(reinterpret_cast<const unsigned char*>(text.data())) {}

  std::string_view text() const { return text_; }
  std::size_t size() const { return text_.size(); }
  const unsigned char* bytes() const { return bytes_; }
  std::string_view slice(std::size_t begin, std::size_t end) const {
    return text_.substr(begin, end - begin);
  }

  // The byte at `pos`, or kEof past the end.
  std::uint32_t byte_at(std::size_t pos) const { return pos < text_.size() ? bytes_[pos] : kEof; }

  // The code point at `pos`, or kEof past the end; its length in bytes (0 past the end) goes
  // to `length` when it is given.
  std::uint32_t char_at(std::size_t pos, std::size_t* length = nullptr) const {
    if (pos >= text_.size()) {
      if (length) *length = 0;
      return kEof;
    }
    if (bytes_[pos] < 0x80) {
      if (length) *length = 1;
      return bytes_[pos];
    }
    const Utf8Char decoded = decode_utf8(text_.substr(pos));
    if (length) *length = decoded.length;
    return decoded.code_point;
  }

  // The end of the run of identifier characters that starts at `pos`.
  std::size_t identifier_end(std::size_t pos) const {
    for (;;) {
      if (pos < text_.size() && bytes_[pos] < 0x80) {
        if (!is_id_continue(bytes_[pos])) return pos;
        ++pos;
        continue;
      }
      std::size_t length;
      if (!is_id_continue(char_at(pos, &length))) return pos;
      pos += length;
    }
  }

  // The end of the suffix of a literal whose quote or digits end at `pos`: an identifier, or
  // nothing.
  std::size_t suffix_end(std::size_t pos) const {
    return is_id_start(char_at(pos)) ? identifier_end(pos) : pos;
  }

 private:
  std::string_view text_;
  const unsigned char* bytes_;
};

// A character as messages show it: itself when it is printable ASCII, otherwise `\u{...}`.
std::string describe_char(std::uint32_t c);

// A literal token found in the source: its kind and the position just past it, suffix
// included.
struct LiteralEnd {
  LitKind kind;
  std::size_t end;
};

// The number literal that starts at `start`, a decimal digit: an integer in any base or a
// decimal float.
Result<LiteralEnd> lex_number(const Source& source, std::size_t start);

// The kind of the quoted literal that a prefix begins at `start`: `b'` a byte, `b"` a byte
// string, `c"` a C string, and `r`, `br` or `cr` before `"` or `#` a raw string of either kind;
// `r#` before an identifier character begins a raw identifier instead. Nothing when no such
// prefix is there. Asked at every identifier that starts with `r`, `b` or `c`.
inline Maybe<LitKind> prefixed_literal_at(const Source& source, std::size_t start) {
  const std::uint32_t next = source.byte_at(start + 1);
  const bool raw_quote = source.byte_at(start + 2) == '"' || source.byte_at(start + 2) == '#';
  switch (source.byte_at(start)) {
    case 'r':
      if (next == '"' || (next == '#' && !is_id_start(source.char_at(start + 2)))) {
        return LitKind::StrRaw;
      }
      break;
    case 'b':
      if (next == '\'') return LitKind::Byte;
      if (next == '"') return LitKind::ByteStr;
      if (next == 'r' && raw_quote) return LitKind::ByteStrRaw;
      break;
    case 'c':
      if (next == '"') return LitKind::CStr;
      if (next == 'r' && raw_quote) return LitKind::CStrRaw;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The quoted literal of `kind` that starts at `start`: at its quote for a string or character,
// at its prefix for any other kind.
Result<LiteralEnd> lex_quoted(const Source& source, std::size_t start, LitKind kind);

}  // namespace velto::syntax::lexing
