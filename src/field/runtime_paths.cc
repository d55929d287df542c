/*
 * Assembles a runtime path token by token, starting with the `::` that makes it absolute.
 */
#include "field/runtime_paths.h"

#include <string>

namespace velto::runtime {

namespace {

void push_path_separator(syntax::TokenStream& out) {
  out.push_back(syntax::TokenTree::punct(':', syntax::Spacing::Joint));
  out.push_back(syntax::TokenTree::punct(':'));
}

}  // namespace

syntax::TokenStream path(std::initializer_list<std::string_view> segments) {
  syntax::TokenStream out;
  // Each name, `velto` included, takes three tokens, two colons and an identifier, so two segments
  // reserve 9.
  out.reserve(3 * (segments.size() + 1));
  push_path_separator(out);
  out.push_back(syntax::TokenTree::ident("velto"));
  for (std::string_view segment : segments) {
    push_path_separator(out);
    out.push_back(syntax::TokenTree::ident(std::string(segment)));
  }
  return out;
}

}  // namespace velto::runtime
