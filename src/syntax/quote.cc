#include "syntax/quote.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "syntax/chars.h"
#include "syntax/lexer.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

class Substitution {
 public:
  explicit Substitution(std::initializer_list<Binding> bindings)
      : bindings_(bindings), used_(bindings.size(), false) {}

  Status walk(const TokenStream& in, TokenStream& out) {
    out.reserve(in.size());
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
      const TokenTree& t = in[i];
      if (t.kind == TokenKind::Punct && t.text.size() == 1 && t.text[0] == '#' && i + 1 < n &&
          in[i + 1].kind == TokenKind::Ident) {
        const std::string& name = in[i + 1].text;
        const TokenStream* tokens = find(name);
        if (!tokens) {
          return Error("internal error: template placeholder #" + name + " has no binding");
        }
        // The punct before the placeholder was lexed joint to the `#`, which is gone.
        if (i > 0 && in[i - 1].kind == TokenKind::Punct) out.back().spacing = Spacing::Alone;
        out.insert(out.end(), tokens->begin(), tokens->end());
        ++i;
        continue;
      }
      if (t.kind == TokenKind::Group) {
        out.push_back(TokenTree::group(t.delimiter, {}));
        VELTO_CHECK(walk(t.stream, out.back().stream));
        continue;
      }
      out.push_back(t);
    }
    return success();
  }

  Status check_all_used() const {
    std::size_t k = 0;
    for (const Binding& b : bindings_) {
      if (!used_[k++]) {
        return Error("internal error: binding `" + std::string(b.name) + "` unused in template");
      }
    }
    return success();
  }

 private:
  const TokenStream* find(std::string_view name) {
    std::size_t k = 0;
    for (const Binding& b : bindings_) {
      if (b.name == name) {
        used_[k] = true;
        return &b.tokens;
      }
      ++k;
    }
    return nullptr;
  }

  std::initializer_list<Binding> bindings_;
  std::vector<bool> used_;
};

// Appends the code point `cp` as `\u{..}`.
void append_unicode_escape(std::string& out, std::uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(cp));
  out += buf;
}

}  // namespace

Result<Template> Template::parse(std::string_view tmpl) {
  Result<TokenStream> lexed = lex(tmpl);
  if (!lexed.ok()) {
    return Error("internal error: template does not lex: " + lexed.error().message());
  }
  return Template(std::move(lexed.value()));
}

Result<TokenStream> Template::fill(std::initializer_list<Binding> bindings) const {
  Substitution substitution(bindings);
  TokenStream out;
  VELTO_CHECK(substitution.walk(tokens_, out));
  VELTO_CHECK(substitution.check_all_used());
  return out;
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

Result<TokenStream> float_literal(double value, std::string_view suffix) {
  const bool single_precision = suffix == "f32";
  const bool finite =
      single_precision ? std::isfinite(static_cast<float>(value)) : std::isfinite(value);
  if (!finite) {
    const char* shown = std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
    return Error(std::string("Invalid float literal ") + shown);
  }
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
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

TokenTree string_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t len = decode_utf8(text.substr(i)).length;
      if (len == 0) {
        append_unicode_escape(out, 0xFFFD);  // not UTF-8: the replacement character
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
      append_unicode_escape(out, c);
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  out += '"';
  return TokenTree::literal(LitKind::Str, std::move(out));
}

TokenTree byte_string_literal(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 3);
  out += "b\"";
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (const char* escape = short_escape(c)) {
      out += escape;
    } else if (!is_ascii_printable(c)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return TokenTree::literal(LitKind::ByteStr, std::move(out));
}

TokenTree raw_string_literal(std::string_view text) {
  return TokenTree::literal(LitKind::StrRaw, raw_string_text(text));
}

TokenStream single(TokenTree token) {
  TokenStream out;
  out.push_back(std::move(token));
  return out;
}

}  // namespace velto::syntax
