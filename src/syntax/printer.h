// Writes token trees back as text that lexes to the same tokens. The text is spaced the way
// people write Rust (`a::b`, `f(x, y)`, `#[doc = "x"]`, `&self`), so that it also serves in
// messages that quote the user's source and in the readable output of `velto-expand`.
#pragma once

#include <string>

#include "syntax/token.h"

namespace velto::syntax {

std::string print(const TokenStream& tokens);
std::string print(const TokenTree& token);

// Text for the compiler, which reads spacing only between puncts: every token followed by one
// space, except a joint punct. It lexes to the same tokens as `print`, at a fraction of the
// cost, since it weighs no neighbours.
std::string print_compact(const TokenStream& tokens);

}  // namespace velto::syntax
