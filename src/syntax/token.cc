/*
 * Builds, compares and concatenates token trees. Each factory starts from a default token and sets
 * only the members its kind uses, and equality reads just those same members. A group owns its
 * nested stream by value, so copying or comparing one recurses through its whole subtree.
 */
#include "syntax/token.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velto::syntax {

TokenTree::TokenTree(const TokenTree& other) = default;
// Being noexcept lets a growing TokenStream move its tokens; otherwise std::vector would deep-copy
// them.
TokenTree::TokenTree(TokenTree&& other) noexcept = default;
TokenTree& TokenTree::operator=(const TokenTree& other) = default;
TokenTree& TokenTree::operator=(TokenTree&& other) noexcept = default;
TokenTree::~TokenTree() = default;

TokenTree TokenTree::ident(std::string name, bool raw) {
  TokenTree t;
  t.kind = TokenKind::Ident;
  t.text = std::move(name);
  t.raw = raw;
  return t;
}

TokenTree TokenTree::punct(char c, Spacing spacing) {
  TokenTree t;
  t.kind = TokenKind::Punct;
  t.text.push_back(c);
  t.spacing = spacing;
  return t;
}

TokenTree TokenTree::literal(LitKind kind, std::string text) {
  TokenTree t;
  t.kind = TokenKind::Literal;
  t.lit_kind = kind;
  t.text = std::move(text);
  return t;
}

TokenTree TokenTree::group(Delimiter delimiter, TokenStream stream) {
  TokenTree t;
  t.kind = TokenKind::Group;
  t.delimiter = delimiter;
  t.stream = std::move(stream);
  return t;
}

bool TokenTree::is_ident(std::string_view name) const {
  return kind == TokenKind::Ident && !raw && text == name;
}

bool TokenTree::is_punct(char c) const {
  // The length test keeps a template marker such as `#0` from matching `#`.
  return kind == TokenKind::Punct && text.size() == 1 && text[0] == c;
}

bool operator==(const TokenTree& a, const TokenTree& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case TokenKind::Ident:
      return a.raw == b.raw && a.text == b.text;
    case TokenKind::Punct:
      return a.spacing == b.spacing && a.text == b.text;
    case TokenKind::Literal:
      return a.lit_kind == b.lit_kind && a.text == b.text;
    case TokenKind::Group:
      // Comparing the vectors calls this operator again for each nested token.
      return a.delimiter == b.delimiter && a.stream == b.stream;
  }
  return false;
}

void append(TokenStream& head, const TokenStream& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
}

void append(TokenStream& head, TokenStream&& tail) {
  // Takes over the tail's buffer, dropping any capacity reserved in `head`.
  if (head.empty()) {
    head = std::move(tail);
    return;
  }
  // Grow geometrically: reserving the exact size on every call would reallocate on every call
  // and make a loop of appends quadratic.
  const std::size_t needed = head.size() + tail.size();
  // With size and capacity 10 and a tail of 1, this reserves 20, not 11.
  if (head.capacity() < needed) head.reserve(std::max(needed, 2 * head.capacity()));
  for (TokenTree& t : tail)
    head.push_back(std::move(t));
}

}  // namespace velto::syntax
