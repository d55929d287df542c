// Building generated code from templates that read like the Rust they produce. A template is
// lexed like user input; every `#name` in it is replaced by the tokens bound to `name`. A
// placeholder without a binding is an internal error value. Whether a template uses every
// binding it is given is a property of the template text, checked by tests through
// `placeholders()`, not on every fill. Also the builders of single tokens: identifiers and
// literals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::syntax {

// One template variable: the placeholder's name and the tokens that replace it. A binding
// owns its tokens, so that bindings can be built ahead, kept in tables and passed around.
// The tokens are `mutable` so that a fill from a braced list, whose bindings nobody can see
// after the call, moves them into the output where the template uses them once.
struct Binding {
  std::string_view name;
  mutable TokenStream tokens;
};

// A template lexed once and filled many times. Templates of generated code are lexed on first
// use and kept: the field kinds' tables in function-local statics that the language
// initialises thread-safely and that nothing changes afterwards, the others by
// `VELTO_TEMPLATE`.
class Template {
 public:
  static Result<Template> parse(std::string_view tmpl);

  // Fills from a braced list, moving each binding's tokens where the template uses them once.
  Result<TokenStream> fill(std::initializer_list<Binding> bindings) const;
  // The same, appending the filled tokens to `out`, as loops that write one piece per field or
  // variant do.
  Status fill_into(TokenStream& out, std::initializer_list<Binding> bindings) const;
  // Fills from bindings that stay as they are.
  Result<TokenStream> fill(const std::vector<Binding>& bindings) const;
  // Fills from bindings handed over, moving their tokens where the template uses them once.
  Result<TokenStream> fill(std::vector<Binding>&& bindings) const;

  // The distinct placeholder names of the template, in the order of their first use.
  const std::vector<std::string>& placeholders() const { return names_; }

 private:
  Template(TokenStream tokens, std::vector<std::string> names, std::vector<std::size_t> uses)
      : tokens_(std::move(tokens)), names_(std::move(names)), uses_(std::move(uses)) {}
  Result<TokenStream> fill(const Binding* bindings, std::size_t count, bool consume) const;
  Status fill_into(TokenStream& out, const Binding* bindings, std::size_t count,
                   bool consume) const;

  // The template's tokens, each placeholder replaced by a marker: a punct `#` whose text
  // holds the index of its name in `names_` after the `#`.
  TokenStream tokens_;
  std::vector<std::string> names_;
  // How often each name is used.
  std::vector<std::size_t> uses_;
};

// Fills a template parsed once: a template that does not lex is an internal error value.
Result<TokenStream> fill(const Result<Template>& tmpl, std::initializer_list<Binding> bindings);
Result<TokenStream> fill(const Result<Template>& tmpl, const std::vector<Binding>& bindings);
Result<TokenStream> fill(const Result<Template>& tmpl, std::vector<Binding>&& bindings);
Status fill_into(const Result<Template>& tmpl, TokenStream& out,
                 std::initializer_list<Binding> bindings);

// What fills a template's placeholders by their names: a kind's variables, built once per
// record, answer each name that the kind's templates use.
class Values {
 public:
  // The tokens of the placeholder `name`; an error for a name that the values do not know.
  virtual Result<TokenStream> value(std::string_view name) const = 0;

 protected:
  ~Values() = default;
};

// Fills `tmpl`, each placeholder that it contains with what `values` answers for its name, so
// that only what the template uses is ever built.
Result<TokenStream> fill_named(const Result<Template>& tmpl, const Values& values);

// Lexes `tmpl` and fills it at once, for templates used once per expansion.
Result<TokenStream> quote(std::string_view tmpl, std::initializer_list<Binding> bindings);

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

// How a literal spells the digits of its hex escapes: as the compiler writes its own literals
// (`\u{1}`, `\xFF`), which expansions follow, or as two lowercase digits (`\u{01}`, `\xff`),
// as generated source files always have.
enum class HexDigits : std::uint8_t { Compiler, TwoLowercase };

// The text of a string literal holding `text`, escaped as needed (a byte that is not UTF-8 is
// written as the replacement character), and of a byte-string literal holding `bytes`. These
// are the one writer of Rust string literals, for expansions and generated files alike.
std::string string_literal_text(std::string_view text, HexDigits digits);
std::string byte_string_literal_text(std::string_view bytes, HexDigits digits);

// A string literal holding `text` and a byte-string literal holding `bytes`, spelt as the
// compiler spells them.
TokenTree string_literal(std::string_view text);
TokenTree byte_string_literal(std::string_view bytes);

// A raw string literal `r"text"` with as many `#` as `text` needs.
TokenTree raw_string_literal(std::string_view text);

// One token as a stream of its own.
TokenStream single(TokenTree token);
// One identifier (not raw) as a stream of its own.
TokenStream ident_stream(std::string name);

// The template `text` (a string literal), lexed on the calling thread's first use of that
// literal and kept for the life of the thread; the reference stays valid as long. The literal's
// address is the key, so `text` must have static storage.
const Result<Template>& cached_template(const char* text);

}  // namespace velto::syntax

// The template of a string literal, lexed once (see `cached_template`): an expression of
// type `const Result<Template>&`. One function serves every template; a function-local static
// per template would cost each of them a guard, an exit handler and a function of its own.
#define VELTO_TEMPLATE(text) ::velto::syntax::cached_template(text)
