// Well-formed UTF-8: the one definition that the lexer (which refuses other input) and the
// literal builders (which escape what is not text) share.
#pragma once

#include <cstddef>
#include <string_view>

namespace velto::syntax {

// The length of the well-formed UTF-8 sequence at the start of `s` (1 for ASCII), or 0 when
// `s` is empty or starts with a malformed one: overlong forms, surrogates and code points above
// U+10FFFF are malformed.
std::size_t utf8_sequence(std::string_view s);

// True when all of `s` is well-formed UTF-8.
bool valid_utf8(std::string_view s);

}  // namespace velto::syntax
