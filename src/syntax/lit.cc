// Literal tokens read into values: strings unescaped, integers in any base turned into
// base-10 digits, suffixes split off.
#include <cstdint>
#include <string>
#include <utility>

#include "syntax/chars.h"
#include "syntax/escape.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/parser_internal.h"

namespace velto::syntax {

namespace {

// Integers in base 2, 8 or 16 are converted digit by digit, which costs the number of digits
// times the length of the result; this bound keeps that cost small for any input.
constexpr std::size_t kMaxRadixDigits = 4096;

constexpr std::uint32_t kLimbBase = 1000000000;  // a limb holds nine decimal digits

Error malformed(const TokenTree& token) {
  return Error("invalid literal `" + token.text + "`");
}

std::string without_underscores(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '_') out += c;
  }
  return out;
}

std::string without_leading_zeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  return digits;
}

// The base-10 digits of `digits` read in `base`: schoolbook multiplication into limbs of
// nine decimal digits, least significant first.
std::string to_decimal(std::string_view digits, std::uint32_t base) {
  std::vector<std::uint32_t> limbs;
  for (char c : digits) {
    std::uint64_t carry = hex_digit_value(static_cast<unsigned char>(c));
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t next = std::uint64_t{limb} * base + carry;
      limb = static_cast<std::uint32_t>(next % kLimbBase);
      carry = next / kLimbBase;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  if (limbs.empty()) return "0";
  std::string out = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs[i]);
    out.append(9 - limb.size(), '0');
    out += limb;
  }
  return out;
}

bool is_float_suffix(std::string_view suffix) {
  return suffix == "f32" || suffix == "f64";
}

// An integer with a base prefix (`0x`, `0o`, `0b`). In base 16 the digits run up to the
// first character that is no hex digit or `_`, so `0x1f32` has no suffix.
Result<Lit> read_radix_integer(const TokenTree& token, std::uint32_t base) {
  const std::string_view text = token.text;
  std::size_t end = 2;
  while (end < text.size() &&
         (text[end] == '_' || (base == 16 ? is_hex_digit(text[end]) : is_dec_digit(text[end])))) {
    ++end;
  }
  Lit lit;
  lit.kind = Lit::Kind::Int;
  lit.token = token;
  lit.suffix = std::string(text.substr(end));
  const std::string digits = without_underscores(text.substr(2, end - 2));
  if (digits.empty()) return Error("no valid digits found for number");
  if (is_float_suffix(lit.suffix)) {
    return Error(base == 2 ? "binary float literal is not supported"
                           : "octal float literal is not supported");
  }
  for (char c : digits) {
    if (hex_digit_value(static_cast<unsigned char>(c)) >= base) {
      return Error("invalid digit for a base " + std::to_string(base) + " literal");
    }
  }
  if (digits.size() > kMaxRadixDigits) return Error("integer literal has too many digits");
  lit.value = to_decimal(digits, base);
  return lit;
}

std::size_t skip_decimal_digits(std::string_view text, std::size_t i) {
  while (i < text.size() && (is_dec_digit(text[i]) || text[i] == '_'))
    ++i;
  return i;
}

// The end of an exponent that starts at `text[i]` (`e` or `E`, an optional sign, digits and
// underscores with at least one digit), or `i` when no exponent starts there.
std::size_t exponent_end(std::string_view text, std::size_t i) {
  if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return i;
  std::size_t j = i + 1;
  if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
  const std::size_t digits_end = skip_decimal_digits(text, j);
  for (std::size_t k = j; k < digits_end; ++k) {
    if (is_dec_digit(text[k])) return digits_end;
  }
  return i;
}

// A decimal integer or a float: digits, an optional fraction and exponent, then the suffix.
// An integer with the suffix `f32` or `f64` is a float.
Result<Lit> read_decimal_number(const TokenTree& token) {
  const std::string_view text = token.text;
  if (text.empty() || !is_dec_digit(text[0])) return malformed(token);
  std::size_t end = skip_decimal_digits(text, 0);
  bool is_float = false;
  if (end < text.size() && text[end] == '.') {
    end = skip_decimal_digits(text, end + 1);
    is_float = true;
  }
  const std::size_t exponent = exponent_end(text, end);
  is_float = is_float || exponent != end;
  Lit lit;
  lit.token = token;
  lit.suffix = std::string(text.substr(exponent));
  is_float = is_float || is_float_suffix(lit.suffix);
  lit.kind = is_float ? Lit::Kind::Float : Lit::Kind::Int;
  const std::string digits = without_underscores(text.substr(0, exponent));
  lit.value = is_float ? digits : without_leading_zeros(digits);
  return lit;
}

Result<Lit> read_number(const TokenTree& token) {
  const std::string_view prefix = std::string_view(token.text).substr(0, 2);
  if (prefix == "0x") return read_radix_integer(token, 16);
  if (prefix == "0o") return read_radix_integer(token, 8);
  if (prefix == "0b") return read_radix_integer(token, 2);
  return read_decimal_number(token);
}

// The shape of a quoted literal: its prefix before the first quote, whether it is raw, and
// how its body is decoded.
struct QuotedForm {
  Lit::Kind kind;
  std::string_view prefix;
  bool raw;
  Quoted quoted;
};

// Where the body of a non-raw literal that starts at `text[begin]` ends: at the first quote
// `quote` that no backslash escapes.
std::size_t escaped_body_end(std::string_view text, std::size_t begin, char quote) {
  std::size_t i = begin;
  while (i < text.size() && text[i] != quote)
    i += text[i] == '\\' ? 2 : 1;
  return i;
}

// A quoted literal: `"..."`, `r#"..."#`, `b'.'`, `'.'` and the like, followed by a suffix.
Result<Lit> read_quoted(const TokenTree& token, const QuotedForm& form) {
  const std::string_view text = token.text;
  const char quote = form.kind == Lit::Kind::Byte || form.kind == Lit::Kind::Char ? '\'' : '"';
  if (text.substr(0, form.prefix.size()) != form.prefix) return malformed(token);
  std::size_t i = form.prefix.size();
  std::string closer(1, quote);
  if (form.raw) {
    const std::size_t hashes = text.find_first_not_of('#', i);
    if (hashes == std::string_view::npos) return malformed(token);
    closer.append(hashes - i, '#');
    i = hashes;
  }
  if (i >= text.size() || text[i] != quote) return malformed(token);
  const std::size_t body_begin = i + 1;
  const std::size_t body_end =
      form.raw ? text.find(closer, body_begin) : escaped_body_end(text, body_begin, quote);
  if (body_end == std::string_view::npos || body_end >= text.size()) return malformed(token);
  const std::string_view body = text.substr(body_begin, body_end - body_begin);
  Lit lit;
  lit.kind = form.kind;
  lit.token = token;
  lit.suffix = std::string(text.substr(body_end + closer.size()));
  if (form.raw) {
    lit.value = std::string(body);
    return lit;
  }
  VELTO_TRY(value, unescape(body, form.quoted));
  lit.value = std::move(value);
  return lit;
}

const char* expected_message(Lit::Kind kind) {
  switch (kind) {
    case Lit::Kind::Str:
      return "expected string literal";
    case Lit::Kind::ByteStr:
      return "expected byte string literal";
    case Lit::Kind::CStr:
      return "expected C string literal";
    case Lit::Kind::Byte:
      return "expected byte literal";
    case Lit::Kind::Char:
      return "expected character literal";
    case Lit::Kind::Int:
      return "expected integer literal";
    case Lit::Kind::Float:
      return "expected float literal";
    case Lit::Kind::Bool:
      return "expected boolean literal";
  }
  return "expected literal";
}

// One literal of `kind` at the cursor.
Result<Lit> parse_lit_of_kind(Cursor& cursor, Lit::Kind kind) {
  const TokenTree* token = cursor.peek();
  if (token == nullptr || !is_literal_token(*token)) return Error(expected_message(kind));
  VELTO_TRY(lit, parse_lit(*token));
  if (lit.kind != kind) return Error(expected_message(kind));
  cursor.advance();
  return std::move(lit);
}

bool is_number(const Lit& lit) {
  return lit.kind == Lit::Kind::Int || lit.kind == Lit::Kind::Float;
}

// A literal, or `-` followed by a number literal.
Result<Lit> parse_signed_lit(Cursor& cursor) {
  const bool negative = cursor.peek_punct('-');
  if (negative) cursor.advance();
  const TokenTree* token = cursor.peek();
  if (token == nullptr || !is_literal_token(*token)) return Error("expected literal");
  VELTO_TRY(lit, parse_lit(*token));
  if (negative && !is_number(lit)) return Error("expected literal");
  lit.negative = negative;
  cursor.advance();
  return std::move(lit);
}

}  // namespace

bool is_literal_token(const TokenTree& token) {
  return token.is_literal() || token.is_ident("true") || token.is_ident("false");
}

Result<Lit> parse_lit(const TokenTree& token) {
  if (token.is_ident("true") || token.is_ident("false")) {
    Lit lit;
    lit.kind = Lit::Kind::Bool;
    lit.token = token;
    lit.bool_value = token.text == "true";
    return lit;
  }
  if (!token.is_literal()) return Error("expected literal");
  switch (token.lit_kind) {
    case LitKind::Integer:
    case LitKind::Float:
      return read_number(token);
    case LitKind::Str:
      return read_quoted(token, {Lit::Kind::Str, "", false, Quoted::Str});
    case LitKind::StrRaw:
      return read_quoted(token, {Lit::Kind::Str, "r", true, Quoted::Str});
    case LitKind::ByteStr:
      return read_quoted(token, {Lit::Kind::ByteStr, "b", false, Quoted::ByteStr});
    case LitKind::ByteStrRaw:
      return read_quoted(token, {Lit::Kind::ByteStr, "br", true, Quoted::ByteStr});
    case LitKind::CStr:
      return read_quoted(token, {Lit::Kind::CStr, "c", false, Quoted::CStr});
    case LitKind::CStrRaw:
      return read_quoted(token, {Lit::Kind::CStr, "cr", true, Quoted::CStr});
    case LitKind::Byte:
      return read_quoted(token, {Lit::Kind::Byte, "b", false, Quoted::Byte});
    case LitKind::Char:
      return read_quoted(token, {Lit::Kind::Char, "", false, Quoted::Char});
  }
  return malformed(token);
}

Result<Lit> parse_single_lit(const TokenStream& tokens, Lit::Kind kind) {
  Cursor cursor(tokens);
  VELTO_TRY(lit, parse_lit_of_kind(cursor, kind));
  if (!cursor.at_end()) return unexpected_token(*cursor.peek());
  return std::move(lit);
}

Result<std::vector<Lit>> parse_lit_list(const TokenStream& tokens, Lit::Kind kind) {
  std::vector<Lit> lits;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    VELTO_TRY(lit, parse_lit_of_kind(cursor, kind));
    lits.push_back(std::move(lit));
    if (!cursor.at_end() && !cursor.eat_punct(',')) return Error("expected `,`");
  }
  return lits;
}

Result<Lit> parse_lit_str(std::string_view text) {
  VELTO_TRY(tokens, lex(text));
  Cursor cursor(tokens);
  VELTO_TRY(lit, parse_signed_lit(cursor));
  if (!cursor.at_end()) return unexpected_token(*cursor.peek());
  return std::move(lit);
}

}  // namespace velto::syntax
