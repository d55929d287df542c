// Building generated code from templates that read like the Rust they produce. A template is
// lexed like user input; every `#name` in it is replaced by the tokens bound to `name`. A
// placeholder without a binding, or a binding that the template never uses, is an internal
// error value. Also the builders of single tokens: identifiers and literals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::syntax {

struct Binding {
  std::string_view name;
  const TokenStream& tokens;
};

Result<TokenStream> quote(std::string_view tmpl, std::initializer_list<Binding> bindings);

// A template lexed once and filled many times, for code that a loop writes once per field or
// variant of the one item being expanded.
class Template {
 public:
  static Result<Template> parse(std::string_view tmpl);
  Result<TokenStream> fill(std::initializer_list<Binding> bindings) const;

 private:
  explicit Template(TokenStream tokens) : tokens_(std::move(tokens)) {}
  TokenStream tokens_;
};

// An identifier; `name` may start with `r#` for a raw identifier. A text that is no valid
// identifier fails with "`{}` is not a valid identifier".
Result<TokenTree> make_ident(std::string_view name);

// An integer literal: `5u32`, or `5` with an empty suffix.
TokenTree int_literal(std::uint64_t value, std::string_view suffix);
// Negative values are written as `-` followed by the magnitude's literal.
TokenStream signed_int_literal(std::int64_t value, std::string_view suffix);

// A float literal with its suffix (`1.5f32`, `0f64`) that reads back as the same value.
// A non-finite value fails with "Invalid float literal {}".
Result<TokenStream> float_literal(double value, std::string_view suffix);

// A string literal holding `text` (escaped as needed) and a byte-string literal holding
// `bytes`.
TokenTree string_literal(std::string_view text);
TokenTree byte_string_literal(std::string_view bytes);

// A raw string literal `r"text"` with as many `#` as `text` needs.
TokenTree raw_string_literal(std::string_view text);

// One token as a stream of its own.
TokenStream single(TokenTree token);

}  // namespace velto::syntax
