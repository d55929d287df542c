/*
 * Writes the items through which stored scalars print, choosing by type between a function that
 * returns its argument and a struct that looks up the enum.
 */
#include "field/scalar/debug.h"

#include "field/scalar/fragments.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

Result<TokenStream> debug_inner(const Ty& ty, const TokenStream& wrapper) {
  if (ty.value() != Ty::Enumeration) {
    // A function and a tuple struct are both applied as `wrapper(value)`, so the caller's code is
    // the same for either.
    return syntax::fill(VELTO_TEMPLATE("#[allow(non_snake_case)] fn #wrapper<T>(v: T) -> T { v }"),
                        {{"wrapper", wrapper}});
  }
  // The conversion is tried at each print; a number that fails it, say 7, prints as `7`.
  return syntax::fill(VELTO_TEMPLATE(R"(
      struct #wrapper<'a>(&'a i32);
      impl<'a> ::core::fmt::Debug for #wrapper<'a> {
        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
          let res: ::core::result::Result<#enum_path, _> =
              ::core::convert::TryFrom::try_from(*self.0);
          match res {
            Err(_) => ::core::fmt::Debug::fmt(&self.0, f),
            Ok(en) => ::core::fmt::Debug::fmt(&en, f),
          }
        }
      })"),
                      {{"wrapper", wrapper}, {"enum_path", ty.enum_path().to_tokens()}});
}

Result<TokenStream> debug(const Field& field, const TokenStream& wrapper) {
  // The place is empty because the result defines an item and reads no field.
  return fragment(field, Operation::Debug, TokenStream{}, wrapper);
}

}  // namespace velto::field::scalar
