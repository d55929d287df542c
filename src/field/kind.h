// What every field kind module shares: the answer of a kind's constructor (a record when the
// kind claims the field, nothing when it declines, or an error), and the answer of a fragment
// operation that a kind does not generate yet.
#pragma once

#include <optional>
#include <string_view>

#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::field {

template <typename Record>
using Claim = syntax::Result<std::optional<Record>>;

// The internal error answered by a fragment operation of a kind that claims no field yet.
syntax::Error kind_not_built(std::string_view kind);

}  // namespace velto::field
