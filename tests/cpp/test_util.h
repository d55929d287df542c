// Helpers shared by the C++ tests: token streams, attribute items and attribute records from
// Rust text, and their printed form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "field/attr_record.h"
#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace velto::test {

// Lexes `source`, failing the test when it does not lex.
inline syntax::TokenStream tokens(std::string_view source) {
  syntax::Result<syntax::TokenStream> lexed = syntax::lex(source);
  EXPECT_TRUE(lexed.ok()) << "does not lex: " << source << "\n"
                          << (lexed.ok() ? "" : lexed.error().message());
  return lexed.ok() ? lexed.value() : syntax::TokenStream{};
}

// The attribute items of the Rust text `list` (`message, tag = "1"`), failing the test when
// they do not parse.
inline std::vector<syntax::Meta> meta_items(std::string_view list) {
  syntax::Result<std::vector<syntax::Meta>> parsed = syntax::parse_meta_list(tokens(list));
  EXPECT_TRUE(parsed.ok()) << "no attribute items: " << list;
  return parsed.ok() ? parsed.value() : std::vector<syntax::Meta>{};
}

// What `ask` answers for the attribute record of the items `list`, or the record's own error
// when they do not read (a malformed or repeated type, `packed`, tag, label or default): a
// kind as the field model reaches it.
template <typename Ask>
auto ask_record(std::string_view list, Ask ask)
    -> decltype(ask(std::declval<const field::AttrRecord&>())) {
  syntax::Result<field::AttrRecord> record = field::AttrRecord::read(meta_items(list));
  if (!record.ok()) return record.take_error();
  return ask(record.value());
}

// The message of a failed result, or "<no error>", for comparing with an expected message.
template <typename T>
std::string error_of(const syntax::Result<T>& result) {
  return result.ok() ? "<no error>" : result.error().message();
}

// True when `a` and `b` hold the same tokens, whatever the spacing of their puncts: a
// template's `&#place` and the text `&self.x` differ only there.
inline bool same_tokens(const syntax::TokenStream& a, const syntax::TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const syntax::TokenTree& x = a[i];
    const syntax::TokenTree& y = b[i];
    if (x.kind != y.kind || x.text != y.text || x.raw != y.raw) return false;
    if (x.is_literal() && x.lit_kind != y.lit_kind) return false;
    if (x.is_group() && (x.delimiter != y.delimiter || !same_tokens(x.stream, y.stream))) {
      return false;
    }
  }
  return true;
}

// Whether `needle` occurs in `haystack`, at its top level or inside any group, token for token
// (whatever the spacing of puncts).
inline bool contains_tokens(const syntax::TokenStream& haystack,
                            const syntax::TokenStream& needle) {
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    syntax::TokenStream window(haystack.begin() + static_cast<std::ptrdiff_t>(i),
                               haystack.begin() + static_cast<std::ptrdiff_t>(i + needle.size()));
    if (same_tokens(window, needle)) return true;
  }
  for (const syntax::TokenTree& t : haystack) {
    if (t.is_group() && contains_tokens(t.stream, needle)) return true;
  }
  return false;
}

// Expects `actual` to hold the tokens of the Rust text `expected`, printing both otherwise.
inline void expect_tokens(const syntax::TokenStream& actual, std::string_view expected) {
  syntax::TokenStream want = tokens(expected);
  EXPECT_TRUE(same_tokens(actual, want))
      << "actual:   " << syntax::print(actual) << "\nexpected: " << syntax::print(want);
}

}  // namespace velto::test
