// The group field kind: a field holding a nested message written between a start-group and an
// end-group key, as in `#[velto(group, repeated, tag = "3")]`. The twin of the message kind;
// both live in field/nested.
#pragma once

#include <cstdint>
#include <vector>

#include "field/kind.h"
#include "syntax/maybe.h"

namespace velto::field::group {

// Claims the field whose items hold the word `group`, declines it, or fails.
Claim new_field(const std::vector<Meta>& items, Maybe<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag and no label.
Claim new_oneof(const std::vector<Meta>& items);

}  // namespace velto::field::group
