// The printer: printed text lexes back to exactly the same tokens, spacing of puncts included,
// and reads the way people write Rust.
#include "syntax/printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "test_util.h"

namespace velto::syntax {
namespace {

// Varied Rust, including the forms in which the compiler renders derive input.
const std::vector<std::string> kCorpus = {
    "",
    "a",
    "#[derive(Message)] pub struct Foo { #[velto(int32, tag = \"1\")] pub a : i32, }",
    "/// doc\n/// more \"doc\"\n#[derive(Message)] struct S { a : Vec < u8 >, b : i64 }",
    "//! inner doc\n/** block doc */ /*! inner block */ fn f() {}",
    "pub struct G < 'a, T : Clone > where T : Copy { x : & 'a T, y : :: core :: option :: "
    "Option < T > }",
    "impl<'a, T: Clone> ::velto::Message for Foo<'a, T> where T: Copy { fn f(&self, buf: &mut "
    "impl Buf) -> usize { 0 } }",
    "fn main() { let x = 1..2; let y = 1.max(2); let z = 1.0.max(3.0); let w = x.0.1; }",
    "let a = 1.; let b = 1. ..2.; let c = (1.).abs(); let d = 0..=n; let e = ..;",
    "a.0 .1 + x . 0 . 1",
    "0x1F_u8 0b1010 0o17 1_000i64 5u32 1.5 1e10 2.5E-3f32 1f64 1.0e-7_f64",
    "\"s\\n\\t\\\\\\0\\'\\\"\\x41\\u{1F600}\" r\"raw\" r#\"has \"quote\"\"# b\"bytes\" "
    "br#\"raw\"# b'a' b'\\x00' 'c' '\\n' c\"cstr\" cr#\"raw c\"#",
    "'a 'static '_ 'a' '\\'' &'a str <'a> T: 'a + ?Sized 'outer: loop { break 'outer; }",
    "r#type r#fn r#match x _ größe",
    "a::b::<u8>::c ::std::vec::Vec::<Vec<u8>>::new() <T as Trait>::f() Vec::<u8>::new",
    "x => y, a -> b, a == b, a != b, a <= b, a >= b, a && b, a || b, a << 2, a >> 2, a += 1",
    "a= =b a=>=b a+-b a- -b a--b &&x & &x *&*x !!x - -1",
    "if (a) { } match (x) { _ => {} } for x in [1, 2] {} while !x {} return -1;",
    "vec![1, 2, 3] println!(\"{}\", x) m! { a } #![allow(dead_code)] # ! [inner]",
    "$crate::x $($x:ident),* $ y",
    "x? ; y?.z f()?; T: ?Sized",
    "a/ /b a / b a/*c*/b a//c\n/b",
    "f((a, b), [c; 4], {d}) a[0][1] f()() (x)(y)",
    "struct T(u8, pub u16); enum E { A = 1, B(u8), C { x: i32 } }",
    "x as *const u8 as usize & 0xff | 1 ^ 2 % 3 @ y ~ z",
    "fn f<T: Fn(u8) -> Vec<u8>>(t: T) -> Box<dyn Fn() -> u8 + Send> where for<'a> T: 'a {}",
    "if a < b && c > d { } let x = a < b; let y = (a < b, c > d);",
    "|x| x + 1 move |a, b| a * b",
    "'a' 'b 'c' 1 'd",
    "# [doc = r\" x\"] # [doc = r#\" \"y\"\"#]",
    "a.await? b.0.await",
    "#[a] #[b] x",
    "{ { { } } } ((())) [[[]]]",
    "x = -1; y = !z; w = *v; u = &t; s = a - b; r = a * b;",
    "1u8.max(2) 1e5.abs() 0x10.x 1.5f32.y",
};

// Both printers: the readable one and the compact one that the derives answer the compiler in.
using Printer = std::string (*)(const TokenStream&);
// The two round-trip tests loop over this table. The tests of exact text further down call print
// alone, because they pin down its spacing.
const Printer kPrinters[] = {print, print_compact};

// Compares tokens and not text, since a printer is free to change the spaces: `a : Vec < u8 >` may
// come out tighter as long as the tokens are the same. Printing the second stream must then give
// the same text again.
TEST(Printer, RoundTripsTheCorpus) {
  for (Printer printer : kPrinters) {
    for (const std::string& src : kCorpus) {
      Result<TokenStream> first = lex(src);
      // A source that does not lex is a mistake in the corpus, so the test stops here.
      ASSERT_TRUE(first.ok()) << src << "\n" << first.error().message();
      std::string printed = printer(first.value());
      Result<TokenStream> second = lex(printed);
      ASSERT_TRUE(second.ok()) << "printed text does not lex: " << printed << "\n"
                               << second.error().message();
      // Spacing matters in this comparison: `a= =b` holds two separate `=`, and printing them as
      // `==` would make the first one joint and fail.
      EXPECT_EQ(first.value(), second.value()) << "source:  " << src << "\nprinted: " << printed;
      // Printing is stable.
      EXPECT_EQ(printer(second.value()), printed);
    }
  }
}

// Every pair of token shapes, printed next to each other, lexes back the same.
TEST(Printer, RoundTripsEveryPairOfTokens) {
  // Chosen for how they can fuse with a neighbour. `r`, `b`, `c`, `br` and `cr` would turn a
  // following quoted literal into another kind, `1` could take up a following `.` or a name as its
  // suffix, and `/ /` and `/ *` would become comments if closed up. The 50 atoms give 2500 ordered
  // pairs, each tried with and without a space.
  const std::vector<std::string> atoms = {
      "a",   "r#a", "_",     "self",     "impl",   "return", "1",    "1.",  "1.5", "1e5",
      "1u8", "0x1", "\"s\"", "r#\"s\"#", "b\"s\"", "'c'",    "b'c'", "'a",  "(x)", "[x]",
      "{x}", "{}",  "+",     "-",        "*",      "/",      "&",    "!",   "#",   ".",
      ":",   "::",  "=",     "<",        ">",      "?",      "$",    "'b'", ",",   ";",
      "..",  "->",  "=>",    "/ /",      "/ *",    "r",      "b",    "c",   "br",  "cr",
  };
  for (Printer printer : kPrinters) {
    for (const std::string& x : atoms) {
      for (const std::string& y : atoms) {
        // Without the space the source may lex to something other than the two atoms: `a` and `b`
        // become the one identifier `ab`, and two slashes become a comment that leaves no tokens.
        // That does no harm, because the comparison starts from whatever the source lexed to.
        for (const char* sep : {" ", ""}) {
          std::string src = x + sep + y;
          Result<TokenStream> first = lex(src);
          // Without a token stream there is nothing to print.
          if (!first.ok()) continue;  // e.g. `1.5` directly before `r#a`
          std::string printed = printer(first.value());
          Result<TokenStream> second = lex(printed);
          ASSERT_TRUE(second.ok()) << "source: " << src << "\nprinted: " << printed << "\n"
                                   << second.error().message();
          EXPECT_EQ(first.value(), second.value()) << "source: " << src << "\nprinted: " << printed;
        }
      }
    }
  }
}

// A source and the exact text that print must give for it. Many rows use the same text twice,
// which shows that well-spaced Rust is left as it is.
struct Expected {
  const char* source;
  const char* printed;
};

// Unlike the round trips, these rows fix every space. The printer has to judge a token by its
// surroundings: `Vec < u8 >` closes up as a type while `a< b` opens out as a comparison, `-` is
// tight in `x = -1` but spaced in `a - 1`, and `|` differs between closure parameters and the
// operator. `1.max(2)` gains a space before the dot, which `1.0.max(2.0)` does not need.
TEST(Printer, ReadsLikeRust) {
  const std::vector<Expected> cases = {
      {"#[doc = r\" x\"]", "#[doc = r\" x\"]"},
      {"/// x", "#[doc = r\" x\"]"},
      {"impl<'a, T: Clone> ::velto::Message for Foo<'a, T> where T: Copy { fn f(&self, buf: "
       "&mut impl Buf) -> usize { 0 } }",
       "impl<'a, T: Clone> ::velto::Message for Foo<'a, T> where T: Copy { fn f(&self, buf: "
       "&mut impl Buf) -> usize { 0 } }"},
      {"tag = 1.5", "tag = 1.5"},
      {"velto(int32, tag = \"1\")", "velto(int32, tag = \"1\")"},
      {"#[derive(Message)] pub struct Foo { #[velto(int32, tag = \"1\")] pub a : i32, }",
       "#[derive(Message)] pub struct Foo { #[velto(int32, tag = \"1\")] pub a: i32, }"},
      {"a : Vec < u8 >", "a: Vec<u8>"},
      {"x : :: core :: option :: Option < i64 >", "x: ::core::option::Option<i64>"},
      {"a::b::c", "a::b::c"},
      {"crate::a self::b super::c Self::d", "crate::a self::b super::c Self::d"},
      {"use ::std::fmt;", "use ::std::fmt;"},
      {"f(x, y)", "f(x, y)"},
      {"[u8; 4]", "[u8; 4]"},
      {"S { a: 1 }", "S { a: 1 }"},
      {"S {}", "S {}"},
      {"if (a) {}", "if (a) {}"},
      {"match (x) {}", "match (x) {}"},
      {"for x in [1, 2] {}", "for x in [1, 2] {}"},
      {"Vec<u8>", "Vec<u8>"},
      {"Option<Vec<u8>>", "Option<Vec<u8>>"},
      {"HashMap<String, Vec<u8>>", "HashMap<String, Vec<u8>>"},
      {"Vec::<u8>::new()", "Vec::<u8>::new()"},
      {"&'a str", "&'a str"},
      {"x => y", "x => y"},
      {"a -> b", "a -> b"},
      {"a == b", "a == b"},
      {"a != b", "a != b"},
      {"a && b", "a && b"},
      {"&&x", "&&x"},
      {"x = -1", "x = -1"},
      {"a - 1", "a - 1"},
      {"return -1", "return -1"},
      {"f(-1, !x, *y, &z)", "f(-1, !x, *y, &z)"},
      {"&mut self", "&mut self"},
      {"&mut *x", "&mut *x"},
      {"x.len() - 1", "x.len() - 1"},
      {"a.b.c()", "a.b.c()"},
      {"x?.y", "x?.y"},
      {"f()?;", "f()?;"},
      {"T: ?Sized", "T: ?Sized"},
      {"1 .max(2)", "1 .max(2)"},
      {"1.max(2)", "1 .max(2)"},
      {"1.0.max(2.0)", "1.0.max(2.0)"},
      {"0..n", "0..n"},
      {"0..=n", "0..=n"},
      {"x.0.1", "x.0.1"},
      {"x.0 .1", "x.0 .1"},
      {"vec![1, 2]", "vec![1, 2]"},
      {"println!(\"{}\", x)", "println!(\"{}\", x)"},
      {"#![allow(x)]", "#![allow(x)]"},
      {"//! inner", "# ![doc = r\" inner\"]"},
      {"pub(crate) fn f() {}", "pub(crate) fn f() {}"},
      {"struct T(u8);", "struct T(u8);"},
      {"a[0][1]", "a[0][1]"},
      {"fn f<T>(t: T) -> Box<dyn Fn() -> u8> {}", "fn f<T>(t: T) -> Box<dyn Fn() -> u8> {}"},
      {"<T as Trait>::f()", "<T as Trait>::f()"},
      {"impl ::velto::Message for ::core::fmt::Debug",
       "impl ::velto::Message for ::core::fmt::Debug"},
      {"a< b", "a < b"},
      {"if a < b { }", "if a < b {}"},
      {"r#type: u8", "r#type: u8"},
      {"'a: 'b", "'a: 'b"},
      {"$crate::x", "$crate::x"},
      {"x as *const u8", "x as *const u8"},
      {"Iterator<Item = u8>", "Iterator<Item = u8>"},
      {"a / / b", "a / / b"},
      {"x.map(|x| x * 2)", "x.map(|x| x * 2)"},
      {"f(|| 1, move |a, b| a | b)", "f(|| 1, move |a, b| a | b)"},
      {"match x { A | B => 1 }", "match x { A | B => 1 }"},
      {"x.collect::<Vec<_>>()", "x.collect::<Vec<_>>()"},
  };
  for (const Expected& c : cases) {
    Result<TokenStream> lexed = lex(c.source);
    ASSERT_TRUE(lexed.ok()) << c.source;
    // An EXPECT, so that one wrong row does not hide the others.
    EXPECT_EQ(print(lexed.value()), c.printed) << "source: " << c.source;
  }
}

// A stream built by hand can hold sequences that lexing would hardly produce, such as a joint `/`
// before another `/`.
TEST(Printer, ConstructedStreamsStaySafe) {
  // Tokens that do not come from the lexer: spacing decides, and nothing may fuse.
  TokenStream ts = {
      TokenTree::ident("a"),
      TokenTree::ident("b"),
      TokenTree::literal(LitKind::Integer, "1"),
      TokenTree::ident("u8"),
      TokenTree::punct('/', Spacing::Joint),
      TokenTree::punct('/', Spacing::Alone),
      TokenTree::punct('/', Spacing::Joint),
      TokenTree::punct('*', Spacing::Alone),
      TokenTree::ident("r"),
      TokenTree::punct('#', Spacing::Alone),
      TokenTree::ident("x"),
      TokenTree::ident("b"),
      TokenTree::literal(LitKind::Char, "'c'"),
  };
  // Each space here prevents a different token: `1 u8` would become a suffixed literal, `/ /` and
  // `/ *` would start comments, `r # x` would become a raw identifier, and `b 'c'` would become a
  // byte literal. The space in the slash pairs is printed although their first punct is marked
  // joint.
  EXPECT_EQ(print(ts), "a b 1 u8 / / / *r # x b 'c'");
  Result<TokenStream> back = lex(print(ts));
  ASSERT_TRUE(back.ok());
  // Only the count of 13 is compared. The joint slashes were printed with a space after them, so
  // they lex back as alone and the streams are not equal.
  EXPECT_EQ(back.value().size(), ts.size());
}

// A group with no delimiter has no text of its own, so the printer has to space its contents as if
// they stood directly in the outer stream.
TEST(Printer, InvisibleGroupsPrintTheirContents) {
  TokenStream inner = {TokenTree::punct('-', Spacing::Alone),
                       TokenTree::literal(LitKind::Integer, "1")};
  TokenStream ts = {TokenTree::ident("x"), TokenTree::punct('=', Spacing::Alone),
                    TokenTree::group(Delimiter::None, inner),
                    TokenTree::punct(';', Spacing::Alone)};
  // The `-` is seen as following `=`, across the edge of the group, so it is printed as a sign and
  // stays tight against the 1.
  EXPECT_EQ(print(ts), "x = -1;");
  TokenStream lit = {TokenTree::group(Delimiter::None, {TokenTree::literal(LitKind::Integer, "1")}),
                     TokenTree::punct('.', Spacing::Alone), TokenTree::ident("max")};
  // The literal sits inside the group and the dot outside it, yet the space between them is the
  // same as for `1 .max` written plainly.
  EXPECT_EQ(print(lit), "1 .max");
  TokenStream brace = {TokenTree::group(Delimiter::Brace, {TokenTree::group(Delimiter::None, {})})};
  // The brace group has a child, but that child prints nothing, so the braces close up as for an
  // empty group and get no inner spaces.
  EXPECT_EQ(print(brace), "{}");
}

// A keyword keeps a space before `!`; any other identifier is a macro name that takes it.
TEST(Printer, TellsKeywordsFromOtherIdentifiers) {
  // Every keyword in this list is checked in its plain and its raw form.
  const std::vector<std::string> keywords = {
      "as",    "async", "await",  "box",    "break", "const",  "continue", "crate",
      "dyn",   "else",  "enum",   "extern", "false", "fn",     "for",      "if",
      "impl",  "in",    "let",    "loop",   "match", "mod",    "move",     "mut",
      "pub",   "ref",   "return", "self",   "Self",  "static", "struct",   "super",
      "trait", "true",  "type",   "unsafe", "use",   "where",  "while",    "yield"};
  // Near misses of the keywords: other case (`As`, `STRUCT`), cut short (`crat`, `continu`) or
  // made longer (`iff`, `unsafe_`). A lookup that ignored case or compared only a prefix would
  // fail on them. `abstract` is reserved in Rust, but the printer treats it as an ordinary name.
  const std::vector<std::string> others = {"a",       "As",     "iff",      "fns",     "Else",
                                           "selff",   "crat",   "yields",   "continu", "continues",
                                           "unsafe_", "STRUCT", "abstract", "x1234567"};
  // The `x` gives the `!` something to stand before; the checks look only at the text up to the
  // `!`.
  auto printed = [](const std::string& name, bool raw) {
    return print(
        TokenStream{TokenTree::ident(name, raw), TokenTree::punct('!'), TokenTree::ident("x")});
  };
  for (const std::string& keyword : keywords) {
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with the prefix.
    EXPECT_EQ(printed(keyword, false).rfind(keyword + " !", 0), 0u) << keyword;
    // A raw keyword is an ordinary identifier: `r#if` may name a macro and so takes the `!`
    // directly.
    EXPECT_EQ(printed(keyword, true).rfind("r#" + keyword + "!", 0), 0u) << keyword;
  }
  for (const std::string& other : others) {
    EXPECT_EQ(printed(other, false).rfind(other + "!", 0), 0u) << other;
  }
}

// Covers the overload of print for one tree. It has to keep the `r#` of a raw identifier, and it
// prints a group together with its delimiters.
TEST(Printer, SingleTrees) {
  EXPECT_EQ(print(TokenTree::ident("type", true)), "r#type");
  EXPECT_EQ(print(TokenTree::punct('#')), "#");
  EXPECT_EQ(print(TokenTree::literal(LitKind::Str, "\"x\"")), "\"x\"");
  Result<TokenStream> g = lex("{a: 1}");
  // Must hold before the first tree is taken. The braces and their contents lex to a single group,
  // so index 0 is the whole source.
  ASSERT_TRUE(g.ok());
  EXPECT_EQ(print(g.value()[0]), "{ a: 1 }");
}

}  // namespace
}  // namespace velto::syntax
