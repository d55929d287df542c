/*
 * Builds a field's record by offering its parsed items to one kind after another. The first claim
 * or error ends the search, so the order of the calls decides which kind answers when several
 * could.
 */
#include "field/mod.h"

#include "field/group.h"
#include "field/map/map.h"
#include "field/message.h"
#include "field/oneof.h"
#include "field/scalar/field.h"
#include "syntax/quote.h"

namespace velto::field {

using syntax::Error;

// Asks one kind: an error or a claim ends the dispatch, a decline goes on to the next kind.
#define VELTO_ASK_KIND(claim_expr)                               \
  do {                                                           \
    Claim claim_ = (claim_expr);                                 \
    if (!claim_.ok()) return claim_.take_error();                \
    if (claim_.value()) return Field(std::move(claim_.value())); \
  } while (false)

Result<Field> Field::new_field(const std::vector<syntax::Attribute>& attrs,
                               std::uint32_t inferred_tag) {
  VELTO_TRY(items, velto_attrs(attrs));
  VELTO_ASK_KIND(scalar::new_field(items, inferred_tag));
  // Repeats are checked before the kind's word is looked for, so two `boxed` items on a group
  // field can fail here, with the message kind's text, before group is asked.
  VELTO_ASK_KIND(message::new_field(items, inferred_tag));
  VELTO_ASK_KIND(map::new_field(items, inferred_tag));
  VELTO_ASK_KIND(oneof::new_field(items));
  VELTO_ASK_KIND(group::new_field(items, inferred_tag));
  return Error("no type attribute");
}

Result<Field> Field::new_oneof(const std::vector<syntax::Attribute>& attrs) {
  VELTO_TRY(items, velto_attrs(attrs));
  VELTO_ASK_KIND(scalar::new_oneof(items));
  VELTO_ASK_KIND(message::new_oneof(items));
  // The oneof kind is not asked for a variant.
  VELTO_ASK_KIND(map::new_oneof(items));
  VELTO_ASK_KIND(group::new_oneof(items));
  return Error("no type attribute for oneof field");
}

#undef VELTO_ASK_KIND

Result<TokenStream> wrapped_debug(TokenStream definitions, const TokenStream& name,
                                  const TokenStream& place) {
  // The braces give each field its own scope, so several map fields can each define a `MapWrapper`
  // in one function without a clash.
  return syntax::fill(VELTO_TEMPLATE("{ #definitions #name(&#place) }"),
                      {{"definitions", std::move(definitions)}, {"name", name}, {"place", place}});
}

}  // namespace velto::field
