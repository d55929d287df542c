// The bounds under which the text format's items of a generic item hold: each type parameter
// of the item is a message in the text format, as a message's type parameters stand for the
// types of its nested messages.
#pragma once

#include "syntax/ast.h"

namespace velto {

// `item` with `PARAM: ::velto::text::TextFormat` added to its where clause for each of its
// type parameters (lifetimes and constants take none); `item` itself when it has none.
syntax::DeriveInput text_bounded(const syntax::DeriveInput& item);

}  // namespace velto
