// The fragments of a scalar record: the template of the record's kind for one operation,
// filled from the variables of the record and the place it was handed.
#pragma once

#include "field/scalar/field.h"
#include "field/scalar/templates.h"

namespace velto::field::scalar {

// The fragment of `field` for `operation`, on the storage `place`. The Debug fragment defines the
// wrapper `wrapper`; the other operations use no wrapper.
Result<TokenStream> fragment(const Field& field, Operation operation, const TokenStream& place,
                             const TokenStream& wrapper = {});

// The merge fragment of a closed enumeration `field` on `place` in a message that keeps its
// unknown fields in `unknown`: the runtime's `closed_enum` function of the field's kind, which
// keeps a number that the enum's `is_valid` refuses among the unknown fields.
Result<TokenStream> closed_merge(const Field& field, const TokenStream& place,
                                 const TokenStream& unknown);

}  // namespace velto::field::scalar
