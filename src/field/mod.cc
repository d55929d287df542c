#include "field/mod.h"

#include <string>

#include "field/group.h"
#include "field/map/map.h"
#include "field/message.h"
#include "field/oneof.h"
#include "field/scalar/field.h"
#include "syntax/quote.h"

namespace velto::field {

using syntax::Error;

namespace {

// The largest field number that a key's 29 bits of number can carry.
constexpr std::uint32_t max_field_number = 536870911;

}  // namespace

// A field number outside 1 to 536870911, written or inferred, is one that the wire cannot
// carry: the decoder would reject what the encoder wrote.
Result<Field> Field::in_field_number_range(Field field) {
  for (std::uint32_t tag : field.tags()) {
    if (tag == 0 || tag > max_field_number) {
      return Error("tag " + std::to_string(tag) + " is out of range: field numbers are 1 to " +
                   std::to_string(max_field_number));
    }
  }
  return field;
}

// Asks one kind: an error or a claim ends the dispatch, a decline goes on to the next kind.
#define VELTO_ASK_KIND(claim_expr)                                                      \
  do {                                                                                  \
    Claim claim_ = (claim_expr);                                                        \
    if (!claim_.ok()) return claim_.take_error();                                       \
    if (claim_.value()) return in_field_number_range(Field(std::move(claim_.value()))); \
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
