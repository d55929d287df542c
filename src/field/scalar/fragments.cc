/*
 * Fills Rust code templates with the variables of one scalar field: fragment looks its template up
 * by kind and operation, while closed_merge has its own template, outside that table.
 */
#include "field/scalar/fragments.h"

#include "field/codec.h"
#include "field/scalar/variables.h"

namespace velto::field::scalar {

Result<TokenStream> fragment(const Field& field, Operation operation, const TokenStream& place,
                             const TokenStream& wrapper) {
  return syntax::fill_named(fragment_template(field.kind.value(), operation),
                            Variables(field, place, wrapper));
}

Result<TokenStream> closed_merge(const Field& field, const TokenStream& place,
                                 const TokenStream& unknown) {
  // Both vector kinds share merge_repeated; the three singular kinds use merge, whether the place
  // is a bare value or an Option. The field must be an enumeration, as enum_path is empty for
  // other types.
  const bool repeated = field.kind.value() == Kind::Repeated || field.kind.value() == Kind::Packed;
  const char* function = repeated ? "merge_repeated" : "merge";
  return syntax::fill(VELTO_TEMPLATE(R"(
      ::velto::encoding::closed_enum::#function(#tag, wire_type, #place,
        <#enum_path>::is_valid, #unknown, buf, ctx))"),
                      {{"function", syntax::single(syntax::TokenTree::ident(function))},
                       {"tag", syntax::single(tag_literal(field.tag))},
                       {"place", place},
                       {"enum_path", field.ty.enum_path().to_tokens()},
                       {"unknown", unknown}});
}

}  // namespace velto::field::scalar
