// Turns Rust source text into token trees, as the compiler's lexer does: every literal form,
// raw identifiers, lifetimes, nested block comments, and doc comments turned into `doc`
// attributes. Malformed input (unbalanced delimiters, unterminated literals or comments, text
// that is not UTF-8, nesting deeper than `kMaxNesting`) is an error value, never a crash.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::syntax {

// The deepest nesting of delimiter groups that the lexer accepts.
inline constexpr std::size_t kMaxNesting = 256;

Result<TokenStream> lex(std::string_view source);

// The source text of a raw string literal holding `text`: `r"text"`, or with as many `#` as
// needed so that no `"` in `text` ends it early (`r#"say "hi""#`). Doc comments and
// `raw_string_literal` share it.
std::string raw_string_text(std::string_view text);

}  // namespace velto::syntax
