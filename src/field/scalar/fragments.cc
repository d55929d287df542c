#include "field/scalar/fragments.h"

#include "field/scalar/variables.h"

namespace velto::field::scalar {

Result<TokenStream> fragment(const Field& field, Operation operation, const TokenStream& place,
                             const TokenStream& wrapper) {
  return syntax::fill_named(fragment_template(field.kind.value(), operation),
                            Variables(field, place, wrapper));
}

}  // namespace velto::field::scalar
