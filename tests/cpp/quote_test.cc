// Templates and the builders of single tokens.
#include "syntax/quote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "test_util.h"

namespace velto::syntax {
namespace {

using test::error_of;
using test::tokens;

// Fills templates of Rust code, in which `#name` marks a place for bound tokens, and builds single
// tokens from plain values. quote takes text and bindings in one call, while Template splits this
// into parse, done once, and fill, done for each set of bindings; cached_template and
// VELTO_TEMPLATE keep the parsed form for later calls. Results are checked as printed text where
// the reading matters and as token streams where spacing matters. This helper turns an error into
// text with a prefix, so successes and failures can be compared in the same way. The later tests
// cover make_ident and the builders of literals, whose results must lex back to the same tokens.
std::string quoted(std::string_view tmpl, std::initializer_list<Binding> bindings) {
  Result<TokenStream> r = quote(tmpl, bindings);
  if (!r.ok()) return "ERROR: " + r.error().message();
  return print(r.value());
}

// An empty template is valid and gives an empty stream.
TEST(Quote, PlainTemplate) {
  EXPECT_EQ(quoted("::core::default::Default::default()", {}),
            "::core::default::Default::default()");
  EXPECT_EQ(quoted("", {}), "");
}

TEST(Quote, SplicesBindings) {
  TokenStream place = tokens("self.a");
  TokenStream name = tokens("encode");
  EXPECT_EQ(quoted("&#place", {{"place", place}}), "&self.a");
  EXPECT_EQ(quoted("{ #name(&#place) }", {{"name", name}, {"place", place}}),
            "{ encode(&self.a) }");
  // The bound tokens are spliced, not wrapped in a group.
  Result<TokenStream> r = quote("f(#place)", {{"place", place}});
  ASSERT_TRUE(r.ok());
  // The two trees are `f` and the parenthesised group. The group's contents must equal the three
  // tokens of `self.a` exactly, which they would not if the splice had added a group of its own.
  ASSERT_EQ(r.value().size(), 2u);
  EXPECT_EQ(r.value()[1].stream, place);
}

// Placeholders are found at any depth of grouping, and the same binding can be spliced repeatedly:
// `#ty` appears in a parameter list, in a bracket group and at the top level.
TEST(Quote, PlaceholdersInNestedGroupsAndRepeated) {
  TokenStream ty = tokens("Vec<u8>");
  TokenStream ident = tokens("Foo");
  EXPECT_EQ(quoted("impl #ident { fn f(x: #ty) -> [#ty; 2] { [x.clone(), x] } } type T = #ty;",
                   {{"ident", ident}, {"ty", ty}}),
            "impl Foo { fn f(x: Vec<u8>) -> [Vec<u8> ; 2] { [x.clone(), x] } } type T = Vec<u8> ;");
  // (The bound `>` is alone, as it was lexed at the end of its stream; the printer keeps it
  // apart from the `;` so that the text lexes back to the same tokens.)
  TokenStream empty;
  // A binding with no tokens makes the placeholder vanish. That differs from a missing binding,
  // which is an error.
  EXPECT_EQ(quoted("a #nothing b", {{"nothing", empty}}), "a b");
}

// Only `#` directly followed by an identifier is a placeholder. The `#` of an attribute is
// followed by `[` or `!`, so attributes can be written in templates without any escape.
TEST(Quote, HashNotBeforeAnIdentifierIsKept) {
  TokenStream ident = tokens("Foo");
  EXPECT_EQ(quoted("#[doc = \"x\"] #![allow(unused)] struct #ident;", {{"ident", ident}}),
            "#[doc = \"x\"] #![allow(unused)] struct Foo;");
  Result<TokenStream> r = quote("#[derive(Debug)]", {});
  ASSERT_TRUE(r.ok());
  // Comparing tokens shows that the `#` also keeps its spacing, which printed text might hide.
  EXPECT_EQ(r.value(), tokens("#[derive(Debug)]"));
}

TEST(Quote, PunctBeforePlaceholderBecomesAlone) {
  TokenStream place = tokens("x");
  Result<TokenStream> r = quote("&#place", {{"place", place}});
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().size(), 2u);
  // In the template the `&` is followed at once by `#`, so it is lexed as joint. The `#` is gone
  // after the splice, and a `&` left joint would claim to be part of a longer operator.
  EXPECT_EQ(r.value()[0], TokenTree::punct('&', Spacing::Alone));
  // The result is what `&x` lexes to.
  EXPECT_EQ(r.value(), tokens("&x"));

  // A bound stream that starts with a punct: `=` must stay alone so that it does not read as
  // `==` or `=-`.
  TokenStream neg = tokens("-1");
  Result<TokenStream> eq = quote("x =#value;", {{"value", neg}});
  ASSERT_TRUE(eq.ok());
  EXPECT_EQ(eq.value(), tokens("x = -1;"));
  EXPECT_EQ(print(eq.value()), "x = -1;");

  // Spliced tokens keep their own spacing.
  TokenStream path = tokens("::a::b");
  Result<TokenStream> p = quote("x = #path;", {{"path", path}});
  ASSERT_TRUE(p.ok());
  // The first `:` of the bound path has to stay joint with the second. Setting every punct near a
  // splice to alone would break `::` into two colons.
  EXPECT_EQ(p.value(), tokens("x = ::a::b;"));
}

// Filling a template must give what lexing the finished text gives, including the puncts right
// after a placeholder, such as the `:` in `#field:`.
TEST(Quote, MatchesLexedEquivalentText) {
  TokenStream field = tokens("a");
  TokenStream value = tokens("1u32");
  Result<TokenStream> r = quote("#field: #value,", {{"field", field}, {"value", value}});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), tokens("a: 1u32,"));
  Result<TokenStream> s =
      quote("const STRUCT_NAME: &'static str = stringify!(#ident);", {{"ident", field}});
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.value(), tokens("const STRUCT_NAME: &'static str = stringify!(a);"));
}

TEST(Quote, Errors) {
  TokenStream x = tokens("x");
  // The placeholder is inside a group, so this also shows that the error gets out of the nested
  // fill.
  EXPECT_EQ(quoted("f(#missing)", {}),
            "ERROR: internal error: template placeholder #missing has no binding");
  std::string unlexable = quoted("f(\"unterminated)", {});
  // Only the start is compared, as the rest of the message is the lexer's own.
  EXPECT_EQ(unlexable.rfind("ERROR: internal error: template does not lex: ", 0), 0u) << unlexable;
  EXPECT_NE(quoted("f(", {}).find("internal error: template does not lex: unclosed delimiter"),
            std::string::npos);
}

TEST(Template, ListsItsPlaceholdersOnceInOrderOfFirstUse) {
  Result<Template> t = Template::parse("#b(#a, [#b; #c]) { #a }");
  ASSERT_TRUE(t.ok());
  // The walk enters groups as it meets them: `b` comes first, then `a` and `c` from inside the
  // parentheses, and the later uses of `b` and `a` add nothing.
  EXPECT_EQ(t.value().placeholders(), (std::vector<std::string>{"b", "a", "c"}));
  // A binding that the template does not name is ignored when filling.
  TokenStream x = tokens("x");
  Result<TokenStream> filled = t.value().fill({{"a", x}, {"b", x}, {"c", x}, {"unused", x}});
  ASSERT_TRUE(filled.ok());
  EXPECT_EQ(print(filled.value()), "x(x, [x; x]) { x }");
}

TEST(Template, StaticTemplateIsLexedOnceAndSharedByEveryCall) {
  // One lambda makes both calls run the same expansion of the macro. Equal addresses then show
  // that the second call got the stored result and not a fresh one.
  auto lexed = [] { return &VELTO_TEMPLATE("#a + 1"); };
  const Result<Template>* first = lexed();
  EXPECT_EQ(first, lexed());
  ASSERT_TRUE(first->ok());
  std::vector<Binding> bindings = {{"a", tokens("y")}};
  // This fill takes the Result of the parse and not the Template, so a caller can pass a template
  // on without checking it first; the bad template below comes out as the error of the fill.
  Result<TokenStream> filled = fill(*first, bindings);
  ASSERT_TRUE(filled.ok());
  EXPECT_EQ(print(filled.value()), "y + 1");
  EXPECT_EQ(
      error_of(fill(VELTO_TEMPLATE("f("), {})).rfind("internal error: template does not lex", 0),
      0u);
}

TEST(Template, CachedTemplatesStayPutAsTheirTableGrows) {
  // Static, so the character pointers given to cached_template stay valid after this test ends.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> made;
    for (int i = 0; i < 300; ++i)
      made.push_back("x" + std::to_string(i) + " + #a");
    return made;
  }();
  // Holds the address of each entry while more are still being added; 300 entries should make the
  // table grow several times.
  std::vector<const Result<Template>*> first;
  for (const std::string& text : texts)
    first.push_back(&cached_template(text.c_str()));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The second lookup must give the same object as the first. Callers keep such references for
    // good, so a table that moved its entries would leave them dangling.
    EXPECT_EQ(&cached_template(texts[i].c_str()), first[i]);
    Result<TokenStream> filled = fill(*first[i], {{"a", tokens("y")}});
    ASSERT_TRUE(filled.ok());
    EXPECT_EQ(print(filled.value()), "x" + std::to_string(i) + " + y");
  }
}

// Guards against a fill that moves tokens out of bindings which the caller still owns: the second
// fill from the same vector must give the same text.
TEST(Template, BindingsKeptInAVectorSurviveEveryFill) {
  Result<Template> once = Template::parse("f(#a)");
  Result<Template> twice = Template::parse("#a + #a");
  ASSERT_TRUE(once.ok() && twice.ok());
  std::vector<Binding> bindings = {{"a", tokens("x.y")}};
  EXPECT_EQ(print(once.value().fill(bindings).value()), "f(x.y)");
  EXPECT_EQ(print(once.value().fill(bindings).value()), "f(x.y)");
  EXPECT_EQ(bindings[0].tokens, tokens("x.y"));
  // From a braced list a placeholder used twice gets the tokens twice.
  EXPECT_EQ(print(twice.value().fill({{"a", tokens("g()")}}).value()), "g() + g()");
}

// Filling must leave the template unchanged, or the second arm would show values of the first.
// `-2` is two tokens, so a placeholder is not limited to a single one.
TEST(Template, FillsEachTimeFromItsOwnBindings) {
  Result<Template> arm = Template::parse("#value => Some(E::#variant),");
  ASSERT_TRUE(arm.ok());
  TokenStream one = tokens("1");
  TokenStream two = tokens("-2");
  TokenStream a = tokens("A");
  TokenStream b = tokens("B");
  Result<TokenStream> first = arm.value().fill({{"value", one}, {"variant", a}});
  Result<TokenStream> second = arm.value().fill({{"value", two}, {"variant", b}});
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(print(first.value()), "1 => Some(E::A),");
  EXPECT_EQ(print(second.value()), "-2 => Some(E::B),");
  // The earlier fills bound `variant`, but nothing of that may be remembered.
  Result<TokenStream> missing = arm.value().fill({{"value", one}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message(),
            "internal error: template placeholder #variant has no binding");
  EXPECT_FALSE(Template::parse("f(").ok());
}

// The name is stored without `r#`, and raw records whether the prefix was written, even for
// `r#foo`, which does not need it. Keywords such as `fn` are accepted as plain identifiers.
TEST(MakeIdent, Valid) {
  struct Case {
    const char* text;
    const char* name;
    bool raw;
  };
  for (const Case& c :
       {Case{"foo", "foo", false}, Case{"_", "_", false}, Case{"_foo1", "_foo1", false},
        Case{"r#type", "type", true}, Case{"r#foo", "foo", true}, Case{"größe", "größe", false},
        Case{"self", "self", false}, Case{"Self", "Self", false}, Case{"fn", "fn", false}}) {
    Result<TokenTree> r = make_ident(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error().message();
    EXPECT_TRUE(r.value().is_ident());
    EXPECT_EQ(r.value().text, c.name);
    EXPECT_EQ(r.value().raw, c.raw);
  }
}

TEST(MakeIdent, Invalid) {
  for (const char* text : {"1abc", "", "a b", "a-b", "a::b", "r#", "r#self", "r#_", "\"a\"",
                           "a/*x*/", " a", "a\n", "'a", "#a", "r##a", "é\xFF"}) {
    Result<TokenTree> r = make_ident(text);
    ASSERT_FALSE(r.ok()) << text;
    EXPECT_EQ(r.error().message(), "`" + std::string(text) + "` is not a valid identifier");
  }
  EXPECT_EQ(make_ident("1abc").error().message(), "`1abc` is not a valid identifier");
}

TEST(Builders, IntLiterals) {
  TokenTree t = int_literal(5, "u32");
  EXPECT_EQ(t, TokenTree::literal(LitKind::Integer, "5u32"));
  EXPECT_EQ(int_literal(5, "").text, "5");
  EXPECT_EQ(int_literal(UINT64_MAX, "u64").text, "18446744073709551615u64");
  // The signed builder returns a stream because a negative number is two tokens, a `-` and an
  // unsigned literal; int_literal always gives one tree.
  EXPECT_EQ(signed_int_literal(-7, "i64"), tokens("-7i64"));
  EXPECT_EQ(signed_int_literal(-7, "i64")[0], TokenTree::punct('-', Spacing::Alone));
  EXPECT_EQ(signed_int_literal(7, "i64"), tokens("7i64"));
  EXPECT_EQ(signed_int_literal(0, ""), tokens("0"));
  // The digits are 2 to the power 63, which is one more than INT64_MAX, so the value cannot simply
  // be negated as a signed number.
  EXPECT_EQ(signed_int_literal(INT64_MIN, "i64"), tokens("-9223372036854775808i64"));
  EXPECT_EQ(signed_int_literal(INT64_MAX, ""), tokens("9223372036854775807"));
}

std::string float_text(double v, const char* suffix) {
  Result<TokenStream> r = float_literal(v, suffix);
  if (!r.ok()) return "ERROR: " + r.error().message();
  return print(r.value());
}

TEST(Builders, FloatLiterals) {
  EXPECT_EQ(float_text(1.5, "f32"), "1.5f32");
  EXPECT_EQ(float_text(1.5, "f64"), "1.5f64");
  EXPECT_EQ(float_text(0.0, "f64"), "0.0f64");
  // The `.0` is needed when there is no suffix: a bare `1` would be an integer literal.
  EXPECT_EQ(float_text(1.0, ""), "1.0");
  EXPECT_EQ(float_text(-2.5, "f64"), "-2.5f64");
  EXPECT_EQ(float_text(0.1, "f64"), "0.1f64");
  // With `f32` the shortest digits are chosen for a float. The nearest float to 0.1, widened to
  // double, is about 0.100000001, and double precision would print those extra digits.
  EXPECT_EQ(float_text(static_cast<float>(0.1), "f32"), "0.1f32");
  EXPECT_EQ(float_text(1e300, "f64"), "1e300f64");
  EXPECT_EQ(float_text(1e-7, "f64"), "1e-7f64");
  EXPECT_EQ(float_text(5e-324, "f64"), "5e-324f64");
  // Negative zero keeps its sign, which a test for a value below zero would miss.
  EXPECT_EQ(float_text(-0.0, "f64"), "-0.0f64");
  EXPECT_EQ(float_text(INFINITY, "f64"), "ERROR: Invalid float literal inf");
  EXPECT_EQ(float_text(-INFINITY, "f32"), "ERROR: Invalid float literal -inf");
  EXPECT_EQ(float_text(NAN, "f64"), "ERROR: Invalid float literal NaN");
  // The value is finite as a double but becomes infinite as an f32, so the range check has to
  // follow the conversion.
  EXPECT_EQ(float_text(1e300, "f32"), "ERROR: Invalid float literal inf");

  // Every result lexes as one float literal (after an optional `-`) and reads back the same.
  for (double v : {3.141592653589793, 1.0 / 3.0, 123456789.0, 1e16, 1e-7, 2.2250738585072014e-308,
                   1.7976931348623157e308, 100.0, 0.5, 65536.0}) {
    for (const char* suffix : {"f64", ""}) {
      Result<TokenStream> r = float_literal(v, suffix);
      ASSERT_TRUE(r.ok());
      // The values are all positive, so no `-` token comes before the literal.
      ASSERT_EQ(r.value().size(), 1u);
      const TokenTree& lit = r.value()[0];
      EXPECT_EQ(lit.lit_kind, LitKind::Float);
      EXPECT_EQ(tokens(lit.text), r.value()) << lit.text;
      // Cuts off as many characters as the suffix has, which is none for the empty one, and leaves
      // only the number for strtod.
      std::string digits = lit.text.substr(0, lit.text.size() - std::string(suffix).size());
      EXPECT_EQ(std::strtod(digits.c_str(), nullptr), v) << lit.text;
    }
    float f = static_cast<float>(v);
    // The largest double in the list does not fit in a float and is left out here.
    if (!std::isfinite(f)) continue;
    Result<TokenStream> r = float_literal(f, "f32");
    ASSERT_TRUE(r.ok());
    const std::string& text = r.value()[0].text;
    EXPECT_EQ(tokens(text), r.value()) << text;
    // The 3 is the length of `f32`. Reading the digits back must give exactly the same float.
    EXPECT_EQ(std::strtof(text.substr(0, text.size() - 3).c_str(), nullptr), f) << text;
    EXPECT_LE(text.size(), 9u + 1 + 5 + 3) << text;  // shortest: at most 9 digits
  }
}

TEST(Builders, StringLiterals) {
  EXPECT_EQ(string_literal("abc"), TokenTree::literal(LitKind::Str, "\"abc\""));
  EXPECT_EQ(string_literal("").text, "\"\"");
  EXPECT_EQ(string_literal("a\"b\\c\nd\re\tf").text, "\"a\\\"b\\\\c\\nd\\re\\tf\"");
  // The length is passed because a string built from the pointer alone would stop at the zero
  // byte.
  EXPECT_EQ(string_literal(std::string("a\0b", 3)).text, "\"a\\0b\"");
  EXPECT_EQ(string_literal("\x01\x1F\x7F").text, "\"\\u{1}\\u{1f}\\u{7f}\"");
  EXPECT_EQ(string_literal("é名😀").text, "\"é名😀\"");
  EXPECT_EQ(string_literal("'").text, "\"'\"");
  // The byte is not valid UTF-8, which a Rust string literal must be, so the replacement character
  // stands in for it.
  EXPECT_EQ(string_literal("a\xFF").text, "\"a\\u{fffd}\"");
  // Each lexes back as the same single literal.
  for (const char* s : {"abc", "a\"b", "\\", "\n\r\t", "\x01\x7F", "é名😀", "{}", "#\"#"}) {
    TokenTree t = string_literal(s);
    EXPECT_EQ(tokens(t.text), single(t)) << t.text;
  }

  EXPECT_EQ(byte_string_literal("abc"), TokenTree::literal(LitKind::ByteStr, "b\"abc\""));
  // Byte strings use `\x` with two upper-case digits and can hold any byte, so 0xFF is kept here
  // and not replaced as in a text string.
  EXPECT_EQ(byte_string_literal(std::string("\0\x01\xFF\x7F\"\\\n", 7)).text,
            "b\"\\0\\x01\\xFF\\x7F\\\"\\\\\\n\"");
  std::string all;
  // The counter is an int because an 8-bit one could never reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c)
    all += static_cast<char>(c);
  TokenTree bytes = byte_string_literal(all);
  EXPECT_EQ(tokens(bytes.text), single(bytes));

  EXPECT_EQ(raw_string_literal("x"), TokenTree::literal(LitKind::StrRaw, "r\"x\""));
  EXPECT_EQ(raw_string_literal("say \"hi\"").text, "r#\"say \"hi\"\"#");
  // The contents hold a quote followed by one `#`, which would close a literal that uses a single
  // `#`, so two are needed. By the same rule the `"##` in the next case needs three.
  EXPECT_EQ(raw_string_literal("\"#").text, "r##\"\"#\"##");
  TokenTree raw = raw_string_literal("a \"## b");
  EXPECT_EQ(tokens(raw.text), single(raw));
}

// Wraps one tree in a stream of length 1, the form in which the tests above compare a built
// literal with lexed text.
TEST(Builders, Single) {
  TokenStream s = single(TokenTree::ident("x"));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_TRUE(s[0].is_ident("x"));
}

}  // namespace
}  // namespace velto::syntax
