// Paths into the runtime crate `velto`. Generated code reaches the runtime only through
// absolute paths (`::velto::...`), so that it relies on no import in the user's module; the
// templates write fixed paths in place, and this builds the paths that vary, such as a
// field type's codec module.
#pragma once

#include <initializer_list>
#include <string_view>

#include "syntax/token.h"

namespace velto::runtime {

// `::velto::` followed by `segments` joined with `::`.
syntax::TokenStream path(std::initializer_list<std::string_view> segments);

}  // namespace velto::runtime
