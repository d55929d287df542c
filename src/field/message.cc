#include "field/message.h"

#include "field/nested.h"

namespace velto::field::message {

namespace {

constexpr nested::Kind kMessageKind = {
    "message",
    ItemKind::Message,
    "duplicate message attribute",
    "duplicate boxed attribute",
    " for message field",
    "message field is missing a tag attribute",
    false,
};

}  // namespace

Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  return nested::new_field(kMessageKind, record, inferred_tag);
}

Claim new_oneof(const AttrRecord& record) {
  return nested::new_oneof(kMessageKind, record);
}

}  // namespace velto::field::message
