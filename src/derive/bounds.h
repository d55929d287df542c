// The bounds under which an output's items of a generic item hold: each type parameter of the
// item is a message of that output (`::velto::text::TextFormat`, `::velto::json::JsonMessage`),
// as a message's type parameters stand for the types of its nested messages.
#pragma once

#include "syntax/ast.h"
#include "syntax/token.h"

namespace velto {

// `item` with `PARAM: TRAIT` added to its where clause for each of its type parameters
// (lifetimes and constants take none), `trait` being the path of the output's message trait;
// `item` itself when it has none.
syntax::DeriveInput with_bounds(const syntax::DeriveInput& item, const syntax::TokenStream& trait);

}  // namespace velto
