// The oneof field kind. It claims no field yet: every field is declined.
#pragma once

#include <vector>

#include "field/kind.h"

namespace velto::field::oneof {

// Claims the field whose items make it a oneof field, declines it, or fails.
Claim new_field(const std::vector<Meta>& items);

}  // namespace velto::field::oneof
