// The map field kind. It claims no field yet: every field is declined.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "field/kind.h"

namespace velto::field::map {

// Claims the field whose items make it a map field, declines it, or fails.
Claim new_field(const std::vector<Meta>& items, std::optional<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag.
Claim new_oneof(const std::vector<Meta>& items);

}  // namespace velto::field::map
