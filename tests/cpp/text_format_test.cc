// The text format's output of the derives: asked for by its output bit only, each kind's print
// and merge fragments, the names a field is written and read by, and the enumeration's names.
#include <string>

#include "derive/derives.h"
#include "field/text_name.h"
#include "test_util.h"
#include "velto.h"

namespace velto {
namespace {

using test::contains_tokens;

// The lambda runs once, at initialisation, so the object can be const while a single member
// differs from the defaults of `Outputs`.
const Outputs kText = [] {
  Outputs outputs;
  outputs.text = true;
  return outputs;
}();

using Worker = Result<TokenStream> (*)(const TokenStream&, const Outputs&, Diagnostics*);

// Runs one derive worker directly, with no diagnostics sink. A failed expansion is recorded with
// the item and the rendered error, and the caller gets an empty stream, so the test goes on and
// its non-empty fragment lookups fail as well.
TokenStream expand_text(Worker worker, const char* item) {
  Result<TokenStream> out = worker(test::tokens(item), kText, nullptr);
  EXPECT_TRUE(out.ok()) << item << "\n" << (out.ok() ? "" : out.error().render());
  return out.ok() ? out.value() : TokenStream{};
}

TEST(TextFormatDerive, IsGeneratedOnlyWhenItsOutputBitIsSet) {
  const char* item = "struct A { #[velto(int32)] a: i32 }";
  Expansion plain = expand(VELTO_DERIVE_MESSAGE, item);
  Expansion text = expand(VELTO_DERIVE_MESSAGE | VELTO_OUTPUT_TEXT, item);
  ASSERT_TRUE(plain.ok && text.ok) << plain.text << text.text;
  EXPECT_EQ(plain.text.find("TextFormat"), std::string::npos);
  // A prefix check: with the text bit set, the message output must come first and unchanged, and
  // the text form may only follow it.
  EXPECT_EQ(text.text.compare(0, plain.text.size(), plain.text), 0);
  EXPECT_NE(text.text.find("TextFormat"), std::string::npos);
  // A message that writes its own text form gets everything else.
  const char* custom = "#[velto(custom_text)] struct A { #[velto(int32)] a: i32 }";
  Expansion custom_text = expand(VELTO_DERIVE_MESSAGE | VELTO_OUTPUT_TEXT, custom);
  ASSERT_TRUE(custom_text.ok) << custom_text.text;
  // Equality with the expansion that lacks the bit shows that `custom_text` cancels the bit
  // completely instead of emitting a reduced text form.
  EXPECT_EQ(custom_text.text, expand(VELTO_DERIVE_MESSAGE, custom).text);
  Expansion both = expand(VELTO_DERIVE_MESSAGE | VELTO_OUTPUT_JSON | VELTO_OUTPUT_TEXT, item);
  ASSERT_TRUE(both.ok) << both.text;
  EXPECT_NE(both.text.find("TextFormat"), std::string::npos);
  EXPECT_NE(both.text.find("JsonFields"), std::string::npos);
  // 0x400 is 1024, and the error prints it in decimal. A failed expansion carries its error in
  // `text`.
  Expansion unknown = expand(VELTO_DERIVE_MESSAGE | 0x400u, item);
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.text, "internal error: unknown derive 1024");
}

TEST(TextFormatDerive, EachKindPrintsAndMergesThroughItsCodec) {
  struct Case {
    // One field declaration with its attributes; the loop wraps it in `struct S { ... }`.
    const char* field;
    // Both fragments are lexed on their own, so their delimiters must balance. They may still stop
    // mid-arm, as `"Data" | "data" =>` does.
    const char* print;
    const char* merge;
  };
  // The rows differ in where the name comes from. `proto_name` replaces the identifier
  // (`colorList`), while the access stays `self.r#type`. A group whose type name lowercases to the
  // field name prints as the type (`Data`) and is read under both spellings; `delimited_field`
  // does not match `Data` and keeps its own name. A oneof has no name of its own here:
  // `Kind::merge_text` is offered the name and returns `Some` when it takes it.
  const Case cases[] = {
      {"#[velto(int32)] a: i32",
       "{ let name: &str = \"a\"; if self.a != 0i32 {"
       " ::velto::text::field::print(p, name, &self.a, ::velto::text::Scalar); } }",
       "\"a\" => { let value = &mut self.a;"
       " ::velto::text::field::merge(p, value, ::velto::text::Scalar) },"},
      {"#[velto(enumeration = \"Color\", closed, repeated, proto_name = \"colorList\")]"
       " r#type: Vec<i32>",
       "{ let name: &str = \"colorList\"; ::velto::text::field::print_repeated(p, name,"
       " &self.r#type, ::velto::text::Enumeration::<Color>::closed()); }",
       "\"colorList\" => { let value = &mut self.r#type; ::velto::text::field::merge_repeated(p,"
       " value, ::velto::text::Enumeration::<Color>::closed()) },"},
      {"#[velto(group, optional)] data: Option<inner::Data>",
       "{ let name: &str = \"Data\"; if let Some(ref msg) = self.data {"
       " ::velto::text::field::print(p, name, msg, ::velto::text::MessageCodec); } }",
       "\"Data\" | \"data\" =>"},
      {"#[velto(group, repeated)] delimited_field: Vec<Data>",
       "let name: &str = \"delimited_field\";", "\"delimited_field\" =>"},
      {"#[velto(btree_map = \"string, message\")] m: BTreeMap<String, M>",
       "::velto::text::map::print(p, name, &self.m, ::velto::text::Scalar,"
       " ::velto::text::MessageCodec);",
       "::velto::text::map::merge(p, value, ::velto::text::Scalar, ::velto::text::MessageCodec)"},
      {"#[velto(oneof = \"Kind\", tags = \"1, 2\")] kind: Option<Kind>",
       "if let Some(ref oneof) = self.kind { oneof.print_text(p) }",
       "if let ::core::option::Option::Some(result) = Kind::merge_text(&mut self.kind, name, p)"
       " { return result; }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string item = std::string("struct S { ") + c.field + " }";
    TokenStream out = expand_text(try_message, item.c_str());
    // The search compares tokens at any nesting depth, so the line breaks and spaces inside the
    // C++ literals do not matter.
    EXPECT_TRUE(contains_tokens(out, test::tokens(c.print))) << syntax::print(out);
    EXPECT_TRUE(contains_tokens(out, test::tokens(c.merge))) << syntax::print(out);
  }
}

TEST(TextFormatDerive, ReservedNamesAreSkippedUnknownFieldsPrintedGenericsBounded) {
  // One struct covers four rules: reserved names share a single arm that skips the value, the
  // unknown fields are printed from `rest`, the type parameter used by a message field gets a
  // `TextFormat` bound, and a name that matches nothing ends in `no_field`.
  TokenStream out = expand_text(try_message, R"(
      #[velto(reserved_names = "old, older")]
      struct S<M> { #[velto(message)] m: Option<M>, #[velto(unknown_fields)] rest: UnknownFields })");
  for (const char* piece : {
           "\"old\" | \"older\" => p.skip_value(),",
           "::velto::text::unknown::print(p, &self.rest);",
           "where M: ::velto::text::TextFormat,",
           "::core::result::Result::Err(p.no_field(stringify!(S), name))",
       }) {
    EXPECT_TRUE(contains_tokens(out, test::tokens(piece))) << piece << "\n" << syntax::print(out);
  }
}

TEST(TextFormatDerive, EnumerationsAndOneofsNameTheirValuesAndMembers) {
  // `Red` has a literal discriminant, so its number can be a match pattern. `1 << 1` is an
  // expression, which Rust does not accept as a pattern, so `Blue` is compared in a guard. Without
  // `proto_name` an enumeration value keeps its identifier as written.
  TokenStream values = expand_text(try_enumeration, R"(
      enum Color { #[velto(proto_name = "COLOR_RED")] Red = 0, Blue = 1 << 1 })");
  for (const char* piece : {
           "0 => ::core::option::Option::Some(\"COLOR_RED\"),",
           "_ if value == Self::Blue as i32 => ::core::option::Option::Some(\"Blue\"),",
           "\"COLOR_RED\" => ::core::option::Option::Some(Self::Red as i32),",
       }) {
    EXPECT_TRUE(contains_tokens(values, test::tokens(piece))) << piece;
  }
  // Unlike enumeration values, oneof members without `proto_name` are named in snake case:
  // `OneofUint32` becomes `oneof_uint32`.
  TokenStream members = expand_text(try_oneof, R"(
      enum Choice {
        #[velto(uint32, tag = "1")] OneofUint32(u32),
        #[velto(message, tag = "2", proto_name = "NestedMsg")] Nested(Inner),
      })");
  for (const char* piece : {
           "Choice::OneofUint32(ref value) =>",
           "let name: &str = \"oneof_uint32\";",
           "\"oneof_uint32\" => ::core::option::Option::Some",
           "\"NestedMsg\" => ::core::option::Option::Some",
       }) {
    EXPECT_TRUE(contains_tokens(members, test::tokens(piece))) << piece;
  }
  // The name must be a string; the number 5 is rejected, not converted.
  Result<TokenStream> bad =
      try_enumeration(test::tokens("enum E { #[velto(proto_name = 5)] A = 0 }"), kText, nullptr);
  EXPECT_EQ(test::error_of(bad), "invalid proto_name attribute");
}

TEST(TextNames, AreInferredFromIdentifiersAndGroupTypes) {
  struct Case {
    const char* ident;
    const char* variant;
  };
  // A run of capitals counts as one word whose last capital opens the next (`HTTPServer` gives
  // `http_server`). A digit opens no word, but a capital after a digit does (`Field0Name5` gives
  // `field0_name5`). The raw prefix `r#` is dropped.
  const Case variants[] = {{"OneofUint32", "oneof_uint32"},
                           {"HTTPServer", "http_server"},
                           {"A", "a"},
                           {"r#Type", "type"},
                           {"Field0Name5", "field0_name5"}};
  for (const Case& c : variants)
    EXPECT_EQ(field::inferred_variant_name(c.ident), c.variant) << c.ident;
  EXPECT_EQ(field::inferred_field_name("r#type"), "type");
  // A positional field has only its index, which cannot stand as an identifier, so an underscore
  // is put in front.
  EXPECT_EQ(field::inferred_field_name("0"), "_0");
  // The type's name is used only if the flag is true and its lowercase form equals the field name.
  // The next two calls each break one condition: `GroupLikeType` does not match `delimited_field`,
  // and `Data` matches `data` but the flag is false.
  EXPECT_EQ(field::text_field_name("multiwordgroupfield", true, "MultiWordGroupField"),
            "MultiWordGroupField");
  EXPECT_EQ(field::text_field_name("delimited_field", true, "GroupLikeType"), "delimited_field");
  EXPECT_EQ(field::text_field_name("data", false, "Data"), "data");
}

}  // namespace
}  // namespace velto
