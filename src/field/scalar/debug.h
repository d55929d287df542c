// The Debug wrappers of scalar values: items defining a name that, applied to a reference to
// the stored value, gives something that prints through `::core::fmt::Debug`. An enumeration
// value prints as its variant's name, or as the number when it names none; every other value
// prints as itself. The map kind uses the wrapper of one value for its keys and values.
#pragma once

#include "field/scalar/field.h"
#include "field/scalar/ty.h"

namespace velto::field::scalar {

// Defines `wrapper` for one value of type `ty`: for an enumeration a tuple struct over
// `&i32` with its Debug implementation, for every other type an identity function.
Result<TokenStream> debug_inner(const Ty& ty, const TokenStream& wrapper);

// Defines `wrapper` for the whole field: `debug_inner` for a plain or required field, a tuple
// struct over `&Option<ITEM_TYPE>` or `&Vec<ITEM_TYPE>` that prints each value through the
// inner wrapper for the other kinds.
Result<TokenStream> debug(const Field& field, const TokenStream& wrapper);

}  // namespace velto::field::scalar
