#include "field/field.h"

#include <string>

#include "field/attr_record.h"
#include "field/map/map.h"
#include "field/nested.h"
#include "field/oneof.h"
#include "field/scalar/field.h"
#include "syntax/quote.h"

namespace velto::field {

using syntax::Error;

namespace {

// The largest field number that a key's 29 bits of number can carry.
constexpr std::uint32_t max_field_number = 536870911;

// The error of a field that every kind declined: a map-type item beside items that a map
// field does not take names those items, since the map kind declined the field for them;
// any other field has `no_type`.
syntax::Error unclaimed(const AttrRecord& record, const char* no_type) {
  if (Maybe<Error> map_items = map::unclaimed_map_items(record)) return std::move(*map_items);
  return Error(no_type);
}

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
#define VELTO_ASK_KIND(claim_expr)                                                              \
  do {                                                                                          \
    Claim claim_ = (claim_expr);                                                                \
    if (!claim_.ok()) return claim_.take_error();                                               \
    if (claim_.value()) return in_field_number_range(Field(std::move(claim_.value()), record)); \
  } while (false)

Result<Field> Field::new_field(const AttrRecord& record, std::uint32_t inferred_tag) {
  VELTO_CHECK(record.status());
  VELTO_ASK_KIND(scalar::new_field(record, inferred_tag));
  VELTO_ASK_KIND(nested::new_field(nested::kMessage, record, inferred_tag));
  VELTO_ASK_KIND(map::new_field(record, inferred_tag));
  VELTO_ASK_KIND(oneof::new_field(record));
  VELTO_ASK_KIND(nested::new_field(nested::kGroup, record, inferred_tag));
  return unclaimed(record, "no type attribute");
}

Result<Field> Field::new_oneof(const AttrRecord& record) {
  VELTO_CHECK(record.status());
  VELTO_ASK_KIND(scalar::new_oneof(record));
  VELTO_ASK_KIND(nested::new_oneof(nested::kMessage, record));
  VELTO_ASK_KIND(map::new_oneof(record));
  VELTO_ASK_KIND(nested::new_oneof(nested::kGroup, record));
  return unclaimed(record, "no type attribute for oneof field");
}

#undef VELTO_ASK_KIND

Result<TokenStream> wrapped_debug(TokenStream definitions, const TokenStream& name,
                                  const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("{ #definitions #name(&#place) }"),
                      {{"definitions", std::move(definitions)}, {"name", name}, {"place", place}});
}

}  // namespace velto::field
