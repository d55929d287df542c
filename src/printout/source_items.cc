#include "printout/source_items.h"

#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace velto::printout {

using syntax::TokenStream;
using syntax::TokenTree;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace source_items {
namespace {

bool is_attribute_at(const TokenStream& tokens, std::size_t i) {
  return i + 1 < tokens.size() && tokens[i].is_punct('#') &&
         tokens[i + 1].is_group(syntax::Delimiter::Bracket);
}

// The derive names that an attribute's tokens list, when it is `derive(...)`: each path whose
// last segment is one of velto's derives.
void collect_derives(const TokenStream& attribute, std::vector<std::string>& out) {
  if (attribute.size() != 2 || !attribute[0].is_ident("derive") ||
      !attribute[1].is_group(syntax::Delimiter::Parenthesis)) {
    return;
  }
  const TokenTree* last = nullptr;
  auto flush = [&] {
    if (last == nullptr) return;
    if (last->is_ident("Message") || last->is_ident("Enumeration") || last->is_ident("Oneof")) {
      out.push_back(last->text);
    }
    last = nullptr;
  };
  for (const TokenTree& t : attribute[1].stream) {
    if (t.is_punct(',')) {
      flush();
    } else if (t.is_ident()) {
      last = &t;
    }
  }
  flush();
}

// The index just past the visibility that starts at `i`.
std::size_t skip_visibility(const TokenStream& tokens, std::size_t i) {
  if (i < tokens.size() && tokens[i].is_ident("pub")) {
    ++i;
    if (i < tokens.size() && tokens[i].is_group(syntax::Delimiter::Parenthesis)) ++i;
  }
  return i;
}

bool is_item_keyword(const TokenTree& t) {
  return t.is_ident("struct") || t.is_ident("enum") || t.is_ident("union");
}

// The index just past the item whose keyword is at `i`: its body group, or its `;`.
std::size_t item_end(const TokenStream& tokens, std::size_t i) {
  int angle_depth = 0;
  for (; i < tokens.size(); ++i) {
    const TokenTree& t = tokens[i];
    if (t.is_punct('<')) ++angle_depth;
    if (t.is_punct('>') && !(i > 0 && tokens[i - 1].is_punct('-'))) --angle_depth;
    if (angle_depth <= 0 && (t.is_punct(';') || t.is_group(syntax::Delimiter::Brace))) return i + 1;
  }
  return i;
}

TokenStream slice(const TokenStream& tokens, std::size_t begin, std::size_t end) {
  return TokenStream(tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                     tokens.begin() + static_cast<std::ptrdiff_t>(end));
}

void collect_items(const TokenStream& tokens, std::vector<SourceItem>& out) {
  std::size_t i = 0;
  while (i < tokens.size()) {
    std::size_t start = i;
    std::vector<std::string> derives;
    while (is_attribute_at(tokens, i)) {
      collect_derives(tokens[i + 1].stream, derives);
      i += 2;
    }
    std::size_t keyword = skip_visibility(tokens, i);
    if (keyword + 1 < tokens.size() && is_item_keyword(tokens[keyword]) &&
        tokens[keyword + 1].is_ident()) {
      std::size_t end = item_end(tokens, keyword);
      if (!derives.empty()) {
        out.push_back({syntax::print(tokens[keyword + 1]), std::move(derives),
                       syntax::print(slice(tokens, start, end))});
      }
      i = end;
      continue;
    }
    if (keyword + 2 < tokens.size() && tokens[keyword].is_ident("mod") &&
        tokens[keyword + 2].is_group(syntax::Delimiter::Brace)) {
      collect_items(tokens[keyword + 2].stream, out);
      i = keyword + 3;
      continue;
    }
    i = keyword == start ? start + 1 : keyword;
  }
}

}  // namespace
}  // namespace source_items

syntax::Result<std::vector<SourceItem>> derived_items(std::string_view source) {
  VELTO_TRY(tokens, syntax::lex(source));
  std::vector<SourceItem> items;
  source_items::collect_items(tokens, items);
  return items;
}

}  // namespace velto::printout
