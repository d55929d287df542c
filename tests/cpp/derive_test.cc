// The three derives end to end inside the core: targeted checks of the generated tokens, and
// the exact panic texts. Whole expansions are golden files in tests/expand/.
#include <string>

#include "derive/derives.h"
#include "test_util.h"

namespace velto {
namespace {

using test::tokens;

// Every failure text expected below starts with this, except that of an enum without variants
// given to `enumeration`, which is the bare message.
constexpr const char* kPrefix = "called `Result::unwrap()` on an `Err` value: ";

// Parses `item` and runs one derive on it. A failure is recorded with the item and the rendered
// error, and an empty stream comes back, so the caller carries on and its own checks fail too. It
// has to be `EXPECT_TRUE`, because the `ASSERT_` macros work only in functions returning void.
TokenStream expand_ok(Result<TokenStream> (*worker)(const TokenStream&), const char* item) {
  Result<TokenStream> out = worker(tokens(item));
  EXPECT_TRUE(out.ok()) << item << "\n" << (out.ok() ? "" : out.error().render());
  return out.ok() ? out.value() : TokenStream{};
}

// The heads of the generated items: the tokens of each top-level item before its body.
std::vector<TokenStream> item_heads(const TokenStream& out) {
  // The last element is the head still being read. A brace group ends it and opens the next, so
  // `impl A {..} impl B {..}` gives `impl A`, `impl B` and an empty rest. Parenthesised and
  // bracketed groups stay in the head as single tokens.
  std::vector<TokenStream> heads(1);
  for (const syntax::TokenTree& t : out) {
    if (t.is_group(syntax::Delimiter::Brace)) {
      heads.emplace_back();
    } else {
      heads.back().push_back(t);
    }
  }
  // Drops whatever follows the last brace group. The vector starts with one element and only
  // grows, so there is always one to remove, and an empty stream yields no heads.
  heads.pop_back();
  return heads;
}

// `debug` says whether the `Debug` implementation must still be generated. Only a `velto` list
// holding the single word `skip_debug` removes it: a second word, the `=` form or another
// attribute name keeps it. The last row shows that an unrelated attribute in front does not hide
// the right one.
TEST(MessageDerive, SkipDebugCountsOnlyInItsExactForm) {
  struct Case {
    const char* attribute;
    bool debug;
  };
  const Case cases[] = {
      {"#[velto(skip_debug)]", false},
      {"#[velto(skip_debug, other)]", true},
      {"#[velto(other)]", true},
      {"#[velto]", true},
      {"#[velto = \"skip_debug\"]", true},
      {"#[other(skip_debug)]", true},
      {"#[doc = \"x\"] #[velto(skip_debug)]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    std::string item = std::string(c.attribute) + " struct Empty {}";
    std::string printed = syntax::print(expand_ok(try_message, item.c_str()));
    EXPECT_EQ(printed.find("::core::fmt::Debug for Empty") != std::string::npos, c.debug);
  }
}

// An `i32` literal is a pattern as written; any other discriminant is compared with the
// variant's value as `i32`, and checked at compile time to fit `i32`.
TEST(EnumerationDerive, LiteralDiscriminantsArePatternsOthersAreCompared) {
  // A, B and C keep their spelling in the pattern, so `0x10` is not rewritten as 16. D is an
  // expression, which Rust does not accept as a pattern, and F is a `u8` literal, which would not
  // type-check against an `i32` value.
  std::string printed = syntax::print(
      expand_ok(try_enumeration, "enum E { A = -1, B = 0x10, C = 7i32, D = 1 << 3, F = 5u8 }"));
  for (const char* arm :
       {"-1 => true,", "0x10 => true,", "7i32 => true,", "_ if value == E::D as i32 => true,",
        "_ if value == E::F as i32 => true,"}) {
    EXPECT_NE(printed.find(arm), std::string::npos) << arm << "\n" << printed;
  }
  EXPECT_EQ(printed.find("1 << 3 =>"), std::string::npos) << printed;
  for (const char* variant : {"D", "F"}) {
    // The variant is widened to `i128` before the comparison. A cast to `i32` would already have
    // wrapped a value that does not fit, and the check could no longer see it.
    std::string check = std::string("(E::") + variant + " as i128) < -2147483648";
    EXPECT_NE(printed.find(check), std::string::npos) << check << "\n" << printed;
  }
  // The derive reads a literal's value itself and refuses one outside `i32` (see `PanicTexts`), so
  // it needs no generated check.
  EXPECT_EQ(printed.find("(E::A as i128)"), std::string::npos) << printed;
}

// More than 128 fields or variants: the per-field code goes into methods of 128 each, which the
// generated functions call and whose tags they route; 128 are generated whole.
TEST(Derives, LargeItemsAreSplitIntoPartsOf128) {
  // The fields carry no tag, so their numbers are inferred from 1 upwards: field `f129` gets 129,
  // which the merge arms below rely on.
  auto fields = [](int count) {
    std::string item = "struct L {";
    for (int i = 1; i <= count; ++i)
      item += " #[velto(int32)] f" + std::to_string(i) + ": i32,";
    return item + " }";
  };
  // Tags are written out here because a oneof variant without one is an error.
  auto variants = [](int count) {
    std::string item = "enum O {";
    for (int i = 1; i <= count; ++i)
      item += " #[velto(int32, tag = " + std::to_string(i) + ")] V" + std::to_string(i) + "(i32),";
    return item + " }";
  };
  // 128 is the largest count that stays whole, so no helper name may appear at all; one part too
  // early would show here.
  std::string whole = syntax::print(expand_ok(try_message, fields(128).c_str()));
  EXPECT_EQ(whole.find("__velto_"), std::string::npos);
  std::string parts = syntax::print(expand_ok(try_message, fields(130).c_str()));
  // 130 fields make part 0 with numbers 1 to 128 and part 1 with 129 and 130. The long run is
  // routed as a range and the pair as alternatives. The pieces cover encoding, merging, length,
  // clearing and debug output, since a part left out of one of them would silently lose the last
  // two fields there.
  for (const char* piece :
       {"self.__velto_encode_1(buf, lengths);",
        "1u32..=128u32 => self.__velto_merge_0(tag, wire_type, buf, ctx),",
        "129u32 | 130u32 => self.__velto_merge_1(tag, wire_type, buf, ctx),",
        "len += self.__velto_encoded_len_1(lengths);", "self.__velto_clear_1();",
        "self.__velto_debug_1(&mut builder);",
        "fn __velto_debug_1(&self, builder: &mut ::core::fmt::DebugStruct<'_, '_>)"}) {
    EXPECT_NE(parts.find(piece), std::string::npos) << piece << "\n" << parts;
  }
  std::string oneof_whole = syntax::print(expand_ok(try_oneof, variants(128).c_str()));
  EXPECT_EQ(oneof_whole.find("__velto_merge"), std::string::npos);
  std::string oneof_parts = syntax::print(expand_ok(try_oneof, variants(130).c_str()));
  EXPECT_NE(oneof_parts.find(
                "129u32 | 130u32 => Self::__velto_merge_1(field, tag, wire_type, buf, ctx),"),
            std::string::npos)
      << oneof_parts;
}

TEST(OneofDerive, SkipDebugRemovesOnlyTheDebugImplementation) {
  TokenStream plain = expand_ok(try_oneof, "enum Nothing {}");
  TokenStream skipped = expand_ok(try_oneof, "#[velto(skip_debug)] enum Nothing {}");
  ASSERT_EQ(item_heads(plain).size(), 2u);
  ASSERT_EQ(item_heads(skipped).size(), 1u);
  // With `skip_debug` the output must be the first three token trees of the plain one, a brace
  // group counting as one tree. The `Debug` implementation therefore comes second, and leaving it
  // out changes nothing before it.
  EXPECT_TRUE(test::same_tokens(skipped, TokenStream(plain.begin(), plain.begin() + 3)));
}

// The panic text of each derive's failures, character for character.
TEST(DeriveErrors, PanicTexts) {
  using Entry = Expansion (*)(std::string_view);
  struct Case {
    Entry entry;
    const char* item;
    std::string text;
  };
  const std::string p = kPrefix;
  const std::string no_type = "\n\nCaused by:\n    no type attribute";
  // Takes the tag as text and gives the cause as it follows the field name. The limit is 2^29 - 1,
  // so 536870912, also written 0x20000000 below, is the first number refused.
  auto out_of_range = [](const char* tag) {
    return std::string("\n\nCaused by:\n    tag ") + tag +
           " is out of range: field numbers are 1 to 536870911";
  };
  // Some rows fix which error wins. `A(i32)` has both a field and no discriminant, and the field
  // is reported; in `A = 1, B, C(u8)` the missing discriminant of B comes before the field of C,
  // so variants are checked one after another. A discriminant is quoted as written, as in
  // `0x1_0000_0001i32`. Message errors name the field, oneof errors do not. With `a` at 536870911,
  // `b` is inferred as 536870912 and gets the blame; with 4294967295 the error must stay on `a`,
  // although `b` follows it.
  const Case cases[] = {
      {message, "enum E { A }", p + "Message can not be derived for an enum"},
      {message, "#[velto(skip_debug)] enum E { A }", p + "Message can not be derived for an enum"},
      {message, "union U { a: u32 }", p + "Message can not be derived for a union"},
      {message, "struct Point { x: i32, y: i32 }", p + "invalid message field Point.x" + no_type},
      {message, "struct Point { /// The x.\n #[serde(rename = \"X\")] x: i32 }",
       p + "invalid message field Point.x" + no_type},
      {message, "struct Pair(i32, i32);", p + "invalid message field Pair.0" + no_type},
      {message, "struct S { #[velto()] a: i32 }", p + "invalid message field S.a" + no_type},
      {message, "struct S { #[velto(tag = \"1\")] #[velto] a: i32 }",
       p + "invalid message field S.a" + no_type},
      {message, "struct S { #[velto = \"int32\"] r#type: i32 }",
       p + "invalid message field S.r#type" + no_type},
      // A float default that is not finite once read is refused when it is written as a
      // literal, after the field has been read: no field name wraps it.
      {message, "struct S { #[velto(float, default = \"1e39\", tag = 1)] a: f32 }",
       p + "Invalid float literal inf"},
      {message, "struct S { #[velto(double, default = 1e999)] a: f64 }",
       p + "Invalid float literal inf"},
      {enumeration, "struct S;", p + "Enumeration can not be derived for a struct"},
      {enumeration, "union U { a: u32 }", p + "Enumeration can not be derived for a union"},
      {enumeration, "enum E { A = 1, B() = 2 }", p + "Enumeration variants may not have fields"},
      {enumeration, "enum E { A {} = 1 }", p + "Enumeration variants may not have fields"},
      {enumeration, "enum E { A(i32) }", p + "Enumeration variants may not have fields"},
      {enumeration, "enum E { A = 1, B, C(u8) }",
       p + "Enumeration variants must have a discriminant"},
      {enumeration, "enum E { A = 0, B = 2147483648 }",
       p + "Enumeration variant E::B has a discriminant outside i32: 2147483648"},
      {enumeration, "enum E { A = -2147483648, B = -2147483649 }",
       p + "Enumeration variant E::B has a discriminant outside i32: -2147483649"},
      {enumeration, "enum E { A = 0x1_0000_0001i32 }",
       p + "Enumeration variant E::A has a discriminant outside i32: 0x1_0000_0001i32"},
      {enumeration, "enum E {}", "Enumeration must have at least one variant"},
      {enumeration, "#[velto(skip_debug)] enum E {}", "Enumeration must have at least one variant"},
      {oneof, "struct S;", p + "Oneof can not be derived for a struct"},
      {oneof, "union U { a: u32 }", p + "Oneof can not be derived for a union"},
      {oneof, "enum O { A }", p + "Oneof enum variants must have a single field"},
      {oneof, "enum O { A(i32, i32) }", p + "Oneof enum variants must have a single field"},
      {oneof, "enum O { A {} }", p + "Oneof enum variants must have a single field"},
      {oneof, "enum O { #[velto(int32)] A(i32) }", p + "missing tag attribute"},
      {oneof, "enum O { A { x: i32 } = 3 }", p + "no type attribute for oneof field"},
      // Field numbers are 1 to 536870911, whether written or inferred.
      {message, "struct S { #[velto(int32, tag = 0)] a: i32 }",
       p + "invalid message field S.a" + out_of_range("0")},
      {message, "struct S { #[velto(int32, tag = \"536870912\")] a: i32 }",
       p + "invalid message field S.a" + out_of_range("536870912")},
      {message, "struct S { #[velto(int32, tag(4294967295))] a: i32, #[velto(int32)] b: i32 }",
       p + "invalid message field S.a" + out_of_range("4294967295")},
      {message,
       "struct S { #[velto(int32, tag = 536870911)] a: i32, #[velto(message)] b: Option<M> }",
       p + "invalid message field S.b" + out_of_range("536870912")},
      {message, "struct S { #[velto(map = \"int32, int32\", tag = 0x20000000)] m: M }",
       p + "invalid message field S.m" + out_of_range("536870912")},
      {message, "struct S { #[velto(oneof = \"O\", tags = \"1, 0\")] o: Option<O> }",
       p + "invalid message field S.o" + out_of_range("0")},
      {message, "struct S { #[velto(group, tag = 600000000)] g: Option<G> }",
       p + "invalid message field S.g" + out_of_range("600000000")},
      {oneof, "enum O { #[velto(int32, tag = 536870912)] A(i32) }",
       p + "tag 536870912 is out of range: field numbers are 1 to 536870911"},
      {oneof, "enum O { #[velto(message, tag = 0)] A(M) }",
       p + "tag 0 is out of range: field numbers are 1 to 536870911"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The entry takes source text, so parsing is part of what is tested. The checks do not stop
    // the loop, and the trace names the row that failed.
    Expansion out = c.entry(c.item);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.text);
  }
}

// The comma between `int32` and `tag` is missing. The wording of the cause is left open: the test
// fixes only the text up to it and that something follows.
TEST(DeriveErrors, AttributeListThatDoesNotParseIsTheFieldsCause) {
  Expansion out = message("struct S { #[velto(int32 tag = \"1\")] a: i32 }");
  ASSERT_FALSE(out.ok);
  const std::string head = std::string(kPrefix) + "invalid message field S.a\n\nCaused by:\n    ";
  ASSERT_EQ(out.text.compare(0, head.size(), head), 0) << out.text;
  EXPECT_GT(out.text.size(), head.size());
}

// Each input fails to parse, the empty one included, so all three derives must answer with the
// prefix and some message, whatever its wording.
TEST(DeriveErrors, InputThatIsNoItemGivesTheParsersMessage) {
  const char* inputs[] = {"fn f() {}", "", "struct", "struct S { a }", "enum E { A = }"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    for (auto entry : {message, enumeration, oneof}) {
      Expansion out = entry(input);
      EXPECT_FALSE(out.ok);
      // Searching backwards from index 0 can match only at the start, so this is a starts-with
      // check.
      EXPECT_EQ(out.text.rfind(kPrefix, 0), 0u) << out.text;
      EXPECT_GT(out.text.size(), std::string(kPrefix).size());
    }
  }
}

TEST(FirstRepeated, FindsTheValueWhoseSecondOccurrenceComesFirst) {
  struct Case {
    std::vector<std::uint32_t> values;
    velto::syntax::Maybe<std::uint32_t> repeated;
  };
  // In `1, 2, 2, 1` the 2 repeats at index 2 and the 1 only at index 3, so 2 is the answer
  // although 1 appears first. In `4, 7, 9, 7, 4` it is 7 for the same reason. A third occurrence
  // changes nothing, and an empty list or one without repeats gives no value.
  const Case cases[] = {
      {{}, std::nullopt}, {{1, 2, 3}, std::nullopt}, {{1, 1, 3, 3}, 1u},    {{1, 2, 2, 1}, 2u},
      {{3, 1, 3, 1}, 3u}, {{5, 5, 5}, 5u},           {{4, 7, 9, 7, 4}, 7u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(first_repeated(c.values), c.repeated);
}

}  // namespace
}  // namespace velto
