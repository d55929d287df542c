// The parts into which the derives split the per-field code of a large item. The compiler's
// cost of checking one function grows faster than the function, so that one function of
// thousands of fields or variants costs far more than its length; methods of `part_size`
// fields each, which the generated functions call, keep the cost in proportion to the item.
// An item of at most `part_size` fields or variants is generated whole, without parts.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/token.h"

namespace velto {

constexpr std::size_t part_size = 128;

// The parts of `count` items as half-open ranges of positions, in order.
std::vector<std::pair<std::size_t, std::size_t>> part_ranges(std::size_t count);

// `__velto_WHAT_INDEX`, the name of a part's method.
syntax::TokenStream part_method(std::string_view what, std::size_t index);

}  // namespace velto
