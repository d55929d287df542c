/*
 * Builds the codec expression as tokens by value type; `closed` is read for enumerations alone,
 * because every other scalar type returns the shared runtime path before the flag or `enum_path()`
 * is consulted.
 */
#include "field/text_codec.h"

#include "field/runtime_paths.h"
#include "syntax/quote.h"

namespace velto::field {

syntax::Result<syntax::TokenStream> text_codec(const scalar::Ty& ty, bool closed) {
  if (ty.value() != scalar::Ty::Enumeration) return runtime::path({"text", "Scalar"});
  return syntax::fill(closed ? VELTO_TEMPLATE("::velto::text::Enumeration::<#path>::closed()")
                             : VELTO_TEMPLATE("::velto::text::Enumeration::<#path>::new()"),
                      {{"path", ty.enum_path().to_tokens()}});
}

syntax::TokenStream message_text_codec() {
  return runtime::path({"text", "MessageCodec"});
}

}  // namespace velto::field
