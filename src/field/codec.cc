/*
 * Builds codec paths through `runtime::path`, and tags as literals whose `u32` suffix fixes their
 * type wherever they land.
 */
#include "field/codec.h"

#include "runtime_paths.h"
#include "syntax/quote.h"

namespace velto::field {

syntax::TokenStream codec(std::string_view module, std::string_view function) {
  return runtime::path({"encoding", module, function});
}

syntax::TokenTree tag_literal(std::uint32_t tag) {
  return syntax::int_literal(tag, "u32");
}

}  // namespace velto::field
