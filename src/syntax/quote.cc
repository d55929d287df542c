#include "syntax/quote.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "syntax/chars.h"
#include "syntax/lexer.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

// A placeholder marker is a punct whose text is longer than one character: `#` followed by
// the decimal index of the placeholder's name. No lexed punct has such a text.
bool is_marker(const TokenTree& t) {
  return t.kind == TokenKind::Punct && t.text.size() > 1;
}

std::size_t marker_index(const TokenTree& t) {
  return static_cast<std::size_t>(std::strtoul(t.text.c_str() + 1, nullptr, 10));
}

// The placeholder names of a template and how often each is used.
struct Placeholders {
  std::vector<std::string> names;
  std::vector<std::size_t> uses;

  std::size_t index(const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) {
        ++uses[i];
        return i;
      }
    }
    names.push_back(name);
    uses.push_back(1);
    return names.size() - 1;
  }
};

// Replaces every `#name` in `tokens` (and in nested groups) by a marker.
void mark_placeholders(TokenStream& tokens, Placeholders& names) {
  TokenStream out;
  out.reserve(tokens.size());
  const std::size_t n = tokens.size();
  for (std::size_t i = 0; i < n; ++i) {
    TokenTree& t = tokens[i];
    if (t.is_punct('#') && i + 1 < n && tokens[i + 1].kind == TokenKind::Ident) {
      // The punct before the placeholder was lexed joint to the `#`, which goes away.
      if (!out.empty() && out.back().kind == TokenKind::Punct) out.back().spacing = Spacing::Alone;
      std::size_t index = names.index(tokens[i + 1].text);
      out.push_back(TokenTree::punct('#'));
      out.back().text += std::to_string(index);
      ++i;
      continue;
    }
    if (t.kind == TokenKind::Group) mark_placeholders(t.stream, names);
    out.push_back(std::move(t));
  }
  tokens = std::move(out);
}

// The tokens that replace one placeholder, and whether they may be moved into the output.
struct Value {
  TokenStream* tokens = nullptr;
  bool move = false;
};

// The number of tokens that `in` gives at its own level once its markers are replaced.
std::size_t filled_size(const TokenStream& in, const Value* values) {
  std::size_t size = 0;
  for (const TokenTree& t : in)
    size += is_marker(t) ? values[marker_index(t)].tokens->size() : 1;
  return size;
}

// Copies `in` into `out`, replacing markers by the tokens of `values` (one per name).
void substitute(const TokenStream& in, const Value* values, TokenStream& out) {
  // Grow geometrically: pieces filled one after another onto the same stream must not
  // reallocate it on every fill.
  const std::size_t needed = out.size() + filled_size(in, values);
  if (out.capacity() < needed) out.reserve(std::max(needed, 2 * out.capacity()));
  for (const TokenTree& t : in) {
    if (is_marker(t)) {
      const Value& value = values[marker_index(t)];
      if (value.move) {
        out.insert(out.end(), std::make_move_iterator(value.tokens->begin()),
                   std::make_move_iterator(value.tokens->end()));
      } else {
        out.insert(out.end(), value.tokens->begin(), value.tokens->end());
      }
    } else if (t.kind == TokenKind::Group) {
      out.push_back(TokenTree::group(t.delimiter, {}));
      substitute(t.stream, values, out.back().stream);
    } else {
      out.push_back(t);
    }
  }
}

// Appends the code point `cp` as `\u{..}`.
void append_unicode_escape(std::string& out, std::uint32_t cp, HexDigits digits) {
  char buf[16];
  const char* format = digits == HexDigits::Compiler ? "\\u{%x}" : "\\u{%02x}";
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(cp));
  out += buf;
}

// Appends the byte `c` as `\x..`.
void append_byte_escape(std::string& out, unsigned char c, HexDigits digits) {
  char buf[8];
  const char* format = digits == HexDigits::Compiler ? "\\x%02X" : "\\x%02x";
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(c));
  out += buf;
}

// `%g` writes an exponent with a sign and at least two digits (`1e+300`, `1e-07`); a Rust
// literal reads the same without them (`1e300`, `1e-7`).
void tidy_exponent(std::string& text) {
  std::size_t at = text.find('e');
  if (at == std::string::npos) return;
  ++at;
  if (text[at] == '+') {
    text.erase(at, 1);
  } else if (text[at] == '-') {
    ++at;
  }
  const std::size_t digits = text.find_first_not_of('0', at);
  if (digits != std::string::npos) text.erase(at, digits - at);
}

}  // namespace

Result<Template> Template::parse(std::string_view tmpl) {
  Result<TokenStream> lexed = lex(tmpl);
  if (!lexed.ok()) {
    return Error("internal error: template does not lex: " + lexed.error().message());
  }
  Placeholders placeholders;
  mark_placeholders(lexed.value(), placeholders);
  return Template(std::move(lexed.value()), std::move(placeholders.names),
                  std::move(placeholders.uses));
}

Status Template::fill_into(TokenStream& out, const Binding* bindings, std::size_t count,
                           bool consume) const {
  // Templates name a handful of placeholders: their values live on the stack.
  constexpr std::size_t kInline = 16;
  Value inline_values[kInline];
  std::vector<Value> spilled;
  Value* values = inline_values;
  if (names_.size() > kInline) {
    spilled.resize(names_.size());
    values = spilled.data();
  }
  for (std::size_t i = 0; i < names_.size(); ++i) {
    for (std::size_t b = 0; b < count && !values[i].tokens; ++b) {
      if (bindings[b].name == names_[i])
        values[i] = {&bindings[b].tokens, consume && uses_[i] == 1};
    }
    if (!values[i].tokens) {
      return Error("internal error: template placeholder #" + names_[i] + " has no binding");
    }
  }
  substitute(tokens_, values, out);
  return success();
}

Result<TokenStream> Template::fill(const Binding* bindings, std::size_t count, bool consume) const {
  TokenStream out;
  VELTO_CHECK(fill_into(out, bindings, count, consume));
  return out;
}

Status Template::fill_into(TokenStream& out, std::initializer_list<Binding> bindings) const {
  return fill_into(out, bindings.begin(), bindings.size(), true);
}

Result<TokenStream> Template::fill(std::initializer_list<Binding> bindings) const {
  return fill(bindings.begin(), bindings.size(), true);
}

Result<TokenStream> Template::fill(const std::vector<Binding>& bindings) const {
  return fill(bindings.data(), bindings.size(), false);
}

Result<TokenStream> Template::fill(std::vector<Binding>&& bindings) const {
  return fill(bindings.data(), bindings.size(), true);
}

Result<TokenStream> fill(const Result<Template>& tmpl, std::initializer_list<Binding> bindings) {
  if (!tmpl.ok()) return tmpl.error();
  return tmpl.value().fill(bindings);
}

Result<TokenStream> fill(const Result<Template>& tmpl, const std::vector<Binding>& bindings) {
  if (!tmpl.ok()) return tmpl.error();
  return tmpl.value().fill(bindings);
}

Result<TokenStream> fill(const Result<Template>& tmpl, std::vector<Binding>&& bindings) {
  if (!tmpl.ok()) return tmpl.error();
  return tmpl.value().fill(std::move(bindings));
}

Result<TokenStream> fill_named(const Result<Template>& tmpl, const Values& values) {
  if (!tmpl.ok()) return tmpl.error();
  const std::vector<std::string>& names = tmpl.value().placeholders();
  std::vector<Binding> bindings;
  bindings.reserve(names.size());
  for (const std::string& name : names) {
    VELTO_TRY(tokens, values.value(name));
    bindings.push_back({name, std::move(tokens)});
  }
  return tmpl.value().fill(std::move(bindings));
}

Status fill_into(const Result<Template>& tmpl, TokenStream& out,
                 std::initializer_list<Binding> bindings) {
  if (!tmpl.ok()) return tmpl.error();
  return tmpl.value().fill_into(out, bindings);
}

Result<TokenStream> quote(std::string_view tmpl, std::initializer_list<Binding> bindings) {
  VELTO_TRY(parsed, Template::parse(tmpl));
  return parsed.fill(bindings);
}

Result<TokenTree> make_ident(std::string_view name) {
  // The identifier grammar is the lexer's: the text must lex as exactly this one identifier.
  Result<TokenStream> lexed = lex(name);
  if (lexed.ok() && lexed.value().size() == 1 && lexed.value()[0].is_ident()) {
    TokenTree& t = lexed.value()[0];
    std::size_t written = t.text.size() + (t.raw ? 2 : 0);
    if (written == name.size()) return std::move(t);
  }
  return Error("`" + std::string(name) + "` is not a valid identifier");
}

TokenTree int_literal(std::uint64_t value, std::string_view suffix) {
  std::string text = std::to_string(value);
  text.append(suffix);
  return TokenTree::literal(LitKind::Integer, std::move(text));
}

TokenStream signed_int_literal(std::int64_t value, std::string_view suffix) {
  if (value >= 0) return single(int_literal(static_cast<std::uint64_t>(value), suffix));
  // The magnitude in unsigned arithmetic, so that INT64_MIN does not overflow.
  std::uint64_t magnitude = std::uint64_t{0} - static_cast<std::uint64_t>(value);
  TokenStream out;
  out.reserve(2);
  out.push_back(TokenTree::punct('-', Spacing::Alone));
  out.push_back(int_literal(magnitude, suffix));
  return out;
}

namespace {

// The float tests of <cmath>, written out: that header costs each unit that includes it
// about as much compile time as a source file of the core.
template <typename T>
bool is_finite(T value) {
  const T infinity = std::numeric_limits<T>::infinity();
  return value == value && value != infinity && value != -infinity;
}

bool sign_bit(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits >> 63) != 0;
}

}  // namespace

Result<TokenStream> float_literal(double value, std::string_view suffix) {
  const bool single_precision = suffix == "f32";
  const bool finite = single_precision ? is_finite(static_cast<float>(value)) : is_finite(value);
  if (!finite) {
    const char* shown = value != value ? "NaN" : (value < 0 ? "-inf" : "inf");
    return Error(std::string("Invalid float literal ") + shown);
  }
  const bool negative = sign_bit(value);
  const double magnitude = negative ? -value : value;
  char buf[64];
  const int max_digits = single_precision ? 9 : 17;
  for (int digits = 1; digits <= max_digits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, magnitude);
    for (char* c = buf; *c; ++c) {
      if (*c == ',') *c = '.';  // a decimal comma from the locale
    }
    bool same = single_precision ? std::strtof(buf, nullptr) == static_cast<float>(magnitude)
                                 : std::strtod(buf, nullptr) == magnitude;
    if (same) break;
  }
  std::string text = buf;
  tidy_exponent(text);
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  text.append(suffix);
  TokenStream out;
  out.reserve(2);
  if (negative) out.push_back(TokenTree::punct('-', Spacing::Alone));
  out.push_back(TokenTree::literal(LitKind::Float, std::move(text)));
  return out;
}

namespace {

// The escape that string and byte-string literals both write for `c`, or nullptr.
const char* short_escape(unsigned char c) {
  switch (c) {
    case '"':
      return "\\\"";
    case '\\':
      return "\\\\";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\0':
      return "\\0";
    default:
      return nullptr;
  }
}

}  // namespace

std::string string_literal_text(std::string_view text, HexDigits digits) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t len = decode_utf8(text.substr(i)).length;
      if (len == 0) {
        append_unicode_escape(out, 0xFFFD, digits);  // not UTF-8: the replacement character
        ++i;
      } else {
        out.append(text.substr(i, len));
        i += len;
      }
      continue;
    }
    if (const char* escape = short_escape(c)) {
      out += escape;
    } else if (!is_ascii_printable(c)) {
      append_unicode_escape(out, c, digits);
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
  return out;
}

std::string byte_string_literal_text(std::string_view bytes, HexDigits digits) {
  std::string out;
  out.reserve(bytes.size() + 3);
  out += "b\"";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (const char* escape = short_escape(c)) {
      out += escape;
    } else if (!is_ascii_printable(c)) {
      append_byte_escape(out, c, digits);
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

TokenTree string_literal(std::string_view text) {
  return TokenTree::literal(LitKind::Str, string_literal_text(text, HexDigits::Compiler));
}

TokenTree byte_string_literal(std::string_view bytes) {
  return TokenTree::literal(LitKind::ByteStr, byte_string_literal_text(bytes, HexDigits::Compiler));
}

TokenTree raw_string_literal(std::string_view text) {
  return TokenTree::literal(LitKind::StrRaw, raw_string_text(text));
}

TokenStream ident_stream(std::string name) {
  return single(TokenTree::ident(std::move(name)));
}

TokenStream single(TokenTree token) {
  TokenStream out;
  out.push_back(std::move(token));
  return out;
}

}  // namespace velto::syntax
