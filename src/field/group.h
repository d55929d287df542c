// The group field kind: a field holding a nested message written between a start-group and an
// end-group key, as in `#[velto(group, repeated, tag = "3")]`. The twin of the message kind;
// both live in field/nested.
#pragma once

#include <cstdint>
#include "field/attr_record.h"
#include "field/kind.h"
#include "syntax/maybe.h"

namespace velto::field::group {

// Claims the field whose record holds the word `group`, declines it, or fails.
Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag and no label.
Claim new_oneof(const AttrRecord& record);

}  // namespace velto::field::group
