// The runtime codec paths and tag literals that every field kind writes into its fragments.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "syntax/token.h"

namespace velto::field {

// `::velto::encoding::MODULE::FUNCTION`, for example `::velto::encoding::int32::encode`.
syntax::TokenStream codec(std::string_view module, std::string_view function);

// A tag as generated code writes it: `5u32`.
syntax::TokenTree tag_literal(std::uint32_t tag);

// `tags` as tag literals separated by commas, the elements of a `&[u32]`: `1u32, 5u32`.
syntax::TokenStream tag_literals(const std::vector<std::uint32_t>& tags);

// `tags` in ascending order.
std::vector<std::uint32_t> ascending(std::vector<std::uint32_t> tags);

}  // namespace velto::field
