#include "derive/bounds.h"

#include <utility>
#include <vector>

namespace velto {

namespace bounds {

using syntax::TokenStream;
using syntax::TokenTree;

// The type parameters among the parameters `<'a, T: Bound, const N: usize>`: the first
// identifier of each parameter at the top level that is neither a lifetime nor a constant.
std::vector<TokenTree> type_parameters(const TokenStream& impl_generics) {
  std::vector<TokenTree> parameters;
  int depth = 0;
  bool at_start = true;
  for (const TokenTree& token : impl_generics) {
    if (token.is_punct('<')) {
      at_start = depth++ == 0;
      continue;
    }
    if (token.is_punct('>')) {
      --depth;
      continue;
    }
    if (depth == 1 && token.is_punct(',')) {
      at_start = true;
      continue;
    }
    if (!at_start || depth != 1) continue;
    at_start = false;
    if (token.is_ident() && !token.is_ident("const")) parameters.push_back(token);
  }
  return parameters;
}

}  // namespace bounds

syntax::DeriveInput with_bounds(const syntax::DeriveInput& item, const syntax::TokenStream& trait) {
  std::vector<syntax::TokenTree> parameters = bounds::type_parameters(item.generics.impl_generics);
  syntax::DeriveInput bounded = item;
  if (parameters.empty()) return bounded;
  syntax::TokenStream& where = bounded.generics.where_clause;
  if (where.empty()) {
    where.push_back(syntax::TokenTree::ident("where"));
  } else if (!where.back().is_punct(',')) {
    where.push_back(syntax::TokenTree::punct(','));
  }
  for (syntax::TokenTree& parameter : parameters) {
    where.push_back(std::move(parameter));
    where.push_back(syntax::TokenTree::punct(':'));
    syntax::append(where, trait);
    where.push_back(syntax::TokenTree::punct(','));
  }
  return bounded;
}

}  // namespace velto
