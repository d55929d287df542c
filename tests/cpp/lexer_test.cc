// The lexer: tables of Rust text and the tokens it must give, and of malformed text that must
// give an error value.
#include "syntax/lexer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "test_util.h"

namespace velto::syntax {
namespace {

// A compact rendering of a token stream that shows every property the lexer decides:
//   ident `a`, raw ident `r#a`, punct `+` alone or `+~` joint, literal `Kind:text`, groups
//   `( ... )`, `[ ... ]`, `{ ... }`.
const char* kind_name(LitKind k) {
  switch (k) {
    case LitKind::Integer:
      return "Int";
    case LitKind::Float:
      return "Float";
    case LitKind::Str:
      return "Str";
    case LitKind::StrRaw:
      return "StrRaw";
    case LitKind::ByteStr:
      return "ByteStr";
    case LitKind::ByteStrRaw:
      return "ByteStrRaw";
    case LitKind::CStr:
      return "CStr";
    case LitKind::CStrRaw:
      return "CStrRaw";
    case LitKind::Byte:
      return "Byte";
    case LitKind::Char:
      return "Char";
  }
  // Reached only when the value matches none of the cases above; the switch has no default.
  return "?";
}

// Appends to out instead of returning a string, so that nested groups write into the same buffer
// and the spacing test can see what came before them.
void describe(const TokenStream& ts, std::string& out) {
  for (const TokenTree& t : ts) {
    // A separator is added only where none is there yet. The first token gets none, and neither
    // does the first token inside a group, since the opening delimiter has already written its
    // space.
    if (!out.empty() && out.back() != ' ') out += ' ';
    switch (t.kind) {
      case TokenKind::Ident:
        out += t.raw ? "r#" + t.text : t.text;
        break;
      case TokenKind::Punct:
        out += t.text;
        if (t.spacing == Spacing::Joint) out += '~';
        break;
      case TokenKind::Literal:
        out += kind_name(t.lit_kind);
        out += ':';
        out += t.text;
        break;
      case TokenKind::Group: {
        const char* open = "(";
        const char* close = ")";
        if (t.delimiter == Delimiter::Bracket) open = "[", close = "]";
        if (t.delimiter == Delimiter::Brace) open = "{", close = "}";
        // An undelimited group would otherwise be invisible. Its "<<" can't be confused with two
        // `<` tokens, which come out as "<~ <" or "< <".
        if (t.delimiter == Delimiter::None) open = "<<", close = ">>";
        out += open;
        out += ' ';
        describe(t.stream, out);
        // An empty group already ends in the space after its opener, so "()" gives "( )" with one
        // space. After "(a" the text ends in `a`, and the space is added here to give "( a )".
        if (out.back() != ' ') out += ' ';
        out += close;
        break;
      }
    }
  }
}

std::string describe(const TokenStream& ts) {
  std::string out;
  describe(ts, out);
  return out;
}

// A lexing error becomes ordinary text, so a table row that fails unexpectedly shows the lexer's
// message in the comparison instead of ending the test.
std::string lexed(std::string_view src) {
  Result<TokenStream> r = lex(src);
  if (!r.ok()) return "ERROR: " + r.error().message();
  return describe(r.value());
}

// Both fields are C strings, so a source ends at its first null byte. Input that contains one
// needs a std::string, as the table of malformed input uses.
struct Case {
  const char* source;
  const char* expected;
};

void check_table(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the source is
    // printed because the failure would otherwise point at this shared line.
    EXPECT_EQ(lexed(c.source), c.expected) << "source: " << c.source;
  }
}

// Besides ASCII space, the lexer skips U+0085, U+200E, U+200F, U+2028 and U+2029, and a byte order
// mark at the start. The literals are split after each escape because a C++ hex escape takes in as
// many hex digits as follow: "\x85b" would be read as one escape, not as a byte and the letter b.
TEST(Lexer, EmptyAndWhiteSpace) {
  check_table({
      {"", ""},
      {"   \t\n\r\n\v\f", ""},
      {"a\xC2\x85"
       "b\xE2\x80\x8E"
       "c\xE2\x80\x8F"
       "d\xE2\x80\xA8"
       "e\xE2\x80\xA9"
       "f",
       "a b c d e f"},
      {"\xEF\xBB\xBF"
       "fn",
       "fn"},
  });
}

// The letters that can open a prefixed literal, such as r, b and cr, stay identifiers when no
// quote or `#` follows them.
TEST(Lexer, Identifiers) {
  check_table({
      {"foo bar_baz _x x1 _", "foo bar_baz _x x1 _"},
      {"r#type r#fn r#foo", "r#type r#fn r#foo"},
      {"true false self Self", "true false self Self"},
      {"größe café 名前 ñ1", "größe café 名前 ñ1"},
      {"r b c br cr rb", "r b c br cr rb"},
      {"a::b", "a :~ : b"},
  });
  Result<TokenStream> r = lex("r#type");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.value().size(), 1u);
  EXPECT_TRUE(r.value()[0].is_ident());
  EXPECT_TRUE(r.value()[0].raw);
  EXPECT_EQ(r.value()[0].text, "type");
  // A raw identifier stores its text without `r#`, so comparing text alone would take `r#type` for
  // the keyword. is_ident with a name therefore has to refuse raw identifiers.
  EXPECT_FALSE(r.value()[0].is_ident("type"));
}

// A quote opens a character literal when a closing quote follows one character or escape;
// otherwise it is a lifetime, given as a joint `'` and an identifier. So `'a'` is one token and
// `'a` is two. This also decides the spacing before it: in `'b:'a` the colon is joint because a
// punctuation quote follows, while in `='a'` the equals sign stands alone because a literal
// follows.
TEST(Lexer, LifetimesAndChars) {
  check_table({
      {"'a", "'~ a"},
      {"'static", "'~ static"},
      {"'_", "'~ _"},
      {"'a'", "Char:'a'"},
      {"'\\n'", "Char:'\\n'"},
      {"'\\''", "Char:'\\''"},
      {"'\"'", "Char:'\"'"},
      {"'\\u{1F600}'", "Char:'\\u{1F600}'"},
      {"'é'", "Char:'é'"},
      {"'é", "'~ é"},
      {"'😀'", "Char:'😀'"},
      {"' '", "Char:' '"},
      {"'\\x41'", "Char:'\\x41'"},
      {"&'a T", "&~ '~ a T"},
      {"<'a, 'b: 'a>", "<~ '~ a , '~ b : '~ a >"},
      {"<'a, 'b:'a>", "<~ '~ a , '~ b :~ '~ a >"},
      {"='a'", "= Char:'a'"},
      {"f('a', 'b)", "f ( Char:'a' , '~ b )"},
      {"'a: loop { break 'a; }", "'~ a : loop { break '~ a ; }"},
      {"'r#a", "'~ r#a"},
      {"'a'suffix", "Char:'a'suffix"},
  });
}

// The lexer keeps the suffix in the text and doesn't interpret it, so `1f64` is an integer token
// here and becomes a float only when parse_lit reads it. In `0x1e5` the `e` is a hex digit, not an
// exponent.
TEST(Lexer, IntegerLiterals) {
  check_table({
      {"0", "Int:0"},
      {"5u32", "Int:5u32"},
      {"1_000i64", "Int:1_000i64"},
      {"0x1F_u8", "Int:0x1F_u8"},
      {"0xdead_BEEF", "Int:0xdead_BEEF"},
      {"0b1010", "Int:0b1010"},
      {"0b1010_1010u8", "Int:0b1010_1010u8"},
      {"0o17", "Int:0o17"},
      {"007", "Int:007"},
      {"1f64", "Int:1f64"},
      {"1f32", "Int:1f32"},
      {"0usize", "Int:0usize"},
      {"1_", "Int:1_"},
      {"0x1e5", "Int:0x1e5"},
      {"123456789012345678901234567890", "Int:123456789012345678901234567890"},
  });
}

// A decimal point or an exponent makes a float. A point with no digits after it still belongs to
// the number when the input ends, or when a space or closing delimiter comes next.
TEST(Lexer, FloatLiterals) {
  check_table({
      {"1.5", "Float:1.5"},
      {"1e10", "Float:1e10"},
      {"1E10", "Float:1E10"},
      {"2.5E-3f32", "Float:2.5E-3f32"},
      {"1e+7", "Float:1e+7"},
      {"1.0e-7_f64", "Float:1.0e-7_f64"},
      {"1.", "Float:1."},
      {"1. ", "Float:1."},
      {"(1.)", "( Float:1. )"},
      {"0.1f32", "Float:0.1f32"},
      {"1_000.000_1", "Float:1_000.000_1"},
      {"1.5f64", "Float:1.5f64"},
  });
}

// What follows the dot decides who owns it. A second dot or a letter leaves the number an integer,
// so `1..2` is a range, `1.max(2)` a method call and `1.e5` a field access. After `x.` the text
// `0.1` is lexed as one float, so a reader of nested tuple fields has to split it. A minus sign is
// never part of the number.
TEST(Lexer, NumbersAndDots) {
  check_table({
      {"1..2", "Int:1 .~ . Int:2"},
      {"1..=2", "Int:1 .~ .~ = Int:2"},
      {"1.max(2)", "Int:1 . max ( Int:2 )"},
      {"1.0.max()", "Float:1.0 . max ( )"},
      {"x.0.1", "x . Float:0.1"},
      {"x.0", "x . Int:0"},
      {"x.0 .1", "x . Int:0 . Int:1"},
      {"1.e5", "Int:1 . e5"},
      {"tag = 1.5", "tag = Float:1.5"},
      {"-1", "- Int:1"},
      {"a-1", "a - Int:1"},
  });
}

// Tokens keep the source spelling: escapes stay undecoded, and prefix, quotes, hashes and suffix
// all remain in the text. In a raw string a quote ends the literal only when enough hashes follow,
// so `r##"a "# b"##` runs past the inner `"#`.
TEST(Lexer, StringLiterals) {
  check_table({
      {R"("")", R"(Str:"")"},
      {R"("hello")", R"(Str:"hello")"},
      {R"("\n\r\t\\\0\'\"")", R"(Str:"\n\r\t\\\0\'\"")"},
      {R"("\x41\x7F")", R"(Str:"\x41\x7F")"},
      {R"("\u{0}\u{1F600}\u{10_FFFF}")", R"(Str:"\u{0}\u{1F600}\u{10_FFFF}")"},
      {"\"a\\\n   b\"", "Str:\"a\\\n   b\""},
      {"\"multi\nline\"", "Str:\"multi\nline\""},
      {R"("unicode: é 名")", R"(Str:"unicode: é 名")"},
      {R"("a"suffix)", R"(Str:"a"suffix)"},
      {R"("a" "b")", R"(Str:"a" Str:"b")"},
      {R"("// not a comment")", R"(Str:"// not a comment")"},
      {R"(r"raw \n")", R"(StrRaw:r"raw \n")"},
      {R"(r#"has "quote""#)", R"(StrRaw:r#"has "quote""#)"},
      {R"(r##"a "# b"##)", R"(StrRaw:r##"a "# b"##)"},
      {R"(r"")", R"(StrRaw:r"")"},
      {R"(b"bytes\x00\xFF")", R"(ByteStr:b"bytes\x00\xFF")"},
      {R"(br"raw")", R"(ByteStrRaw:br"raw")"},
      {R"(br#"ra"w"#)", R"(ByteStrRaw:br#"ra"w"#)"},
      {R"(b'a')", R"(Byte:b'a')"},
      {R"(b'\x00')", R"(Byte:b'\x00')"},
      {R"(b'\xFF')", R"(Byte:b'\xFF')"},
      {R"(b'\'')", R"(Byte:b'\'')"},
      {R"(c"cstr")", R"(CStr:c"cstr")"},
      {R"(c"\u{e9}\xFF")", R"(CStr:c"\u{e9}\xFF")"},
      {R"(cr#"raw c"#)", R"(CStrRaw:cr#"raw c"#)"},
      {R"(cr"x")", R"(CStrRaw:cr"x")"},
      {R"(x = "1";)", R"(x = Str:"1" ;)"},
  });
}

TEST(Lexer, Punctuation) {
  check_table({
      {"::", ":~ :"},
      {"=>", "=~ >"},
      {"->", "-~ >"},
      {"a == b != c", "a =~ = b !~ = c"},
      {"a= =b", "a = = b"},
      {"<<=", "<~ <~ ="},
      {"= < > ! ~ + - * / % ^ & | @ . , ; : # $ ?", "= < > ! ~ + - * / % ^ & | @ . , ; : # $ ?"},
      {"x?;", "x ?~ ;"},
      {"#![allow(x)]", "#~ ! [ allow ( x ) ]"},
      {"a+// c\nb", "a + b"},
      {"a+/* c */b", "a + b"},
      {"a+/b", "a +~ / b"},
      {"$crate::x", "$ crate :~ : x"},
      {"..", ".~ ."},
      {"...", ".~ .~ ."},
  });
}

// Delimiters don't count as punctuation, so the `+` in `(a+)` is alone.
TEST(Lexer, Groups) {
  check_table({
      {"()", "( )"},
      {"[]{}", "[ ] { }"},
      {"f(x, [y; 2], {z})", "f ( x , [ y ; Int:2 ] , { z } )"},
      {"((()))", "( ( ( ) ) )"},
      {"(a+)", "( a + )"},
  });
}

TEST(Lexer, Comments) {
  check_table({
      {"a // comment\nb", "a b"},
      {"a // comment", "a"},
      {"a /* block */ b", "a b"},
      {"a /* outer /* nested */ still */ b", "a b"},
      {"a /**/ b", "a b"},
      {"a /***/ b", "a b"},
      {"a /*** not doc */ b", "a b"},
      {"//// not doc\nb", "b"},
      {"////\nb", "b"},
      {"/*/ */ x", "x"},
  });
}

TEST(Lexer, DocComments) {
  check_table({
      {"/// text", R"(# [ doc = StrRaw:r" text" ])"},
      {"/// text\r\nx", R"(# [ doc = StrRaw:r" text" ] x)"},
      {"///", R"(# [ doc = StrRaw:r"" ])"},
      {"///x\n", R"(# [ doc = StrRaw:r"x" ])"},
      {"//! inner", R"(# ! [ doc = StrRaw:r" inner" ])"},
      {"/** block */", R"(# [ doc = StrRaw:r" block " ])"},
      {"/*! inner block */", R"(# ! [ doc = StrRaw:r" inner block " ])"},
      {"/** a /* nested */ b */", R"(# [ doc = StrRaw:r" a /* nested */ b " ])"},
      {"/**x**/", R"(# [ doc = StrRaw:r"x*" ])"},
      {R"(/// say "hi")", R"(# [ doc = StrRaw:r#" say "hi""# ])"},
      {R"(/// "## x)", R"(# [ doc = StrRaw:r###" "## x"### ])"},
      {"/// a\n/// b\nstruct S;",
       R"(# [ doc = StrRaw:r" a" ] # [ doc = StrRaw:r" b" ] struct S ;)"},
      {"x;/// d\ny", R"(x ; # [ doc = StrRaw:r" d" ] y)"},
  });
}

// Input in the form in which the compiler renders a derive's input.
TEST(Lexer, CompilerRenderedDeriveInput) {
  // The spaces in this form affect the spacing of tokens. `:: core` makes the second colon alone,
  // as it would be anyway before a name, but `u8 >,` has no space before the comma and so gives a
  // joint `>`.
  check_table({
      {R"(#[derive(Message)] pub struct Foo { #[velto(int32, tag = "1")] pub a : i32, })",
       R"(# [ derive ( Message ) ] pub struct Foo { # [ velto ( int32 , tag = Str:"1" ) ] )"
       R"(pub a : i32 , })"},
      {"/// doc\n#[derive(Message)] struct S { a : Vec < u8 >, b : i64 }",
       R"(# [ doc = StrRaw:r" doc" ] # [ derive ( Message ) ] struct S { a : Vec < u8 >~ , )"
       R"(b : i64 })"},
      {"pub struct G < 'a, T : Clone > where T : Copy { x : & 'a T }",
       "pub struct G < '~ a , T : Clone > where T : Copy { x : & '~ a T }"},
      {"#[velto(oneof = \"Kind\", tags = \"1, 2\")] kind : :: core :: option :: Option < Kind >",
       "# [ velto ( oneof = Str:\"Kind\" , tags = Str:\"1, 2\" ) ] kind : :~ : core :~ : "
       "option :~ : Option < Kind >"},
      {"#[doc = r\" x\"]", "# [ doc = StrRaw:r\" x\" ]"},
  });
}

// Compares whole tokens instead of their rendering, so the result doesn't depend on describe. The
// indexes follow the stream `a`, `:`, `:`, `b`, `=`, `>`.
TEST(Lexer, SpacingIsExact) {
  Result<TokenStream> r = lex("a::b =>");
  ASSERT_TRUE(r.ok());
  const TokenStream& ts = r.value();
  ASSERT_EQ(ts.size(), 6u);
  EXPECT_EQ(ts[1], TokenTree::punct(':', Spacing::Joint));
  EXPECT_EQ(ts[2], TokenTree::punct(':', Spacing::Alone));
  EXPECT_EQ(ts[4], TokenTree::punct('=', Spacing::Joint));
  EXPECT_EQ(ts[5], TokenTree::punct('>', Spacing::Alone));
}

TEST(Lexer, MalformedInput) {
  // The source is a std::string because one row holds a null byte and others are built by
  // repetition. The message is matched as a part, so the lexer may add wording around it.
  struct Bad {
    std::string source;
    const char* message_part;
  };
  // Some rows fix which error wins when several could apply. A run of 100000 open parentheses is
  // also unclosed, yet depth must be reported, and the 257 brackets fail although they are
  // balanced. For mismatched delimiters the message names the closing one that was found, not the
  // one that was expected.
  std::vector<Bad> cases = {
      {")", "unexpected closing delimiter: `)`"},
      {"a }", "unexpected closing delimiter: `}`"},
      {"{", "unclosed delimiter: `{`"},
      {"f(a, [b)", "mismatched closing delimiter: `)`"},
      {"(]", "mismatched closing delimiter: `]`"},
      {"([)]", "mismatched closing delimiter: `)`"},
      {"\"abc", "unterminated double quote string"},
      {"\"abc\\", "unterminated double quote string"},
      {"\"abc\\\"", "unterminated double quote string"},
      {"b\"abc", "unterminated double quote byte string"},
      {"c\"abc", "unterminated C string"},
      {"'a", ""},  // a lifetime: fine, checked below
      {"'", "unterminated character literal"},
      {"'\\n", "unterminated character literal"},
      {"'ab'", "character literal may only contain one codepoint"},
      {"'''", "must be escaped"},
      {"''", "empty character literal"},
      {"b'", "unterminated byte literal"},
      {"b'é'", "non-ASCII character in byte literal"},
      {"b\"é\"", "non-ASCII character in byte string literal"},
      {"br\"é\"", "non-ASCII character in raw byte string literal"},
      {"'\\q'", "unknown character escape"},
      {"\"\\q\"", "unknown character escape"},
      {"'\\x80'", "out of range hex escape"},
      {"\"\\x8\"", "invalid character in numeric character escape"},
      {"\"\\u{D800}\"", "surrogate"},
      {"\"\\u{110000}\"", "above 10FFFF"},
      {"\"\\u{1234567}\"", "overlong unicode escape"},
      {"\"\\u{}\"", "empty unicode escape"},
      {"\"\\u1234\"", "incorrect unicode escape sequence"},
      {"b\"\\u{41}\"", "unicode escape in byte string"},
      {"c\"\\0\"", "null characters in C string literals are not supported"},
      {"r\"abc", "unterminated raw string"},
      {"r#\"abc\"", "unterminated raw string"},
      {"r##\"abc\"#", "unterminated raw string"},
      {"br#\"abc", "unterminated raw string"},
      {"r#", "unterminated raw string"},
      {"r##x\"\"##", "only `#` is allowed in raw string delimitation"},
      {"r" + std::string(256, '#') + "\"\"" + std::string(256, '#'), "too many `#` symbols"},
      {"/* never closed", "unterminated block comment"},
      {"/* /* nested */", "unterminated block comment"},
      {"/** doc", "unterminated block comment"},
      {"a \xFF b", "input is not valid UTF-8"},
      {"\xC0\x80", "input is not valid UTF-8"},          // overlong
      {"\xED\xA0\x80", "input is not valid UTF-8"},      // surrogate
      {"\xF4\x90\x80\x80", "input is not valid UTF-8"},  // above U+10FFFF
      {"\xE2\x82", "input is not valid UTF-8"},          // truncated
      {std::string("a\0b", 3), "unknown start of token: \\u{0}"},
      {"a \\ b", "unknown start of token: \\"},
      {"`x`", "unknown start of token: `"},
      {"0x", "no valid digits found for number"},
      {"0b2", "invalid digit for a base 2 literal"},
      {"0o8", "invalid digit for a base 8 literal"},
      {"1e", "expected at least one digit in exponent"},
      {"1.5e+", "expected at least one digit in exponent"},
      {"0x1.5", "hexadecimal float literal is not supported"},
      {"0b1.0", "binary float literal is not supported"},
      {"'0", "lifetimes cannot start with a number"},
      {"r#self", "`r#self` is not a valid raw identifier"},
      {"r#_", "`r#_` is not a valid raw identifier"},
      {std::string(100000, '('), "nested too deeply"},
      {std::string(257, '[') + std::string(257, ']'), "nested too deeply"},
  };
  for (const Bad& c : cases) {
    Result<TokenStream> r = lex(c.source);
    // An empty part marks input that must lex. It is handled apart because searching for an empty
    // string succeeds on any message.
    if (std::string(c.message_part).empty()) {
      EXPECT_TRUE(r.ok()) << c.source;
      continue;
    }
    // This has to be an ASSERT, since the next check reads the error, which a successful result
    // doesn't have. The source is cut to 80 bytes to keep the very long rows from flooding the
    // output.
    ASSERT_FALSE(r.ok()) << "lexed without error: " << c.source.substr(0, 80);
    EXPECT_NE(r.error().message().find(c.message_part), std::string::npos)
        << "source: " << c.source.substr(0, 80) << "\nmessage: " << r.error().message();
  }
}

// The counterpart of the depth errors above: exactly kMaxNesting groups must be accepted, so an
// off-by-one change to the limit's comparison fails here.
TEST(Lexer, NestingUpToTheLimitIsFine) {
  std::string src = std::string(kMaxNesting, '(') + "x" + std::string(kMaxNesting, ')');
  Result<TokenStream> r = lex(src);
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Walks by pointer to avoid copying a deep stream at each step. The pointers stay valid because
  // r owns the whole tree until the test ends.
  const TokenStream* level = &r.value();
  for (std::size_t i = 0; i < kMaxNesting; ++i) {
    ASSERT_EQ(level->size(), 1u);
    level = &(*level)[0].stream;
  }
  ASSERT_EQ(level->size(), 1u);
  EXPECT_TRUE((*level)[0].is_ident("x"));
}

// The error should come as soon as the limit is passed. The time bound catches a lexer that scans
// or recurses through all 100000 parentheses first.
TEST(Lexer, DeepNestingFailsQuickly) {
  auto start = std::chrono::steady_clock::now();
  Result<TokenStream> r = lex(std::string(100000, '('));
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok());
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
}

// Builds under AddressSanitizer, as g++ and clang each announce them.
#if defined(__SANITIZE_ADDRESS__)
#define VELTO_TEST_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTO_TEST_ASAN
#endif
#endif

TEST(Lexer, TenMegabytes) {
  const std::string unit =
      "/// A message.\n"
      "#[derive(Clone, PartialEq, velto::Message)]\n"
      "pub struct Person<'a, T: Clone> {\n"
      "    #[velto(string, tag = \"1\")] pub name: ::std::string::String, // name\n"
      "    /* block /* nested */ comment */ pub id: i32, pub email: &'a str,\n"
      "    pub data: Vec<u8>, pub ratio: f64 = 1.5e-3f64 + 0x1F_u8 as f64 - 'x' as u8,\n"
      "    pub raw: r#\"raw \"string\"\"#, pub bytes: b\"\\x00\\xFF\", ünïcode: 1..2,\n"
      "}\n";
  std::string src;
  src.reserve(10 * 1024 * 1024 + unit.size());
  // Whole units are appended until the size reaches 10 MiB, so it may overshoot by less than one
  // unit, which the reserve allows for. It also makes the division in the token count below exact.
  while (src.size() < 10 * 1024 * 1024)
    src += unit;
  auto start = std::chrono::steady_clock::now();
  Result<TokenStream> r = lex(src);
  auto elapsed = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(r.ok()) << r.error().message();
  // Sixteen top-level token trees per unit: `#` `[..]` `#` `[..]` `pub` `struct` `Person` `<`
  // `'` `a` `,` `T` `:` `Clone` `>` `{..}`.
  EXPECT_EQ(r.value().size(), 16 * (src.size() / unit.size()));
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  std::cout << "lexed " << src.size() << " bytes in " << ms << " ms\n";
#if !defined(VELTO_TEST_ASAN) && !defined(__OPTIMIZE__)
  (void)ms;
#elif defined(VELTO_TEST_ASAN)
  // Instrumented code runs much slower, so it gets 20 seconds where an optimised build gets one.
  // An unoptimised build without the sanitizer has no limit and just prints its time.
  EXPECT_LT(ms, 20000);
#else
  EXPECT_LT(ms, 1000);
#endif
}

// The number of hashes is one more than the longest run of `#` directly after a quote, or none if
// the text has no quote. In `#"# "###` the longest such run is three, so four are used. Hashes
// elsewhere don't matter, and `# ## ###` needs none.
TEST(Lexer, RawStringText) {
  EXPECT_EQ(raw_string_text(""), "r\"\"");
  EXPECT_EQ(raw_string_text(" text"), "r\" text\"");
  EXPECT_EQ(raw_string_text("a\"b"), "r#\"a\"b\"#");
  EXPECT_EQ(raw_string_text("a\"#b"), "r##\"a\"#b\"##");
  EXPECT_EQ(raw_string_text("#\"# \"###"), "r####\"#\"# \"###\"####");
  EXPECT_EQ(raw_string_text("# ## ###"), "r\"# ## ###\"");
}

TEST(Lexer, TestUtilTokens) {
  TokenStream ts = test::tokens("a b");
  EXPECT_EQ(ts.size(), 2u);
}

}  // namespace
}  // namespace velto::syntax
