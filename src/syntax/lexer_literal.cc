// The lexer's literal readers: numbers in every base, strings, raw strings, C strings,
// characters and bytes, each followed by its suffix. A literal is checked as the compiler's
// lexer checks it, its quoted bodies through the escape walker, and a malformed one is an
// error value with the compiler's wording.
#include <string>

#include "syntax/escape.h"
#include "syntax/lexer_internal.h"

namespace velto::syntax::lexing {

namespace {

// A run of digits and underscores: where it ends, and whether it holds any digit.
struct DigitRun {
  std::size_t end;
  // A run such as `__` leaves this false even though `end` has moved past it.
  bool any;
};

// Outside base 16 the run takes all ten decimal digits, whatever the base. `0b12` is therefore
// scanned as one literal that lex_number can reject whole, not split into `0b1` and `2`. The end
// of the source stops the loop, since kEof is neither a digit nor `_`.
DigitRun digit_run(const Source& source, std::size_t pos, bool hex) {
  bool any = false;
  for (;; ++pos) {
    const std::uint32_t c = source.byte_at(pos);
    if (hex ? is_hex_digit(c) : is_dec_digit(c)) {
      any = true;
    } else if (c != '_') {
      return {pos, any};
    }
  }
}

// The end of the exponent whose `e` or `E` is at `pos`: an optional sign, then digits and
// underscores; `any_digit` tells whether a digit was among them.
std::size_t exponent_end(const Source& source, std::size_t pos, bool& any_digit) {
  ++pos;
  const std::uint32_t sign = source.byte_at(pos);
  if (sign == '+' || sign == '-') ++pos;
  const DigitRun digits = digit_run(source, pos, false);
  // Reported, not raised as an error here, so that lex_number can first take in the suffix and
  // quote the whole literal in its message. `1e+` and `1e_` both give false.
  any_digit = digits.any;
  return digits.end;
}

// The base that the prefix at `start` (`0b`, `0o`, `0x`) gives, or 10 without one.
unsigned number_base(const Source& source, std::size_t start) {
  // A zero before anything but a lowercase base letter is plain decimal: `0`, `07`, `0.5`. In
  // `0X1f` the number is `0` and `X1f` is read as its suffix.
  if (source.byte_at(start) != '0') return 10;
  switch (source.byte_at(start + 1)) {
    case 'b':
      return 2;
    case 'o':
      return 8;
    case 'x':
      return 16;
    default:
      return 10;
  }
}

// The lexer's wording of `fault`, found at `at` in a literal of `form`.
Error quoted_error(const Source& source, QuotedFault fault, std::size_t at, Quoted form, bool raw) {
  // For an escape fault `at` is the backslash. In `\xFF` the `x` is at `at + 1` and the two digits
  // are at `at + 2` and `at + 3`.
  switch (fault) {
    case QuotedFault::None:
    // lex_string words an unterminated body itself before it gets here.
    case QuotedFault::Unterminated:
      break;
    case QuotedFault::UnknownEscape:
      return Error("unknown character escape: `" + describe_char(source.char_at(at + 1)) + "`");
    case QuotedFault::HexDigits:
      return Error(
          "invalid character in numeric character escape: expected two hex digits after `\\x`");
    case QuotedFault::HexOutOfRange:
      return Error("out of range hex escape: `\\x" + describe_char(source.byte_at(at + 2)) +
                   describe_char(source.byte_at(at + 3)) + "` (must be at most \\x7F)");
    case QuotedFault::UnicodeInBytes:
      return Error("unicode escape in byte string");
    case QuotedFault::UnicodeBrace:
      return Error("incorrect unicode escape sequence: expected `{`");
    case QuotedFault::UnicodeDigit:
      return Error("invalid character in unicode escape: expected hex digits and `}`");
    case QuotedFault::UnicodeOverlong:
      return Error("overlong unicode escape: at most 6 hex digits");
    case QuotedFault::UnicodeEmpty:
      return Error("empty unicode escape: `\\u{}`");
    case QuotedFault::UnicodeTooLarge:
      return Error("invalid unicode character escape: above 10FFFF");
    case QuotedFault::UnicodeSurrogate:
      return Error("invalid unicode character escape: unicode escape must not be a surrogate");
    case QuotedFault::NonAscii:
      if (form == Quoted::Byte) return Error("non-ASCII character in byte literal");
      return Error(raw ? "non-ASCII character in raw byte string literal"
                       : "non-ASCII character in byte string literal");
    case QuotedFault::NulInCString:
      return Error("null characters in C string literals are not supported");
  }
  return Error("unterminated escape at end of input");
}

// A string, byte string or C string whose body starts at `body`.
Result<LiteralEnd> lex_string(const Source& source, std::size_t body, Quoted form, LitKind kind) {
  std::size_t pos = body;
  // The walker is given the whole source, not a slice, so `pos` stays a source position. It comes
  // back at the closing quote on success, which the suffix search below relies on, and at the
  // fault otherwise.
  const QuotedFault fault = EscapeWalker(source.text(), form).read_until(pos, '"');
  if (fault == QuotedFault::Unterminated) {
    switch (form) {
      case Quoted::ByteStr:
        return Error("unterminated double quote byte string");
      case Quoted::CStr:
        return Error("unterminated C string");
      default:
        return Error("unterminated double quote string");
    }
  }
  if (fault != QuotedFault::None) return quoted_error(source, fault, pos, form, false);
  return LiteralEnd{kind, source.suffix_end(pos + 1)};
}

// A raw string of any kind whose `#` marks, if any, start at `hashes_at`.
Result<LiteralEnd> lex_raw_string(const Source& source, std::size_t hashes_at, Quoted form,
                                  LitKind kind) {
  std::size_t pos = hashes_at;
  std::size_t hashes = 0;
  while (source.byte_at(pos) == '#') {
    ++hashes;
    ++pos;
  }
  // Tested after the whole run is counted: 255 marks pass and 256 fail. The limit also bounds how
  // many marks are compared after each quote below.
  if (hashes > 255) {
    return Error("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols");
  }
  if (source.byte_at(pos) != '"') {
    const std::uint32_t c = source.char_at(pos);
    // Tested first, because describe_char would spell kEof out as if it were a character.
    if (c == kEof) return Error("unterminated raw string");
    return Error("found invalid character; only `#` is allowed in raw string delimitation: " +
                 describe_char(c));
  }
  std::size_t body = pos + 1;
  // Each quote is only a candidate for the closing one. In `r##"a"#b"##` the body starts at 4. The
  // quote at 5 has one `#` after it, so the search resumes at 6. The quote at 8 has two, so the
  // literal ends at 8 + 1 + 2 = 11.
  for (std::size_t from = body;;) {
    const std::size_t quote = source.text().find('"', from);
    if (quote == std::string_view::npos) return Error("unterminated raw string");
    std::size_t closing = 0;
    // Counting stops at `hashes`, so a surplus `#` is left for the next token. With no marks the
    // first quote closes the string.
    while (closing < hashes && source.byte_at(quote + 1 + closing) == '#')
      ++closing;
    if (closing == hashes) {
      // The body is checked only once its end is known, so a missing closer is reported ahead of
      // any bad character inside.
      const QuotedFault fault = EscapeWalker(source.text(), form).read_raw(body, quote);
      if (fault != QuotedFault::None) return quoted_error(source, fault, body, form, true);
      return LiteralEnd{kind, source.suffix_end(quote + 1 + hashes)};
    }
    from = quote + 1;
  }
}

// Where a character or byte literal whose body starts at `body` ends, found as the compiler's
// lexer finds it: just past the closing quote, or nothing when it is unterminated.
Maybe<std::size_t> quoted_char_end(const Source& source, std::size_t body) {
  std::size_t pos = body;
  std::size_t first_length;
  const std::uint32_t first = source.char_at(pos, &first_length);
  // One character directly followed by a quote is accepted here whatever it is. This lets `'/'`
  // through, which the loop below would refuse, and finds an end for `'''`, which lex_quoted_char
  // then rejects with its own message.
  if (first != '\\' && first != kEof && source.char_at(pos + first_length) == '\'') {
    return pos + first_length + 1;
  }
  for (;;) {
    std::size_t length;
    const std::uint32_t c = source.char_at(pos, &length);
    // For `''` this returns `body + 1`, which the caller sees as an empty literal.
    if (c == '\'') return pos + 1;
    // A slash or a line break gives up the search, so a missing quote does not swallow the lines
    // that follow. A line break directly before a quote is let through.
    if (c == kEof || c == '/' || (c == '\n' && source.char_at(pos + 1) != '\'')) {
      return std::nullopt;
    }
    if (c == '\\') {
      // `length` now holds the size of the escaped character, so the two steps below pass the
      // backslash and that character together, and `\'` does not close the literal. After a
      // backslash at the very end the length is 0, and the next round reads kEof.
      source.char_at(pos + 1, &length);
      ++pos;
    }
    pos += length;
  }
}

// A character or byte literal whose body starts at `body`: one character or one escape.
Result<LiteralEnd> lex_quoted_char(const Source& source, std::size_t start, std::size_t body,
                                   Quoted form, LitKind kind) {
  const char* what = form == Quoted::Byte ? "byte literal" : "character literal";
  const Maybe<std::size_t> end = quoted_char_end(source, body);
  if (!end) return Error(std::string("unterminated ") + what);
  // The end lies past the closing quote, so this is the position of the quote itself and never
  // less than `body`.
  const std::size_t body_end = *end - 1;
  if (body_end == body) return Error(std::string("empty ") + what);
  const std::uint32_t c = source.char_at(body);
  // Only `'''` gets here, since `''` was caught as empty above.
  if (c == '\'') return Error(std::string(what) + " `'` must be escaped: `\\'`");
  if (c == '\n' || c == '\r' || c == '\t') {
    return Error(std::string(what) + " must escape the control character " + describe_char(c));
  }
  EscapeWalker walker(source.text(), form);
  std::size_t pos = body;
  const QuotedFault fault = c == '\\' ? walker.read_escape(pos) : walker.read_char(pos);
  if (fault != QuotedFault::None) return quoted_error(source, fault, pos, form, false);
  // Exactly one character or escape must fill the body. For `'ab'` the walker stops at `body + 1`
  // while the quote is at `body + 2`.
  if (pos != body_end) {
    return Error(std::string(what) + " may only contain one codepoint: `" +
                 std::string(source.slice(start, *end)) + "`");
  }
  return LiteralEnd{kind, source.suffix_end(*end)};
}

}  // namespace

std::string describe_char(std::uint32_t c) {
  if (is_ascii_printable(c)) return std::string(1, static_cast<char>(c));
  static const char* digits = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "\\u{" + hex + "}";
}

// The scan runs to the end of the suffix before any error is returned, so that messages quote the
// whole literal.
Result<LiteralEnd> lex_number(const Source& source, std::size_t start) {
  const unsigned base = number_base(source, start);
  const std::size_t digits_start = base == 10 ? start : start + 2;
  // In base 16 `e` and `f` are digits, so `0x1e5` is a single run with no exponent and `0x1f32`
  // has no suffix.
  const DigitRun digits = digit_run(source, digits_start, base == 16);
  const bool empty_int = base != 10 && !digits.any;
  std::size_t pos = digits.end;
  bool is_float = false;
  bool exponent_digits = true;
  if (!empty_int) {
    const std::uint32_t c = source.byte_at(pos);
    // The dot belongs to the number only if neither a second dot nor an identifier follows. `1.`
    // is a float, while `1..2` and `1.max(2)` leave the dot to later tokens, and so does `1.e5`.
    if (c == '.' && source.byte_at(pos + 1) != '.' && !is_id_start(source.char_at(pos + 1))) {
      is_float = true;
      ++pos;
      if (is_dec_digit(source.byte_at(pos))) {
        pos = digit_run(source, pos, false).end;
        const std::uint32_t e = source.byte_at(pos);
        if (e == 'e' || e == 'E') pos = exponent_end(source, pos, exponent_digits);
      }
    } else if (c == 'e' || c == 'E') {
      // Reached for `1e5`, and also for `0b1e5`, which is refused below as a binary float.
      is_float = true;
      pos = exponent_end(source, pos, exponent_digits);
    }
  }
  pos = source.suffix_end(pos);
  const std::string_view text = source.slice(start, pos);
  if (empty_int) return Error("no valid digits found for number `" + std::string(text) + "`");
  if (!exponent_digits) {
    return Error("expected at least one digit in exponent: `" + std::string(text) + "`");
  }
  if (is_float && base != 10) {
    const char* name = base == 2 ? "binary" : base == 8 ? "octal" : "hexadecimal";
    return Error(std::string(name) + " float literal is not supported: `" + std::string(text) +
                 "`");
  }
  // Bases 10 and 16 need no such check, since digit_run admits only their digits. In `0b12` the
  // second digit gives 2 >= 2 and is refused.
  if (base == 2 || base == 8) {
    for (std::size_t k = digits_start; k < digits.end; ++k) {
      const std::uint32_t c = source.byte_at(k);
      if (c != '_' && c - '0' >= base) {
        return Error("invalid digit for a base " + std::to_string(base) + " literal: `" +
                     std::string(text) + "`");
      }
    }
  }
  // The suffix does not affect the kind: `1f32` is an Integer here, and read_decimal_number in
  // lit.cc turns it into a float.
  return LiteralEnd{is_float ? LitKind::Float : LitKind::Integer, pos};
}

// The offsets step over the prefix. Raw forms start just past the `r`, at the marks or the quote,
// while the other forms start past the opening quote, at the body.
Result<LiteralEnd> lex_quoted(const Source& source, std::size_t start, LitKind kind) {
  switch (kind) {
    case LitKind::Str:
      return lex_string(source, start + 1, Quoted::Str, kind);
    case LitKind::ByteStr:
      return lex_string(source, start + 2, Quoted::ByteStr, kind);
    case LitKind::CStr:
      return lex_string(source, start + 2, Quoted::CStr, kind);
    case LitKind::StrRaw:
      return lex_raw_string(source, start + 1, Quoted::Str, kind);
    case LitKind::ByteStrRaw:
      return lex_raw_string(source, start + 2, Quoted::ByteStr, kind);
    case LitKind::CStrRaw:
      return lex_raw_string(source, start + 2, Quoted::CStr, kind);
    case LitKind::Char:
      return lex_quoted_char(source, start, start + 1, Quoted::Char, kind);
    case LitKind::Byte:
      return lex_quoted_char(source, start, start + 2, Quoted::Byte, kind);
    case LitKind::Integer:
    case LitKind::Float:
      break;
  }
  // Numbers belong to lex_number. Passing their kind here yields an error value, not a crash.
  return Error("internal error: a number is no quoted literal");
}

}  // namespace velto::syntax::lexing
