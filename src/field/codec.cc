/*
 * Builds the token pieces that field templates splice in: runtime codec paths, `u32` tag literals
 * and tag lists. `tag_literals` keeps the order it is given, so sorted output needs `ascending`
 * first.
 */
#include "field/codec.h"

#include <algorithm>
#include <utility>

#include "field/runtime_paths.h"
#include "syntax/quote.h"

namespace velto::field {

syntax::TokenStream codec(std::string_view module, std::string_view function) {
  return runtime::path({"encoding", module, function});
}

syntax::TokenTree tag_literal(std::uint32_t tag) {
  return syntax::int_literal(tag, "u32");
}

}  // namespace velto::field

namespace velto::field {

syntax::TokenStream tag_literals(const std::vector<std::uint32_t>& tags) {
  syntax::TokenStream out;
  for (std::uint32_t tag : tags) {
    // The comma precedes each element after the first, so no list ends in one.
    if (!out.empty()) out.push_back(syntax::TokenTree::punct(','));
    out.push_back(tag_literal(tag));
  }
  return out;
}

std::vector<std::uint32_t> ascending(std::vector<std::uint32_t> tags) {
  std::sort(tags.begin(), tags.end());
  return tags;
}

}  // namespace velto::field
