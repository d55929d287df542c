// The derive-input parser and the path and identifier parsers: tables of Rust items and what
// they parse into, and of malformed items and the error each must give.
#include "syntax/parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace velto::syntax {
namespace {

using test::error_of;
using test::expect_tokens;
using test::tokens;

// Feeds Rust source text through the lexer to the parser and compares the parsed result with
// expected values. Well-formed items go through this helper, which reports a failed parse and
// hands back an empty DeriveInput, so the calling test runs on and reports its other mismatches
// too. Parts that the parser keeps as token streams, such as types, generics and where clauses,
// are compared with expected text by expect_tokens. Malformed input goes through error_of instead,
// which yields the message to compare. The path and identifier tests at the end call their own
// parse functions in the same two ways.
DeriveInput parse_ok(std::string_view source) {
  Result<DeriveInput> parsed = parse_derive_input(tokens(source));
  EXPECT_TRUE(parsed.ok()) << source << "\n" << (parsed.ok() ? "" : parsed.error().message());
  return parsed.ok() ? std::move(parsed.value()) : DeriveInput{};
}

// A field as name (empty for a positional field) and type text.
using FieldText = std::pair<std::string, std::string>;

// Compares in declaration order. A failed ASSERT here leaves only this helper, not the calling
// test, which is enough to keep the loop from indexing past the shorter list.
void expect_fields(const std::vector<FieldDecl>& fields, const std::vector<FieldText>& expected) {
  ASSERT_EQ(fields.size(), expected.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE("field " + std::to_string(i));
    // A positional field must have no identifier at all; one with empty text would be wrong.
    if (expected[i].first.empty()) {
      EXPECT_FALSE(fields[i].ident.has_value());
    } else {
      // Must be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(fields[i].ident.has_value());
      EXPECT_EQ(fields[i].ident->text, expected[i].first);
    }
    expect_tokens(fields[i].ty, expected[i].second);
  }
}

// One item and the parts it must parse into. The impl generics keep bounds but drop defaults, and
// the type generics keep only the names: `<'a, T: Clone = u8>` gives `<'a, T: Clone>` and `<'a,
// T>`, and `const N: usize = 3` gives `const N: usize` and `N`. The where clause includes the word
// `where`; an empty string in these three stands for no tokens.
struct StructCase {
  std::string source;
  DeriveInput::Kind kind;
  std::string ident;
  FieldForm form;
  std::vector<FieldText> fields;
  std::string impl_generics;
  std::string type_generics;
  std::string where_clause;
};

// The rows cover the places where a token has two readings. The `>` of `->` closes no list, a
// where clause comes before named fields but after positional ones, and `()` gives the Unnamed
// form with no fields while a bare `;` gives Unit. An empty `<>` gives empty generics, just as if
// it had not been written.
TEST(ParserDeriveInputTest, StructsAndUnions) {
  const std::vector<StructCase> cases = {
      // As the compiler renders an item: spaces everywhere, doc comments as attributes.
      {"#[derive(Message)] pub struct Foo < 'a, T : Clone = u8 > where T : Copy { "
       "#[doc = r\" x\"] #[velto(int32)] pub a : i32, b : fn(i32) -> Vec < u8 >, }",
       DeriveInput::Kind::Struct,
       "Foo",
       FieldForm::Named,
       {{"a", "i32"}, {"b", "fn(i32) -> Vec<u8>"}},
       "<'a, T: Clone>",
       "<'a, T>",
       "where T: Copy"},
      {"struct T(pub u8, [u8; 4]);",
       DeriveInput::Kind::Struct,
       "T",
       FieldForm::Unnamed,
       {{"", "u8"}, {"", "[u8; 4]"}},
       "",
       "",
       ""},
      {"struct U;", DeriveInput::Kind::Struct, "U", FieldForm::Unit, {}, "", "", ""},
      {"struct Empty {}", DeriveInput::Kind::Struct, "Empty", FieldForm::Named, {}, "", "", ""},
      {"struct NoParams<> ();",
       DeriveInput::Kind::Struct,
       "NoParams",
       FieldForm::Unnamed,
       {},
       "",
       "",
       ""},
      {"union W { a: u32 }",
       DeriveInput::Kind::Union,
       "W",
       FieldForm::Named,
       {{"a", "u32"}},
       "",
       "",
       ""},
      {"struct S<T> where T: X;",
       DeriveInput::Kind::Struct,
       "S",
       FieldForm::Unit,
       {},
       "<T>",
       "<T>",
       "where T: X"},
      // A restriction after `pub` is part of the visibility; other parentheses are a type.
      {"pub(crate) struct P<T>(pub(crate) T, pub (u8, u16), pub(in a::b) u8) where T: Fn(u8) "
       "-> u8;",
       DeriveInput::Kind::Struct,
       "P",
       FieldForm::Unnamed,
       {{"", "T"}, {"", "(u8, u16)"}, {"", "u8"}},
       "<T>",
       "<T>",
       "where T: Fn(u8) -> u8"},
      {"struct Types<'a, T: ?Sized + 'a, const N: usize = 3> { f: fn(i32) -> u8, a: [u8; N], "
       "o: Option<Vec<Box<T>>>, r: &'a str, m: &'a mut [T], d: Box<dyn Fn(A) -> B + Send>, "
       "q: <T as Trait>::Assoc, h: ::std::collections::HashMap<K, V>, t: (u8, i32), "
       "p: Vec::<u8>, g: Foo<{ N > 1 }, -1>, }",
       DeriveInput::Kind::Struct,
       "Types",
       FieldForm::Named,
       {{"f", "fn(i32) -> u8"},
        {"a", "[u8; N]"},
        {"o", "Option<Vec<Box<T>>>"},
        {"r", "&'a str"},
        {"m", "&'a mut [T]"},
        {"d", "Box<dyn Fn(A) -> B + Send>"},
        {"q", "<T as Trait>::Assoc"},
        {"h", "::std::collections::HashMap<K, V>"},
        {"t", "(u8, i32)"},
        {"p", "Vec::<u8>"},
        {"g", "Foo<{ N > 1 }, -1>"}},
       "<'a, T: ?Sized + 'a, const N: usize>",
       "<'a, T, N>",
       ""},
      // Attributes on parameters are dropped; `>>>` closes three lists.
      {"struct G<#[may_dangle] 'a: 'b + 'c, 'b, 'c, T: Bound + ?Sized + for<'x> Fn(&'x u8) = "
       "Default, U = Vec<Vec<u8>>>(T, U) where U: Iterator<Item = (u8, u8)>, T: Copy;",
       DeriveInput::Kind::Struct,
       "G",
       FieldForm::Unnamed,
       {{"", "T"}, {"", "U"}},
       "<'a: 'b + 'c, 'b, 'c, T: Bound + ?Sized + for<'x> Fn(&'x u8), U>",
       "<'a, 'b, 'c, T, U>",
       "where U: Iterator<Item = (u8, u8)>, T: Copy"},
      {"struct Größe { straße: u8 }",
       DeriveInput::Kind::Struct,
       "Größe",
       FieldForm::Named,
       {{"straße", "u8"}},
       "",
       "",
       ""},
      {"struct r#type { r#fn: u8 }",
       DeriveInput::Kind::Struct,
       "type",
       FieldForm::Named,
       {{"fn", "u8"}},
       "",
       "",
       ""},
  };
  for (const StructCase& c : cases) {
    SCOPED_TRACE(c.source);
    const DeriveInput input = parse_ok(c.source);
    EXPECT_EQ(input.kind, c.kind);
    EXPECT_EQ(input.ident.text, c.ident);
    EXPECT_EQ(input.form, c.form);
    expect_fields(input.fields, c.fields);
    // Structs and unions have their members in fields; variants are for enums only.
    EXPECT_TRUE(input.variants.empty());
    expect_tokens(input.generics.impl_generics, c.impl_generics);
    expect_tokens(input.generics.type_generics, c.type_generics);
    expect_tokens(input.generics.where_clause, c.where_clause);
  }
}

// Checks what the parser keeps of attributes: the tokens of each one, and a parsed meta only where
// the attribute is a `velto` one.
TEST(ParserDeriveInputTest, AttributesVisibilityAndRawNames) {
  const DeriveInput input = parse_ok(
      "#[doc = r\" x\"] #[velto(skip_debug)] #[foo bar baz] pub(in crate::m) struct r#S { "
      "#[velto(int32, tag = \"1\")] pub(super) r#type: i32 }");
  // The visibility is kept as tokens with its restriction, and is not reduced to a flag.
  expect_tokens(input.visibility, "pub(in crate::m)");
  EXPECT_TRUE(input.ident.raw);
  ASSERT_EQ(input.attrs.size(), 3u);

  // Attributes other than `velto` ones are kept as their tokens only.
  const Attribute& doc = input.attrs[0];
  // The contents have the shape of a name and value, yet the meta remains a Word with an empty
  // path, so a lookup by key cannot match it by accident.
  expect_tokens(doc.tokens, "doc = r\" x\"");
  EXPECT_EQ(doc.meta.form, Meta::Form::Word);
  EXPECT_TRUE(doc.meta.path.segments.empty());

  const Meta& velto = input.attrs[1].meta;
  EXPECT_EQ(velto.form, Meta::Form::List);
  EXPECT_TRUE(velto.path.is_ident("velto"));
  // The args are the tokens between the parentheses, without the parentheses themselves.
  expect_tokens(velto.args, "skip_debug");

  // Contents that are no single item are kept, under a path that matches no key.
  const Attribute& odd = input.attrs[2];
  expect_tokens(odd.tokens, "foo bar baz");
  EXPECT_EQ(odd.meta.form, Meta::Form::Word);
  EXPECT_TRUE(odd.meta.path.segments.empty());

  ASSERT_EQ(input.fields.size(), 1u);
  ASSERT_EQ(input.fields[0].attrs.size(), 1u);
  // The options are not split at this stage: the comma and `tag = "1"` are still plain tokens in
  // one stream.
  expect_tokens(input.fields[0].attrs[0].meta.args, "int32, tag = \"1\"");
  // `r#type` is stored as the text `type` plus this flag. Code that writes the name back needs
  // both, since `type` alone is a keyword.
  EXPECT_TRUE(input.fields[0].ident->raw);
  EXPECT_EQ(input.fields[0].ident->text, "type");
}

// The source packs several comma cases into one enum. The comma in `A<B, C>` must not end the
// where clause, the one in `f(1, 2)` sits inside a group and must not end the discriminant, and
// the trailing one after `H {}` must not start an eighth variant.
TEST(ParserDeriveInputTest, EnumVariants) {
  const DeriveInput input = parse_ok(
      "pub enum E<T> where T: A<B, C> { A = 1, B = -1, C(i32), D { x: u8 } = 3, "
      "#[velto(int32)] F = 1 << 2, G() = f(1, 2), H {}, }");
  EXPECT_EQ(input.kind, DeriveInput::Kind::Enum);
  expect_tokens(input.generics.where_clause, "where T: A<B, C>");
  // Here fields is only a count; the field names and types of C and D are checked after the loop.
  struct Expected {
    std::string ident;
    FieldForm form;
    std::size_t fields;
    std::string discriminant;  // empty: none
  };
  // `G()` and `H {}` have no fields but keep the form of their brackets, so they differ from the
  // Unit variants A, B and F. A discriminant may be several tokens, as in `-1` and `1 << 2`.
  const std::vector<Expected> expected = {
      {"A", FieldForm::Unit, 0, "1"},      {"B", FieldForm::Unit, 0, "-1"},
      {"C", FieldForm::Unnamed, 1, ""},    {"D", FieldForm::Named, 1, "3"},
      {"F", FieldForm::Unit, 0, "1 << 2"}, {"G", FieldForm::Unnamed, 0, "f(1, 2)"},
      {"H", FieldForm::Named, 0, ""},
  };
  // Guards the indexing in the loop and the fixed indexes after it.
  ASSERT_EQ(input.variants.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Variant& v = input.variants[i];
    SCOPED_TRACE(expected[i].ident);
    EXPECT_EQ(v.ident.text, expected[i].ident);
    EXPECT_EQ(v.form, expected[i].form);
    EXPECT_EQ(v.fields.size(), expected[i].fields);
    // Checks presence both ways, so a discriminant invented for C or H fails as surely as one lost
    // from A. The next line then compares the tokens only where there are some.
    EXPECT_EQ(v.discriminant.has_value(), !expected[i].discriminant.empty());
    if (v.discriminant) expect_tokens(*v.discriminant, expected[i].discriminant);
  }
  // Indexes 2, 3 and 4 are C, D and F in source order.
  expect_fields(input.variants[2].fields, {{"", "i32"}});
  expect_fields(input.variants[3].fields, {{"x", "u8"}});
  EXPECT_EQ(input.variants[4].attrs.size(), 1u);
}

// Each message names what the parser expected at the point where it stopped, so a change in parse
// order can change a message. Parentheses, brackets and braces balance in the rows because the
// lexer turns them into groups; angle brackets are plain puncts, so an unclosed `<` or a stray `>`
// is left for the parser to find. The rows with text after a complete item show that one stream
// must hold exactly one item.
TEST(ParserDeriveInputTest, MalformedItems) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "expected `struct`, `enum` or `union`"},
      {"fn f() {}", "expected `struct`, `enum` or `union`"},
      {"pub(crate) trait T {}", "expected `struct`, `enum` or `union`"},
      {"struct", "expected identifier"},
      {"struct 5 {}", "expected identifier"},
      {"struct S", "expected `{`, `(` or `;`"},
      {"struct S = 5;", "expected `{`, `(` or `;`"},
      {"struct S(u8)", "expected `;`"},
      {"struct S(u8) {}", "expected `;`"},
      {"struct S { a }", "expected `:`"},
      {"struct S { a: }", "expected type"},
      {"struct S { a: u8,, }", "expected identifier"},
      {"struct S { pub }", "expected identifier"},
      {"struct S(,);", "expected type"},
      {"struct S { a: Vec<u8 }", "expected `>`"},
      {"struct S { a: u8> }", "unexpected token: `>`"},
      {"struct S {} ;", "unexpected token after the item: `;`"},
      {"struct S; struct T;", "unexpected token after the item: `struct`"},
      {"#! [x] struct S;", "expected `[`"},
      {"# struct S;", "expected `[`"},
      {"struct S<T {}", "expected `>`"},
      {"struct S<T = > {}", "expected type"},
      {"struct S<const N> {}", "expected `:`"},
      {"struct S<const N: = 1> {}", "expected type"},
      {"struct S<const N: u8 = > {}", "expected expression"},
      {"struct S<1> {}", "expected generic parameter"},
      {"struct S<T> where T: Vec<u8 {}", "expected `>`"},
      {"enum E;", "expected `{`"},
      {"enum E { A = }", "expected expression"},
      {"enum E { A B }", "expected `,`"},
      {"enum E { 1 }", "expected identifier"},
      {"union U(u8);", "expected `{`"},
  };
  for (const auto& [source, message] : cases) {
    EXPECT_EQ(error_of(parse_derive_input(tokens(source))), message) << source;
  }
}

// Every prefix of a rich item, and the item with each single token left out, gives a value or
// an error: no token stream makes the parser read past its end.
TEST(ParserDeriveInputTest, EveryTruncationAndOmissionReturns) {
  const TokenStream item = tokens(
      "#[velto(int32)] pub(crate) struct S<'a: 'b, T: Fn(u8) -> u8 = X, const N: usize = 3> "
      "where T: Copy { pub a: Vec<u8>, b: &'a [T; N] }");
  // Counts successes from both kinds of variant, prefixes and omissions.
  std::size_t parsed = 0;
  // The bound is inclusive so that the last prefix is the whole item. Positions count top-level
  // tokens: a group such as `{ ... }` is kept or dropped as one.
  for (std::size_t cut = 0; cut <= item.size(); ++cut) {
    // Which variants parse is not checked one by one; the point is that the call returns.
    if (parse_derive_input(TokenStream(item.begin(), item.begin() + cut)).ok()) ++parsed;
    TokenStream omitted = item;
    // At the last cut the index equals the size, and erasing at end() would be undefined. The
    // modulo wraps it to 0, which repeats the first omission.
    omitted.erase(omitted.begin() + static_cast<std::ptrdiff_t>(cut % item.size()));
    if (parse_derive_input(omitted).ok()) ++parsed;
  }
  // The whole item parses, and so do some variants (e.g. without its attribute).
  EXPECT_GT(parsed, 1u);
}

// No time is measured here: a parser whose work grew with the square of the input would show up as
// a test that hardly finishes, and one that recursed per bracket as a stack overflow.
TEST(ParserDeriveInputTest, LargeAndDeepItemsStayLinearAndFlat) {
  constexpr std::size_t kFields = 100000;
  std::string source = "struct Big {";
  for (std::size_t i = 0; i < kFields; ++i) {
    source += " f" + std::to_string(i) + ": Vec<Option<u8>>,";
  }
  source += " }";
  const DeriveInput big = parse_ok(source);
  // Must hold before back() is used, as parse_ok gives an empty item on failure.
  ASSERT_EQ(big.fields.size(), kFields);
  // The last name is `f99999`, which shows that the fields at the end were read properly and not
  // merely counted.
  EXPECT_EQ(big.fields.back().ident->text, "f" + std::to_string(kFields - 1));

  // Groups nested as deep as the lexer allows are single tokens to the parser.
  const std::size_t depth = 250;
  const std::string deep =
      "struct D { a: " + std::string(depth, '(') + "u8" + std::string(depth, ')') + " }";
  // The type of `a` is one parenthesised group at the parser's level, so its 250 layers cost the
  // parser no recursion.
  EXPECT_EQ(parse_ok(deep).fields.size(), 1u);

  // A type of many unclosed angle brackets is an error, not a deep recursion.
  std::string open = "struct A { a: ";
  // Angle brackets do not form groups, so the parser itself has to track these 100000 open lists.
  // One missing `>` is reported, not one for each level.
  for (int i = 0; i < 100000; ++i)
    open += "V<";
  open += "u8 }";
  EXPECT_EQ(error_of(parse_derive_input(tokens(open))), "expected `>`");
}

struct PathCase {
  std::string text;
  bool leading_colon;
  std::vector<std::string> segments;  // identifier, then its arguments after a space if any
};

// In `Vec::<u8>` the `::` before the `<` belongs to the arguments of the segment, while in
// `HashMap<K, Vec<V>>` the arguments start at the `<`. Keeping that difference lets to_tokens
// write either form back as it was.
TEST(ParserPathTest, Paths) {
  const std::vector<PathCase> cases = {
      {"Color", false, {"Color"}},
      {"my_mod::Color", false, {"my_mod", "Color"}},
      {"::a::B", true, {"a", "B"}},
      {"Self", false, {"Self"}},
      {"super::Kind", false, {"super", "Kind"}},
      {"crate::x::Y", false, {"crate", "x", "Y"}},
      {"Vec::<u8>::new", false, {"Vec ::<u8>", "new"}},
      {"::std::collections::HashMap<K, Vec<V>>",
       true,
       {"std", "collections", "HashMap <K, Vec<V>>"}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Path> path = parse_path_str(c.text);
    ASSERT_TRUE(path.ok()) << path.error().message();
    EXPECT_EQ(path.value().leading_colon, c.leading_colon);
    ASSERT_EQ(path.value().segments.size(), c.segments.size());
    for (std::size_t i = 0; i < c.segments.size(); ++i) {
      const std::string& want = c.segments[i];
      // Only the first space splits the text, so `HashMap <K, Vec<V>>` gives `HashMap` and `<K,
      // Vec<V>>`. Without a space, find gives npos and substr takes the whole string as the
      // identifier.
      const std::size_t space = want.find(' ');
      EXPECT_EQ(path.value().segments[i].ident.text, want.substr(0, space));
      expect_tokens(path.value().segments[i].arguments,
                    space == std::string::npos ? "" : want.substr(space + 1));
    }
    // Written back as tokens, the path reads as the same path.
    expect_tokens(path.value().to_tokens(), c.text);
    // Also proves that the written tokens parse again and that equality covers a path with
    // arguments.
    EXPECT_TRUE(path.value() == parse_path(path.value().to_tokens()).value());
  }
}

// A path must use up its whole input, so leftovers such as the `b` in `a b` or the second `>` in
// `Vec<u8>>` are errors and not a shorter path.
TEST(ParserPathTest, MalformedPaths) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "expected identifier"},      {"::", "expected identifier"},
      {"a::", "expected identifier"},   {"5", "expected identifier"},
      {"a b", "unexpected token: `b`"}, {"a::b c", "unexpected token: `c`"},
      {"Vec<u8", "expected `>`"},       {"Vec<u8>>", "unexpected token: `>`"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(error_of(parse_path_str(text)), message) << text;
  }
  // This text already fails in the lexer, which parse_path_str runs first, so only the failure is
  // checked and not the wording.
  EXPECT_FALSE(parse_path_str("\"unterminated").ok());
}

// is_ident holds only for a single plain segment: a leading `::`, a second segment, arguments or a
// raw identifier each make it false, and case counts.
TEST(ParserPathTest, EqualityAndSingleIdentifiers) {
  const auto path = [](std::string_view text) { return parse_path_str(text).value(); };
  EXPECT_TRUE(path("velto").is_ident("velto"));
  EXPECT_FALSE(path("velto").is_ident("Velto"));
  EXPECT_FALSE(path("::velto").is_ident("velto"));
  EXPECT_FALSE(path("a::velto").is_ident("velto"));
  EXPECT_FALSE(path("velto<T>").is_ident("velto"));
  EXPECT_FALSE(path("r#velto").is_ident("velto"));

  // Spaces around `::` do not matter, because both texts lex to the same two colons.
  EXPECT_EQ(path("a :: b"), path("a::b"));
  EXPECT_NE(path("a::b"), path("::a::b"));
  EXPECT_NE(path("a::b"), path("a::c"));
  EXPECT_NE(path("a::b"), path("a"));
  // Arguments and the raw mark are part of a path's identity, although the identifier text is the
  // same in both of these pairs.
  EXPECT_NE(path("a<T>"), path("a<U>"));
  EXPECT_NE(path("r#a"), path("a"));
}

TEST(ParserPathTest, Identifiers) {
  EXPECT_EQ(parse_ident(tokens("Kind")).value().text, "Kind");
  EXPECT_TRUE(parse_ident(tokens("r#type")).value().raw);
  EXPECT_EQ(error_of(parse_ident(tokens(""))), "expected identifier");
  // A string literal is not an identifier, even when its contents would be one.
  EXPECT_EQ(error_of(parse_ident(tokens("\"Kind\""))), "expected identifier");
  // The lexer gives `::` as two puncts, so the first leftover token is a single `:`.
  EXPECT_EQ(error_of(parse_ident(tokens("a::b"))), "unexpected token: `:`");

  // An empty list and one trailing comma are both accepted.
  const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
      {"string, int32", {"string", "int32"}},
      {"string, int32,", {"string", "int32"}},
      {"a", {"a"}},
      {"", {}},
  };
  for (const auto& [text, names] : lists) {
    Result<std::vector<TokenTree>> idents = parse_ident_list(tokens(text));
    ASSERT_TRUE(idents.ok()) << text;
    std::vector<std::string> got;
    for (const TokenTree& ident : idents.value())
      got.push_back(ident.text);
    EXPECT_EQ(got, names) << text;
  }
  // A comma needs a name before it, so `,` alone fails although the empty text passes. In `a::b,
  // c` the list stops after `a`, as entries are single identifiers and not paths.
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"a b", "expected `,`"},      {"a,,b", "expected identifier"},
      {",", "expected identifier"}, {"a, 5", "expected identifier"},
      {"a::b, c", "expected `,`"},
  };
  for (const auto& [text, message] : errors) {
    EXPECT_EQ(error_of(parse_ident_list(tokens(text))), message) << text;
  }
}

}  // namespace
}  // namespace velto::syntax
