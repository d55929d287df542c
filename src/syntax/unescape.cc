/*
 * Decodes the body of a quoted literal in a single left-to-right pass. The loop in `unescape`
 * copies ordinary bytes and hands over to `EscapeReader` after a backslash. The reader appends to
 * the same output string and moves the same index, so the loop resumes just past the escape. The
 * literal's kind decides which decoded values are accepted, both in the reader and for bytes
 * copied as they are.
 */
#include "syntax/unescape.h"

#include <cstdint>

#include "syntax/chars.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

// Answers -1 for a character that is not a hex digit, so callers can test the sign. The casts keep
// bytes above 0x7F from turning negative where `char` is signed.
int hex_value(char c) {
  return is_hex_digit(static_cast<unsigned char>(c))
             ? static_cast<int>(hex_digit_value(static_cast<unsigned char>(c)))
             : -1;
}

// Reads an escape from `body[i]`, just after the backslash, and advances `i` past it.
class EscapeReader {
 public:
  EscapeReader(std::string_view body, QuotedKind kind, std::string& out)
      : body_(body), kind_(kind), out_(out) {}

  Status read(std::size_t& i) {
    if (i >= body_.size()) return Error("invalid escape in literal");
    const char c = body_[i++];
    switch (c) {
      case 'n':
        return put('\n');
      case 'r':
        return put('\r');
      case 't':
        return put('\t');
      case '\\':
      case '\'':
      case '"':
        return put(c);
      case '0':
        return put_byte(0);
      case 'x':
        return read_hex(i);
      case 'u':
        return read_unicode(i);
      case '\n':
        skip_white_space(i);
        return success();
      case '\r':
        // A carriage return counts as a line break only when a line feed follows; alone it is an
        // invalid escape.
        if (i < body_.size() && body_[i] == '\n') {
          skip_white_space(i);
          return success();
        }
        break;
      default:
        break;
    }
    return Error("invalid escape in literal");
  }

 private:
  Status put(char c) {
    out_ += c;
    return success();
  }

  Status put_byte(std::uint32_t byte) {
    if (byte == 0 && kind_ == QuotedKind::CString) {
      return Error("null characters in C string literals are not supported");
    }
    if (byte > 0x7F && kind_ == QuotedKind::Text) return Error("out of range hex escape");
    out_ += static_cast<char>(byte);
    return success();
  }

  Status read_hex(std::size_t& i) {
    // `read` has already consumed the `x`, so `i` is at most the size and the subtraction cannot
    // wrap.
    if (body_.size() - i < 2) return Error("invalid escape in literal");
    const int high = hex_value(body_[i]);
    const int low = hex_value(body_[i + 1]);
    if (high < 0 || low < 0) return Error("invalid escape in literal");
    i += 2;
    return put_byte(static_cast<std::uint32_t>(high * 16 + low));
  }

  // `\u{...}`: one to six hex digits, underscores allowed after the first, naming a Unicode
  // scalar value.
  Status read_unicode(std::size_t& i) {
    const Error invalid("invalid unicode escape in literal");
    if (kind_ == QuotedKind::Bytes) return Error("unicode escape in byte string");
    if (i >= body_.size() || body_[i] != '{') return invalid;
    std::uint32_t code = 0;
    int digits = 0;
    for (++i; i < body_.size() && body_[i] != '}'; ++i) {
      if (body_[i] == '_' && digits > 0) continue;
      const int value = hex_value(body_[i]);
      // The limit of six digits keeps `code` within 24 bits, so the multiplication below cannot
      // overflow.
      if (value < 0 || ++digits > 6) return invalid;
      code = code * 16 + static_cast<std::uint32_t>(value);
    }
    if (i >= body_.size() || digits == 0) return invalid;
    ++i;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return invalid;
    // NUL takes the route that checks for C strings. Other values must not, because `put_byte`
    // refuses anything above 0x7F in text.
    if (code == 0) return put_byte(0);
    append_utf8(out_, code);
    return success();
  }

  void skip_white_space(std::size_t& i) const {
    while (i < body_.size() && is_continuation_white_space(static_cast<unsigned char>(body_[i])))
      ++i;
  }

  std::string_view body_;
  QuotedKind kind_;
  std::string& out_;
};

}  // namespace

Result<std::string> unescape(std::string_view body, QuotedKind kind) {
  std::string out;
  out.reserve(body.size());
  EscapeReader escapes(body, kind, out);
  std::size_t i = 0;
  while (i < body.size()) {
    const char c = body[i++];
    if (c == '\\') {
      VELTO_CHECK(escapes.read(i));
      continue;
    }
    if (kind == QuotedKind::Bytes && static_cast<unsigned char>(c) > 0x7F) {
      return Error("non-ASCII character in byte literal");
    }
    if (kind == QuotedKind::CString && c == '\0') {
      return Error("null characters in C string literals are not supported");
    }
    out += c;
  }
  return out;
}

}  // namespace velto::syntax
