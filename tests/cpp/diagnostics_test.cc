// The build with diagnostics: token positions, errors placed at them, every field's error, hints
// for words nobody understood, and field types checked against their kinds.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "derive/derives.h"
#include "test_util.h"
#include "velto.h"

namespace velto {
namespace {

using syntax::kNoPosition;
using syntax::Position;

// Each token's position, depth first, as `text:position` (a group as its opening delimiter).
void list_positions(const syntax::TokenStream& tokens, std::string& out) {
  // A group is written before its contents, so the output has the same order as the numbering. The
  // recursion appends to the same string.
  for (const syntax::TokenTree& t : tokens) {
    out += (t.is_group() ? std::string("group") : t.text) + ":" + std::to_string(t.position) + " ";
    if (t.is_group()) list_positions(t.stream, out);
  }
}

// A closing delimiter has no number of its own, a lifetime counts as two tokens, and so does `::`.
// The doc comment takes five: `#`, the bracket group, `doc`, `=` and the text with its leading
// space. The token maps in the tests below are counted by these rules.
TEST(Positions, CountTokenTreesDepthFirstWithDocCommentsAsAttributes) {
  std::string out;
  list_positions(test::tokens("a (b [c]) 'x\n/// d\n::e"), out);
  EXPECT_EQ(out,
            "a:0 group:1 b:2 group:3 c:4 ':5 x:6 #:7 group:8 doc:9 =:10 r\" d\":11 ::12 ::13 "
            "e:14 ");
}

// An error's first and last token and its text.
using Placed = std::tuple<Position, Position, std::string>;

// Flattens the errors in the order `diagnose` reports them, so the comparisons below check the
// order as well as the places.
std::vector<Placed> placed(std::uint32_t derive, const char* item) {
  std::vector<Placed> out;
  for (const PlacedError& error : diagnose(derive, item).errors)
    out.emplace_back(error.place.first, error.place.last, error.text);
  return out;
}

// The error of `a` covers the whole item `tag = "x"`, tokens 7 to 9. Field `b` has no attribute to
// point at, so its name stands in, and `c` is marked at the second tag, the one that repeats.
TEST(Diagnose, ReportsEveryFieldAtItsPlaceAndTheFirstAsThePanicDoes) {
  // struct 0 S 1 {..} 2 | # 3 [..] 4 velto 5 (..) 6 tag 7 = 8 "x" 9 | a 10 : 11 i32 12 , 13 |
  // b 14 : 15 i32 16 , 17 | # 18 [..] 19 velto 20 (..) 21 int32 22 , 23 tag 24 = 25 1 26 , 27
  // tag 28 = 29 2 30 | c 31 ...
  const char* item =
      "struct S { #[velto(tag = \"x\")] a: i32, b: i32, #[velto(int32, tag = 1, tag = 2)] c: i32 }";
  const std::string cause = "\n\nCaused by:\n    ";
  EXPECT_EQ(placed(VELTO_DERIVE_MESSAGE, item),
            (std::vector<Placed>{
                {7, 9, "invalid message field S.a" + cause + "invalid digit found in string"},
                {14, 14, "invalid message field S.b" + cause + "no type attribute"},
                {28, 30, "invalid message field S.c" + cause + "duplicate tag attributes: 1 and 2"},
            }));
  // `expand` on the same item gives only the first of the three errors, with the panic prefix in
  // front.
  Expansion panic = expand(VELTO_DERIVE_MESSAGE, item);
  EXPECT_EQ(panic.text, "called `Result::unwrap()` on an `Err` value: invalid message field S.a" +
                            cause + "invalid digit found in string");
}

// `packed` and `boxed` are both refused, and the text lists both, but the place is that of
// `packed` alone. The valid `tag` between them is left out of the text.
TEST(Diagnose, PlacesAnUnclaimedMapFieldsErrorAtTheFirstItemItDoesNotTake) {
  // struct 0 S 1 {..} 2 # 3 [..] 4 velto 5 (..) 6 map 7 = 8 "string, int32" 9 , 10 packed 11
  // , 12 tag 13 = 14 "1" 15 , 16 boxed 17 ...
  EXPECT_EQ(
      placed(VELTO_DERIVE_MESSAGE,
             "struct S { #[velto(map = \"string, int32\", packed, tag = \"1\", boxed)] m: M }"),
      (std::vector<Placed>{
          {11, 11,
           "invalid message field S.m\n\nCaused by:\n    unknown attribute(s) for map field: "
           "#[velto(packed, boxed)]"},
      }));
}

// The field's own error comes first, then the words in written order. A field that has an
// attribute but no type is marked at the attribute's bracket group, token 4, not at its name.
// `strng` is close enough to `string` for a hint, while `lazzy` gets none. A known word in the
// wrong form, `skip_debug = true`, is reported as a whole item over tokens 6 to 8.
TEST(Diagnose, NamesWordsNobodyUnderstoodAndTheCloseWordMeant) {
  // struct 0 S 1 {..} 2 # 3 [..] 4 velto 5 (..) 6 strng 7 , 8 lazzy 9 , 10 tag 11 ...
  EXPECT_EQ(placed(VELTO_DERIVE_MESSAGE, "struct S { #[velto(strng, lazzy, tag = \"1\")] a: i32 }"),
            (std::vector<Placed>{
                {4, 4, "invalid message field S.a\n\nCaused by:\n    no type attribute"},
                {7, 7, "unknown attribute `strng`; did you mean `string`?"},
                {9, 9, "unknown attribute `lazzy`"},
            }));
  // The words after a malformed item are named too.
  // struct 0 S 1 {..} 2 # 3 [..] 4 velto 5 (..) 6 tag 7 = 8 "x" 9 , 10 lazzy 11 ...
  EXPECT_EQ(
      placed(VELTO_DERIVE_MESSAGE, "struct S { #[velto(tag = \"x\", lazzy)] a: i32 }"),
      (std::vector<Placed>{
          {7, 9, "invalid message field S.a\n\nCaused by:\n    invalid digit found in string"},
          {11, 11, "unknown attribute `lazzy`"},
      }));
  // # 0 [..] 1 velto 2 (..) 3 skip_debg 4 , 5 skip_debug 6 = 7 true 8 | struct 9 S 10 {} 11
  EXPECT_EQ(placed(VELTO_DERIVE_MESSAGE, "#[velto(skip_debg, skip_debug = true)] struct S {}"),
            (std::vector<Placed>{
                {4, 4, "unknown attribute `skip_debg`; did you mean `skip_debug`?"},
                {6, 8, "unknown attribute(s) for message: #[velto(skip_debug = true)]"},
            }));
}

TEST(Diagnose, ItemErrorsStandAtTheItemsName) {
  EXPECT_EQ(placed(VELTO_DERIVE_MESSAGE, "enum E { A }"),
            (std::vector<Placed>{{1, 1, "Message can not be derived for an enum"}}));
  EXPECT_EQ(placed(VELTO_DERIVE_ENUMERATION, "enum E {}"),
            (std::vector<Placed>{{1, 1, "Enumeration must have at least one variant"}}));
  // This item does not parse, so its error has no token to stand at. Only the place is checked,
  // not the parser's wording.
  EXPECT_EQ(std::get<0>(placed(VELTO_DERIVE_MESSAGE, "struct S { a: }").front()), kNoPosition);
}

// The cause of the one error of a struct whose field `x` has attribute items `items` and the
// type `ty`, or "fits".
std::string type_verdict(const std::string& items, const std::string& ty) {
  // `x` is the struct's only field, so a type error can come only from the given pair of attribute
  // items and type.
  const std::string item = "struct S { #[velto(" + items + ")] x: " + ty + " }";
  Diagnosis diagnosis = diagnose(VELTO_DERIVE_MESSAGE, item.c_str());
  if (diagnosis.ok) return "fits";
  const std::string& text = diagnosis.errors.front().text;
  // The cause follows the last run of four spaces, the indent under `Caused by:`, and the 4 skips
  // that indent. This relies on the cause itself holding no such run.
  return text.substr(text.rfind("    ") + 4);
}

// The check works on the written type. A path in front of `Vec` or `HashMap` does not matter, nor
// does a third `HashMap` parameter. A name it cannot judge, such as `MyAlias`, must pass, because
// a macro sees only tokens and cannot resolve an alias.
TEST(Diagnose, FieldTypesAreCheckedAgainstTheirKind) {
  const std::pair<const char*, const char*> fits[] = {
      {"int32", "i32"},
      {"int32", "MyAlias"},
      {"string, repeated", "::std::vec::Vec<String>"},
      {"bytes = \"bytes\"", "velto::bytes::Bytes"},
      {"enumeration = \"E\", optional", "Option<i32>"},
      {"message", "Option<Box<Inner>>"},
      {"message, repeated", "Vec<Inner>"},
      {"btree_map = \"string, message\"", "BTreeMap<String, Inner>"},
      {"map = \"uint64, bool\"", "std::collections::HashMap<u64, bool, MyHasher>"},
      {"oneof = \"K\", tags = \"1, 2\"", "Option<K>"},
      {"int32", "&'static i32"},
  };
  for (const auto& [items, ty] : fits)
    EXPECT_EQ(type_verdict(items, ty), "fits") << items << " on " << ty;
  struct Misfit {
    const char* items;
    const char* ty;
    const char* cause;
  };
  // Each cause names the full type wanted, wrapper included. For `message` the inner type is open,
  // hence `Option<_>`. Plain `bytes` wants `Vec<u8>`, while `bytes = "bytes"` accepts `Bytes` in
  // the list above.
  const Misfit misfits[] = {
      {"int32", "String", "expected type `i32` for a field declared `int32`"},
      {"int32, repeated", "i32", "expected type `Vec<i32>` for a field declared `repeated int32`"},
      {"string, optional", "String",
       "expected type `Option<String>` for a field declared `optional string`"},
      {"map = \"string, int32\"", "Vec<i32>",
       "expected type `HashMap<String, i32>` for a field declared `hash_map`"},
      {"message", "Vec<Inner>", "expected type `Option<_>` for a field declared `message`"},
      {"bytes", "Bytes", "expected type `Vec<u8>` for a field declared `bytes`"},
      {"int64, optional", "Option<i32>",
       "expected type `Option<i64>` for a field declared `optional int64`"},
  };
  // struct 0 S 1 {..} 2 # 3 [..] 4 velto 5 (..) 6 int32 7 x 8 : 9 Vec 10 < 11 i32 12 > 13
  EXPECT_EQ(placed(VELTO_DERIVE_MESSAGE, "struct S { #[velto(int32)] x: Vec<i32> }"),
            (std::vector<Placed>{{10, 13,
                                  "invalid message field S.x\n\nCaused by:\n    expected type "
                                  "`i32` for a field declared `int32`"}}));
  for (const Misfit& misfit : misfits)
    EXPECT_EQ(type_verdict(misfit.items, misfit.ty), misfit.cause)
        << misfit.items << " on " << misfit.ty;
}

// `Box<Inner>` fits without the `Option` that a `message` field of a struct needs, and
// `Option<i32>` is refused. The place covers the whole type, tokens 30 to 33, and the text has no
// field name or `Caused by:` around it.
TEST(Diagnose, AOneofVariantHoldsItsValueItself) {
  // enum 0 K 1 {..} 2 # 3 [..] 4 velto 5 (..) 6 message 7 , 8 tag 9 = 10 "1" 11 A 12 (..) 13
  // Box 14 < 15 Inner 16 > 17 , 18 # 19 [..] 20 velto 21 (..) 22 int32 23 , 24 tag 25 = 26
  // "2" 27 B 28 (..) 29 Option 30 < 31 i32 32 > 33
  EXPECT_EQ(placed(VELTO_DERIVE_ONEOF,
                   "enum K { #[velto(message, tag = \"1\")] A(Box<Inner>), "
                   "#[velto(int32, tag = \"2\")] B(Option<i32>) }"),
            (std::vector<Placed>{{30, 33, "expected type `i32` for a field declared `int32`"}}));
}

TEST(Diagnose, TheInterfaceFramesTheErrors) {
  const std::string item = "enum E { A }";
  char* output = nullptr;
  size_t length = 0;
  // An error status still hands over a buffer. If the status differs, the test ends here and does
  // not read `output`.
  ASSERT_EQ(
      velto_expand_diagnostics(VELTO_DERIVE_MESSAGE, item.data(), item.size(), &output, &length),
      VELTO_STATUS_ERROR);
  const std::string text = "Message can not be derived for an enum";
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one.
  std::string expected("\x04\0\0\0\x01\0\0\0\x01\0\0\0", 12);
  // The text's size as four bytes, lowest first: 38, then three zeros. One byte holds the size
  // only while the text is shorter than 256.
  expected += static_cast<char>(text.size());
  expected += std::string(3, '\0') + text;
  // Compares by length, so the zero bytes count too.
  EXPECT_EQ(std::string(output, length), expected);
  // The buffer belongs to the caller after the call and goes back through the library's own
  // function.
  velto_free(output);
}

}  // namespace
}  // namespace velto
