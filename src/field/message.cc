/*
 * Both claims go to the shared nested-field code, steered by one constant table.
 */
#include "field/message.h"

#include "field/nested.h"

namespace velto::field::message {

namespace {

// The word also names the runtime codec module, and `false` keeps the tag out of the generated
// merge call.
constexpr nested::Kind kMessageKind = {
    "message",
    "duplicate message attribute",
    "duplicate boxed attribute",
    " for message field",
    "message field is missing a tag attribute",
    false,
};

}  // namespace

Claim new_field(const std::vector<Meta>& items, Maybe<std::uint32_t> inferred_tag) {
  return nested::new_field(kMessageKind, items, inferred_tag);
}

Claim new_oneof(const std::vector<Meta>& items) {
  return nested::new_oneof(kMessageKind, items);
}

}  // namespace velto::field::message
