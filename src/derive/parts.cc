/*
 * Cuts a run of items into consecutive index ranges and builds the identifiers of the functions
 * generated for them.
 */
#include "derive/parts.h"

#include <algorithm>
#include <string>

#include "syntax/quote.h"

namespace velto {

std::vector<std::pair<std::size_t, std::size_t>> part_ranges(std::size_t count) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  // Ranges are half-open and the last may be shorter: if `part_size` were 4, a count of 10 would
  // give 0-4, 4-8, 8-10; zero gives none.
  for (std::size_t begin = 0; begin < count; begin += part_size)
    ranges.emplace_back(begin, std::min(count, begin + part_size));
  return ranges;
}

syntax::TokenStream part_method(std::string_view what, std::size_t index) {
  std::string name = "__velto_";
  name += what;
  name += "_" + std::to_string(index);
  return syntax::single(syntax::TokenTree::ident(name));
}

}  // namespace velto
