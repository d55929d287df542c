// The runtime codec paths and tag literals that every field kind writes into its fragments.
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/token.h"

namespace velto::field {

// `::velto::encoding::MODULE::FUNCTION`, for example `::velto::encoding::int32::encode`.
syntax::TokenStream codec(std::string_view module, std::string_view function);

// A tag as generated code writes it: `5u32`.
syntax::TokenTree tag_literal(std::uint32_t tag);

}  // namespace velto::field
