// The accessor methods of a scalar field. An enumeration field is stored as `i32`: it gets a
// getter and a setter (an iterating getter and an appender when repeated) in the enum's type.
// An optional field of any other type gets a getter that answers its default while unset.
#pragma once

#include "syntax/maybe.h"

#include "field/scalar/field.h"

namespace velto::field::scalar {

// The methods of `field` for the struct's inherent implementation, named after `access` (the
// field's identifier, possibly raw, or its position); nothing for a field without accessors.
Result<Maybe<TokenStream>> methods(const Field& field, const TokenStream& access);

}  // namespace velto::field::scalar
