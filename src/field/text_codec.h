// The codecs of the runtime's text format through which the field kinds' text fragments print
// and parse values: one expression per kind of value, handed to `::velto::text::field` and
// `::velto::text::map` functions as their last arguments.
#pragma once

#include "field/scalar/ty.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::field {

// `::velto::text::Enumeration::<PATH>::new()` for an enumeration, whose values print by name
// (`closed()` for a `closed` one, which reads no number that names no value);
// `::velto::text::Scalar` for every other scalar type.
syntax::Result<syntax::TokenStream> text_codec(const scalar::Ty& ty, bool closed = false);

// `::velto::text::MessageCodec`, for nested messages and groups.
syntax::TokenStream message_text_codec();

}  // namespace velto::field
