#include "field/group.h"

#include "field/nested.h"

namespace velto::field::group {

namespace {

// The group kind's messages are in the plural where the message kind's are singular.
constexpr nested::Kind kGroupKind = {
    "group",
    ItemKind::Group,
    "duplicate group attributes",
    "duplicate boxed attributes",
    " for group field",
    "group field is missing a tag attribute",
    true,
};

}  // namespace

Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  return nested::new_field(kGroupKind, record, inferred_tag);
}

Claim new_oneof(const AttrRecord& record) {
  return nested::new_oneof(kGroupKind, record);
}

}  // namespace velto::field::group
