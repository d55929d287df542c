// Literals read into values: every kind, escapes, bases, suffixes, raw forms and numbers
// beyond 128 bits; the single-literal and literal-list readers; negative numbers from text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/quote.h"
#include "test_util.h"

namespace velto::syntax {
namespace {

using test::error_of;
using test::tokens;

// The fields are std::string so that values with null bytes compare at full length. The suffix is
// kept apart from the value.
struct LitCase {
  std::string text;
  Lit::Kind kind;
  std::string value;
  std::string suffix;
};

// An integer's value is its decimal digits as text, with base prefix, underscores and leading
// zeros gone, so it can exceed any machine type. A float keeps its own spelling apart from
// underscores and suffix, so `1E-7_f64` gives `1E-7`. A string's value is its decoded bytes, and a
// boolean leaves the value empty.
TEST(LitTest, ValuesOfEveryKind) {
  using K = Lit::Kind;
  // Suffixes depend on the base. `0x1f32` is all hex digits, 4096 + 3840 + 48 + 2 = 7986, but in
  // `0x1Fu8` the `u` can't be a digit, so the value is 31 with suffix u8. A decimal `1f32` becomes
  // a float through its suffix. The long rows cross the 128-bit limit: 2^128 - 1, then 2^128, then
  // 2^135 in octal, where a fixed-width accumulator would wrap.
  const std::vector<LitCase> cases = {
      {R"("a\nb")", K::Str, "a\nb", ""},
      {R"("\r\t\\\'\"")", K::Str, "\r\t\\'\"", ""},
      {R"("\0")", K::Str, std::string(1, '\0'), ""},
      {R"("\x41\x7F")", K::Str, "A\x7F", ""},
      {R"("\u{48}\u{e9}\u{20_AC}\u{1F600}")", K::Str, "H\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", ""},
      {"\"a\\\n   \t b\"", K::Str, "ab", ""},
      {"\"caf\xC3\xA9\"", K::Str, "caf\xC3\xA9", ""},
      {R"(r"a\nb")", K::Str, "a\\nb", ""},
      {R"(r#"say "hi""#)", K::Str, "say \"hi\"", ""},
      {R"(r##"a"#b"##)", K::Str, "a\"#b", ""},
      {R"(b"a\xFF\0")", K::ByteStr, std::string("a\xFF\0", 3), ""},
      {R"(br"\x")", K::ByteStr, "\\x", ""},
      {R"(c"hi\u{e9}\xFF")", K::CStr, "hi\xC3\xA9\xFF", ""},
      {R"(cr"\0")", K::CStr, "\\0", ""},
      {"b'a'", K::Byte, "a", ""},
      {R"(b'\xFF')", K::Byte, "\xFF", ""},
      {"'a'", K::Char, "a", ""},
      {R"('\'')", K::Char, "'", ""},
      {R"('\u{1F600}')", K::Char, "\xF0\x9F\x98\x80", ""},
      {"5", K::Int, "5", ""},
      {"007", K::Int, "7", ""},
      {"0", K::Int, "0", ""},
      {"5u32", K::Int, "5", "u32"},
      {"1_000_i64", K::Int, "1000", "i64"},
      {"0x1F", K::Int, "31", ""},
      {"0x1Fu8", K::Int, "31", "u8"},
      {"0xE5", K::Int, "229", ""},
      {"0x1f32", K::Int, "7986", ""},
      {"0o777", K::Int, "511", ""},
      {"0b1010_1010", K::Int, "170", ""},
      {"0b0", K::Int, "0", ""},
      {"0xFFFF_FFFF_FFFF_FFFF_FFFF_FFFF_FFFF_FFFF", K::Int,
       "340282366920938463463374607431768211455", ""},
      {"0x1_0000_0000_0000_0000_0000_0000_0000_0000u128", K::Int,
       "340282366920938463463374607431768211456", "u128"},
      {"0o1000000000000000000000000000000000000000000000", K::Int,
       "43556142965880123323311949751266331066368", ""},
      {"123456789012345678901234567890123456789012345", K::Int,
       "123456789012345678901234567890123456789012345", ""},
      {"1f32", K::Float, "1", "f32"},
      {"1_0f64", K::Float, "10", "f64"},
      {"2.5e3f32", K::Float, "2.5e3", "f32"},
      {"1e10", K::Float, "1e10", ""},
      {"1E-7_f64", K::Float, "1E-7", "f64"},
      {"1_000.5", K::Float, "1000.5", ""},
      {"1.5", K::Float, "1.5", ""},
      {"true", K::Bool, "", ""},
      {"false", K::Bool, "", ""},
  };
  for (const LitCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TokenStream stream = tokens(c.text);
    ASSERT_EQ(stream.size(), 1u);
    Result<Lit> lit = parse_lit(stream[0]);
    ASSERT_TRUE(lit.ok()) << lit.error().message();
    EXPECT_EQ(lit.value().kind, c.kind);
    EXPECT_EQ(lit.value().value, c.value);
    EXPECT_EQ(lit.value().suffix, c.suffix);
    // The literal keeps the token it was read from, so the original spelling isn't lost when the
    // value is normalised.
    EXPECT_EQ(lit.value().token, stream[0]);
    // A minus sign is a token of its own and parse_lit sees one token, so nothing here can be
    // negative.
    EXPECT_FALSE(lit.value().negative);
  }
  // The table has no column for the truth value, and both booleans have an empty value, so they
  // are told apart here.
  EXPECT_TRUE(parse_lit(TokenTree::ident("true")).value().bool_value);
  EXPECT_FALSE(parse_lit(TokenTree::ident("false")).value().bool_value);
}

// The tokens are built by hand because lex would refuse most of these texts before the reader saw
// them. The reader has to check for itself, as a token needn't come from the lexer, and its
// wording can differ: `\q` is "unknown character escape" there and "invalid escape in literal"
// here.
TEST(LitTest, MalformedLiterals) {
  struct ErrorCase {
    TokenTree token;
    std::string message;
  };
  const auto lit = [](LitKind kind, std::string text) {
    return TokenTree::literal(kind, std::move(text));
  };
  // A raw `true` is an ordinary name, not a boolean. The f32 in `0b1f32` makes a float, which base
  // 2 doesn't allow. In `"ends in \"` the last quote is escaped, so the literal has no closing
  // quote even though its text ends in one. The 5000 hex digits test the cap on length, which
  // bounds the work of converting to decimal.
  const std::vector<ErrorCase> cases = {
      {TokenTree::ident("foo"), "expected literal"},
      {TokenTree::ident("true", true), "expected literal"},
      {TokenTree::punct('-'), "expected literal"},
      {TokenTree::group(Delimiter::Parenthesis, {}), "expected literal"},
      {lit(LitKind::Integer, "0b102"), "invalid digit for a base 2 literal"},
      {lit(LitKind::Integer, "0o8"), "invalid digit for a base 8 literal"},
      {lit(LitKind::Integer, "0b1f32"), "binary float literal is not supported"},
      {lit(LitKind::Integer, "0o7f64"), "octal float literal is not supported"},
      {lit(LitKind::Integer, "0x_"), "no valid digits found for number"},
      {lit(LitKind::Integer, "0x" + std::string(5000, 'F')), "integer literal has too many digits"},
      {lit(LitKind::Integer, ""), "invalid literal ``"},
      {lit(LitKind::Float, "x1"), "invalid literal `x1`"},
      {lit(LitKind::Str, R"("\q")"), "invalid escape in literal"},
      {lit(LitKind::Str, R"("\x80")"), "out of range hex escape"},
      {lit(LitKind::Str, R"("\x4")"), "invalid escape in literal"},
      {lit(LitKind::Str, R"("\u{D800}")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u{110000}")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u{1234567}")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u{}")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u{_1}")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u{41")"), "invalid unicode escape in literal"},
      {lit(LitKind::Str, R"("\u41")"), "invalid unicode escape in literal"},
      {lit(LitKind::ByteStr, R"(b"\u{41}")"), "unicode escape in byte string"},
      {lit(LitKind::ByteStr, "b\"\xC3\xA9\""), "non-ASCII character in byte literal"},
      {lit(LitKind::CStr, R"(c"a\0")"), "null characters in C string literals are not supported"},
      {lit(LitKind::CStr, R"(c"\x00")"), "null characters in C string literals are not supported"},
      {lit(LitKind::CStr, R"(c"\u{0}")"), "null characters in C string literals are not supported"},
      {lit(LitKind::Str, "\"open"), "invalid literal `\"open`"},
      {lit(LitKind::Str, "\"ends in \\\""), "invalid literal `\"ends in \\\"`"},
      {lit(LitKind::Str, "x\"a\""), "invalid literal `x\"a\"`"},
      {lit(LitKind::StrRaw, "r#\"a\""), "invalid literal `r#\"a\"`"},
      {lit(LitKind::StrRaw, "r###"), "invalid literal `r###`"},
      {lit(LitKind::Char, "'"), "invalid literal `'`"},
  };
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(error_of(parse_lit(c.token)), c.message) << c.token.text;
  }
}

// The lexer checks a quoted literal and the literal reader decodes it with the one escape
// walker, so a literal lexes exactly when its value reads, in every quoted form.
TEST(LitTest, LexerAndReaderAcceptTheSameQuotedLiterals) {
  struct Form {
    const char* prefix;
    char quote;
    LitKind kind;
    bool one_character;  // a character or byte literal: only single-character bodies apply
  };
  const std::vector<Form> forms = {
      {"", '"', LitKind::Str, false},   {"b", '"', LitKind::ByteStr, false},
      {"c", '"', LitKind::CStr, false}, {"", '\'', LitKind::Char, true},
      {"b", '\'', LitKind::Byte, true},
  };
  // Here one_character says whether the body may be tried between single quotes. It covers
  // malformed escapes and line continuations too, because the two sides must also agree on what
  // they refuse.
  struct Body {
    std::string text;
    bool one_character;
  };
  const std::vector<Body> bodies = {
      {"a", true},           {"\xC3\xA9", true},       {std::string(1, '\0'), true},
      {R"(\n)", true},       {R"(\')", true},          {R"(\")", true},
      {R"(\\)", true},       {R"(\0)", true},          {R"(\q)", true},
      {R"(\x41)", true},     {R"(\x7F)", true},        {R"(\x80)", true},
      {R"(\xFF)", true},     {R"(\x4)", true},         {R"(\xG1)", true},
      {R"(\u{41})", true},   {R"(\u{0})", true},       {R"(\u{1_0})", true},
      {R"(\u{})", true},     {R"(\u{_1})", true},      {R"(\u{110000})", true},
      {R"(\u{D800})", true}, {R"(\u{1234567})", true}, {R"(\u41)", true},
      {R"(\u{41)", true},    {"\\\n", true},           {"\\\r\n", true},
      {"\\\r", true},        {"a\\\n  \t b", false},   {"a\\\r\n b", false},
      {"a\\\r b", false},    {"x\xC3\xA9y", false},    {R"(a\u{e9}\x01)", false},
  };
  for (const Form& form : forms) {
    for (const Body& body : bodies) {
      // Longer bodies are tried in the three string forms only.
      if (form.one_character && !body.one_character) continue;
      const std::string text = form.prefix + std::string(1, form.quote) + body.text + form.quote;
      SCOPED_TRACE(text);
      Result<TokenStream> lexed = lex(text);
      // Building the token directly bypasses the lexer, so the reader judges the same text
      // independently.
      Result<Lit> read = parse_lit(TokenTree::literal(form.kind, text));
      // Only agreement is tested, not which answer is right, because that varies by form: `\xFF`
      // is valid in byte and C strings but out of range in a plain string, and `\0` is valid in a
      // plain string but refused in a C string. The expected results themselves are in the tables
      // of the other tests.
      EXPECT_EQ(lexed.ok(), read.ok())
          << "lexer: " << error_of(lexed) << "\nreader: " << error_of(read);
      if (lexed.ok()) {
        // Accepted text must also come back as one token with nothing split off, or the reader
        // would have been given a different literal from the one the lexer saw.
        EXPECT_EQ(lexed.value(), single(TokenTree::literal(form.kind, text)));
      }
    }
  }
}

// The kind is checked before leftover tokens, so `5 6` names the `6` while `-5` and empty input
// report the missing integer. The kind is the one parse_lit decides, not the lexer's: `1f32` is
// refused as an integer because of its suffix, and a raw string is accepted as a string.
TEST(LitTest, SingleLiteralOfAKind) {
  struct Case {
    std::string text;
    Lit::Kind kind;
    std::string error;  // empty: parses
  };
  using K = Lit::Kind;
  const std::vector<Case> cases = {
      {"5", K::Int, ""},
      {"\"5\"", K::Int, "expected integer literal"},
      {"1f32", K::Int, "expected integer literal"},
      {"", K::Int, "expected integer literal"},
      {"-5", K::Int, "expected integer literal"},
      {"5 6", K::Int, "unexpected token: `6`"},
      {"5,", K::Int, "unexpected token: `,`"},
      {"true", K::Bool, ""},
      {"1", K::Bool, "expected boolean literal"},
      {"\"true\"", K::Bool, "expected boolean literal"},
      {"\"s\"", K::Str, ""},
      {"r\"s\"", K::Str, ""},
      {"s", K::Str, "expected string literal"},
      {"b\"s\"", K::Str, "expected string literal"},
      {"b\"s\"", K::ByteStr, ""},
      {"c\"s\"", K::CStr, ""},
      {"\"s\"", K::CStr, "expected C string literal"},
      {"b's'", K::Byte, ""},
      {"'s'", K::Byte, "expected byte literal"},
      {"'s'", K::Char, ""},
      {"\"s\"", K::Char, "expected character literal"},
      {"1.5", K::Float, ""},
      {"1", K::Float, "expected float literal"},
  };
  for (const Case& c : cases) {
    Result<Lit> lit = parse_single_lit(tokens(c.text), c.kind);
    if (c.error.empty()) {
      ASSERT_TRUE(lit.ok()) << c.text << ": " << lit.error().message();
      EXPECT_EQ(lit.value().kind, c.kind) << c.text;
    } else {
      EXPECT_EQ(error_of(lit), c.error) << c.text;
    }
  }
}

TEST(LitTest, LiteralLists) {
  // Takes the result's value without checking it, so this helper is for lists that must parse.
  // Lists that must fail go through error_of below.
  const auto values = [](std::string_view text) {
    Result<std::vector<Lit>> lits = parse_lit_list(tokens(text), Lit::Kind::Int);
    std::vector<std::string> out;
    for (const Lit& lit : lits.value())
      out.push_back(lit.value);
    return out;
  };
  // One comma may trail the last element, and an empty list is valid. A comma must follow an
  // element, though, so a lone `,` and the doubled one in `1,,2` both fail for want of an integer.
  EXPECT_EQ(values("1, 0x2, 3u8,"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(values("7"), (std::vector<std::string>{"7"}));
  EXPECT_TRUE(values("").empty());

  const std::vector<std::pair<std::string, std::string>> errors = {
      {"1 2", "expected `,`"},
      {"1,,2", "expected integer literal"},
      {",", "expected integer literal"},
      {"1, \"2\"", "expected integer literal"},
      {"1, -2", "expected integer literal"},
  };
  for (const auto& [text, message] : errors) {
    EXPECT_EQ(error_of(parse_lit_list(tokens(text), Lit::Kind::Int)), message) << text;
  }
}

// Text may carry one minus sign, with or without space after it, and only before a number: `--5`,
// `-true` and `-"5"` are all refused.
TEST(LitTest, LiteralsFromText) {
  struct Case {
    std::string text;
    Lit::Kind kind;
    std::string value;
    bool negative;
  };
  const std::vector<Case> cases = {
      {"5", Lit::Kind::Int, "5", false},         {"-5", Lit::Kind::Int, "5", true},
      {"- 0x10i64", Lit::Kind::Int, "16", true}, {"-1.5f32", Lit::Kind::Float, "1.5", true},
      {" \"x\" ", Lit::Kind::Str, "x", false},   {"b\"ab\"", Lit::Kind::ByteStr, "ab", false},
      {"true", Lit::Kind::Bool, "", false},
  };
  for (const Case& c : cases) {
    Result<Lit> lit = parse_lit_str(c.text);
    ASSERT_TRUE(lit.ok()) << c.text << ": " << lit.error().message();
    EXPECT_EQ(lit.value().kind, c.kind) << c.text;
    EXPECT_EQ(lit.value().value, c.value) << c.text;
    // The sign is held apart from the digits: `- 0x10i64` gives the value 16 with negative set.
    // Code that reads the value alone would lose the sign.
    EXPECT_EQ(lit.value().negative, c.negative) << c.text;
  }
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"", "expected literal"},         {"-", "expected literal"},
      {"--5", "expected literal"},      {"-true", "expected literal"},
      {"-\"5\"", "expected literal"},   {"Red", "expected literal"},
      {"5 6", "unexpected token: `6`"}, {"-5 6", "unexpected token: `6`"},
  };
  for (const auto& [text, message] : errors) {
    EXPECT_EQ(error_of(parse_lit_str(text)), message) << text;
  }
  // The lexer's errors pass through.
  EXPECT_FALSE(parse_lit_str("\"open").ok());
}

}  // namespace
}  // namespace velto::syntax
