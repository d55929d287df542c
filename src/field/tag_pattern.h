// The pattern that routes a field's tags to its arm in a message's `merge_field` match.
#pragma once

#include <cstdint>
#include <vector>

#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::field {

// A match pattern over `tag`, and a guard that the pattern needs beside it, if any.
struct TagPattern {
  syntax::TokenStream pattern;
  syntax::Maybe<syntax::TokenStream> guard;
};

// The pattern of `tags`: a short list as written (`1u32 | 2u32`); a long one sorted, with each
// run of consecutive tags as one range (`1u32..=3000u32`), and, when that still leaves many
// alternatives, `_` with a guard that looks the tag up in a sorted constant. The compiler thus
// never meets an or-pattern that grows with the list.
syntax::Result<TagPattern> tag_pattern(const std::vector<std::uint32_t>& tags);

}  // namespace velto::field
