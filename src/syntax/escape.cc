/*
 * Walks the body of a quoted literal one character or escape at a time, checking it against the
 * rules of its form and, when an output string is set, decoding it in the same pass. A backslash
 * leads to the escape reader, anything else to the character reader. NUL in a C string has to be
 * caught on three paths: as a plain byte, as a byte escape and as a Unicode escape. Decoding a
 * whole body stops at the first fault and turns it into an error message.
 */
#include "syntax/escape.h"

#include "syntax/chars.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

bool is_byte_form(Quoted form) {
  return form == Quoted::Byte || form == Quoted::ByteStr;
}

bool is_text_form(Quoted form) {
  return form == Quoted::Char || form == Quoted::Str;
}

bool is_string_form(Quoted form) {
  return form == Quoted::Str || form == Quoted::ByteStr || form == Quoted::CStr;
}

// The message of a literal whose value does not read. The lexer, which has the source at
// hand, words the same faults in more detail.
const char* unescape_message(QuotedFault fault) {
  switch (fault) {
    case QuotedFault::None:
    case QuotedFault::Unterminated:
    case QuotedFault::UnknownEscape:
    case QuotedFault::HexDigits:
      return "invalid escape in literal";
    case QuotedFault::HexOutOfRange:
      return "out of range hex escape";
    case QuotedFault::UnicodeInBytes:
      return "unicode escape in byte string";
    case QuotedFault::UnicodeBrace:
    case QuotedFault::UnicodeDigit:
    case QuotedFault::UnicodeOverlong:
    case QuotedFault::UnicodeEmpty:
    case QuotedFault::UnicodeTooLarge:
    case QuotedFault::UnicodeSurrogate:
      return "invalid unicode escape in literal";
    case QuotedFault::NonAscii:
      return "non-ASCII character in byte literal";
    case QuotedFault::NulInCString:
      return "null characters in C string literals are not supported";
  }
  return "invalid escape in literal";
}

}  // namespace

QuotedFault EscapeWalker::check_byte(unsigned char c) const {
  if (c >= 0x80 && is_byte_form(form_)) return QuotedFault::NonAscii;
  if (c == 0 && form_ == Quoted::CStr) return QuotedFault::NulInCString;
  return QuotedFault::None;
}

QuotedFault EscapeWalker::put_char(char c) {
  if (out_ != nullptr) *out_ += c;
  return QuotedFault::None;
}

// A byte written as `\0` or `\x..`.
QuotedFault EscapeWalker::put_byte(std::uint32_t byte) {
  if (byte == 0 && form_ == Quoted::CStr) return QuotedFault::NulInCString;
  if (byte > 0x7F && is_text_form(form_)) return QuotedFault::HexOutOfRange;
  return put_char(static_cast<char>(byte));
}

QuotedFault EscapeWalker::read_char(std::size_t& pos) {
  const auto c = static_cast<unsigned char>(text_[pos]);
  const QuotedFault fault = check_byte(c);
  if (fault != QuotedFault::None) return fault;
  std::size_t length = 1;
  // The byte forms have already refused such a byte in check_byte, so only text and C strings get
  // here.
  if (c >= 0x80) {
    // A malformed sequence can only come from a token built by hand; it is read byte by byte.
    const std::size_t decoded = decode_utf8(text_.substr(pos)).length;
    if (decoded > 0) length = decoded;
  }
  if (out_ != nullptr) out_->append(text_.substr(pos, length));
  pos += length;
  return QuotedFault::None;
}

// `\x` followed by two hex digits; `pos` is just past the `x`.
QuotedFault EscapeWalker::read_hex(std::size_t& pos) {
  const std::uint32_t high = byte_at(pos);
  const std::uint32_t low = byte_at(pos + 1);
  if (!is_hex_digit(high) || !is_hex_digit(low)) return QuotedFault::HexDigits;
  pos += 2;
  // For `\x4A` this is 4 * 16 + 10 = 74, the letter J. `\x80` gives 128, which put_byte refuses in
  // a character or string but stores as one raw byte in the other forms.
  return put_byte(hex_digit_value(high) * 16 + hex_digit_value(low));
}

// `\u{...}`: one to six hex digits, underscores allowed after the first, naming a Unicode
// scalar value; `pos` is just past the `u`.
QuotedFault EscapeWalker::read_unicode(std::size_t& pos) {
  if (is_byte_form(form_)) return QuotedFault::UnicodeInBytes;
  if (byte_at(pos) != '{') return QuotedFault::UnicodeBrace;
  std::uint32_t value = 0;
  int digits = 0;
  for (++pos;; ++pos) {
    const std::uint32_t d = byte_at(pos);
    if (d == '}') break;
    if (d == '_' && digits > 0) continue;
    if (!is_hex_digit(d)) return QuotedFault::UnicodeDigit;
    if (++digits > 6) return QuotedFault::UnicodeOverlong;
    value = value * 16 + hex_digit_value(d);
  }
  ++pos;
  if (digits == 0) return QuotedFault::UnicodeEmpty;
  if (value > 0x10FFFF) return QuotedFault::UnicodeTooLarge;
  if (value >= 0xD800 && value <= 0xDFFF) return QuotedFault::UnicodeSurrogate;
  if (value == 0 && form_ == Quoted::CStr) return QuotedFault::NulInCString;
  if (out_ != nullptr) append_utf8(*out_, value);
  return QuotedFault::None;
}

std::size_t EscapeWalker::skip_continuation(std::size_t pos) const {
  while (pos < text_.size() && is_continuation_white_space(byte_at(pos)))
    ++pos;
  return pos;
}

QuotedFault EscapeWalker::read_escape(std::size_t& pos) {
  if (pos + 1 >= text_.size()) return QuotedFault::Unterminated;
  const char c = text_[pos + 1];
  // The readers of longer escapes advance this copy, so a fault found midway still leaves `pos` at
  // the backslash.
  std::size_t next = pos + 2;
  // This stays the answer for a line break in a character or byte literal, and for a carriage
  // return without a line feed, since those cases leave it untouched.
  QuotedFault fault = QuotedFault::UnknownEscape;
  switch (c) {
    case 'n':
      fault = put_char('\n');
      break;
    case 'r':
      fault = put_char('\r');
      break;
    case 't':
      fault = put_char('\t');
      break;
    case '\\':
    case '\'':
    case '"':
      fault = put_char(c);
      break;
    case '0':
      fault = put_byte(0);
      break;
    case 'x':
      fault = read_hex(next);
      break;
    case 'u':
      fault = read_unicode(next);
      break;
    case '\n':
      if (is_string_form(form_)) {
        // The skip begins at the line break itself. With `a`, a backslash, a line feed, two spaces
        // and `b`, it runs from index 2 to 5, and the value is `ab`.
        next = skip_continuation(pos + 1);
        fault = QuotedFault::None;
      }
      break;
    case '\r':
      if (is_string_form(form_) && byte_at(pos + 2) == '\n') {
        next = skip_continuation(pos + 1);
        fault = QuotedFault::None;
      }
      break;
    default:
      break;
  }
  if (fault == QuotedFault::None) pos = next;
  return fault;
}

QuotedFault EscapeWalker::read_next(std::size_t& pos) {
  return text_[pos] == '\\' ? read_escape(pos) : read_char(pos);
}

QuotedFault EscapeWalker::read_until(std::size_t& pos, char quote) {
  const std::size_t size = text_.size();
  while (pos < size) {
    // Printable ASCII other than the quote and the backslash stands for itself in every form,
    // so a run of it is taken whole.
    std::size_t run_end = pos;
    while (run_end < size && text_[run_end] != quote && text_[run_end] != '\\' &&
           is_ascii_printable(static_cast<unsigned char>(text_[run_end]))) {
      ++run_end;
    }
    if (out_ != nullptr) out_->append(text_.substr(pos, run_end - pos));
    pos = run_end;
    if (pos == size || text_[pos] == quote) break;
    // An escape takes the character after its backslash along, so the quote tests above never see
    // an escaped quote: in `a\"b"` the walk stops at index 4, not 2.
    const QuotedFault fault = read_next(pos);
    if (fault != QuotedFault::None) return fault;
  }
  return pos < size ? QuotedFault::None : QuotedFault::Unterminated;
}

QuotedFault EscapeWalker::read_raw(std::size_t& pos, std::size_t end) {
  // Byte forms and C strings need the loop even without output, to find non-ASCII characters and
  // NULs.
  if (is_text_form(form_) && out_ == nullptr) {
    pos = end;  // any character stands for itself
    return QuotedFault::None;
  }
  while (pos < end) {
    const QuotedFault fault = read_char(pos);
    if (fault != QuotedFault::None) return fault;
  }
  return QuotedFault::None;
}

Result<std::string> unescape(std::string_view body, Quoted form) {
  std::string out;
  out.reserve(body.size());
  EscapeWalker walker(body, form, &out);
  std::size_t pos = 0;
  while (pos < body.size()) {
    const QuotedFault fault = walker.read_next(pos);
    if (fault != QuotedFault::None) return Error(unescape_message(fault));
  }
  return out;
}

}  // namespace velto::syntax
