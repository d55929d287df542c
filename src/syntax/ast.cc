/*
 * Tests, prints and compares paths of the syntax tree. The comparisons work on the tokens as
 * written and resolve nothing, so `Option` and `::core::option::Option` are different paths.
 */
#include "syntax/ast.h"

namespace velto::syntax {

bool Path::is_ident(std::string_view name) const {
  // The size test comes before `segments[0]` is read, so an empty path, as an attribute that no
  // derive reads has, gives false.
  return !leading_colon && segments.size() == 1 && segments[0].arguments.empty() &&
         segments[0].ident.is_ident(name);
}

namespace {

void append_path_separator(TokenStream& out) {
  out.push_back(TokenTree::punct(':', Spacing::Joint));
  out.push_back(TokenTree::punct(':'));
}

}  // namespace

TokenStream Path::to_tokens() const {
  TokenStream out;
  if (leading_colon) append_path_separator(out);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) append_path_separator(out);
    out.push_back(segments[i].ident);
    append(out, segments[i].arguments);
  }
  return out;
}

bool operator==(const Path& a, const Path& b) {
  if (a.leading_colon != b.leading_colon || a.segments.size() != b.segments.size()) return false;
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    if (a.segments[i].ident != b.segments[i].ident) return false;
    if (a.segments[i].arguments != b.segments[i].arguments) return false;
  }
  return true;
}

}  // namespace velto::syntax
