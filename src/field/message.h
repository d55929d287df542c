// The message field kind: a field holding a nested message, written length-delimited, as in
// `#[velto(message, optional, tag = "3")]`. The twin of the group kind; both live in
// field/nested.
#pragma once

#include <cstdint>
#include "field/attr_record.h"
#include "field/kind.h"
#include "syntax/maybe.h"

namespace velto::field::message {

// Claims the field whose record holds the word `message`, declines it, or fails.
Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag and no label.
Claim new_oneof(const AttrRecord& record);

}  // namespace velto::field::message
