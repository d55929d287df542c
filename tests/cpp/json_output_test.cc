// The JSON output of the derives: each kind's JSON codec, the names under which a message
// writes and reads its fields, the enumeration names, the item attributes and the errors of
// the JSON attributes. Without the JSON output the expansions are those of the golden files.
#include <string>

#include "derive/derives.h"
#include "field/field.h"
#include "field/json_names.h"
#include "test_util.h"

namespace velto {
namespace {

using test::tokens;

// Only `json` differs from the default outputs. This is the default argument of `expand`, so a
// test of the binary output has to pass `Outputs{}` itself.
const Outputs kJson = [] {
  Outputs outputs;
  outputs.json = true;
  return outputs;
}();

// Whether `needle` occurs as a run of tokens in `haystack` or in one of its groups.
bool contains(const TokenStream& haystack, const TokenStream& needle) {
  // Adding on the left avoids the wrap-around that an unsigned `haystack.size() - needle.size()`
  // would give for a needle longer than the haystack. A needle of 2 tokens in a haystack of 5 is
  // tried at 0 to 3, and one of 6 tokens is not tried at all.
  for (std::size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
    TokenStream run(haystack.begin() + static_cast<std::ptrdiff_t>(at),
                    haystack.begin() + static_cast<std::ptrdiff_t>(at + needle.size()));
    if (test::same_tokens(run, needle)) return true;
  }
  for (const syntax::TokenTree& token : haystack) {
    // The search starts afresh inside each group, so a match cannot begin outside a group and end
    // in the middle of it. Needles that quote call arguments therefore hold only tokens from
    // between the parentheses.
    if (token.is_group() && contains(token.stream, needle)) return true;
  }
  return false;
}

using Worker = Result<TokenStream> (*)(const TokenStream&, const Outputs&, Diagnostics*);

// A failed expansion is recorded by `EXPECT_TRUE` and then yields an empty stream. Checks that
// some tokens are absent would hold on that stream, so it is the recorded failure that makes such
// a test fail.
TokenStream expand(Worker worker, const char* item, const Outputs& outputs = kJson) {
  Result<TokenStream> out = worker(tokens(item), outputs, nullptr);
  // `error()` aborts when called on a successful result, so the message asks for it only after
  // `ok()` turned out false.
  EXPECT_TRUE(out.ok()) << item << "\n" << (out.ok() ? "" : out.error().render());
  return out.ok() ? out.value() : TokenStream{};
}

TEST(JsonOutput, EachKindAnswersItsCodec) {
  struct Case {
    const char* attrs;
    const char* codec;
  };
  // The codec follows the value type and not the wire form: `sfixed32` answers `Int32` and
  // `fixed64` answers `Uint64`. The wrapper around it follows the label, and a plain scalar gets
  // `Implicit` with its default, `0i64` when none is given and `3i32` for `default = 3`. A message
  // without a label is `Optional`.
  const Case cases[] = {
      {"int64", "::velto::json::__private::Implicit(::velto::json::__private::Int64, 0i64)"},
      {"sfixed32, default = 3",
       "::velto::json::__private::Implicit(::velto::json::__private::Int32, 3i32)"},
      {"fixed64, optional", "::velto::json::__private::Optional(::velto::json::__private::Uint64)"},
      {"string, required", "::velto::json::__private::Required(::velto::json::__private::Str)"},
      {"double, repeated", "::velto::json::__private::Repeated(::velto::json::__private::Double)"},
      {"bytes, repeated, utf8_unchecked",
       "::velto::json::__private::Repeated(::velto::json::__private::Utf8Bytes)"},
      {"enumeration = \"a::Kind\", optional",
       "::velto::json::__private::Optional(::velto::json::__private::Enum::<a::Kind>("
       "::core::marker::PhantomData))"},
      {"message", "::velto::json::__private::Optional(::velto::json::__private::Msg)"},
      {"group, repeated, tag = 2",
       "::velto::json::__private::Repeated(::velto::json::__private::Msg)"},
      {"btree_map = \"sint32, message\"",
       "::velto::json::__private::MapOf(::velto::json::__private::Int32, "
       "::velto::json::__private::Msg)"},
      {"map = \"string, message\", tag = 23, json_name = \"tables\", proto_name = \"t\"",
       "::velto::json::__private::MapOf(::velto::json::__private::Str, "
       "::velto::json::__private::Msg)"},
      {"map = \"bool, bytes\", utf8_unchecked",
       "::velto::json::__private::MapOf(::velto::json::__private::Bool, "
       "::velto::json::__private::Utf8Bytes)"},
      {"oneof = \"Body<T>\", tags = \"1, 2\"",
       "::velto::json::__private::Oneof::<Body<T> >(::core::marker::PhantomData)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    // The first case becomes `struct S { #[velto(int64)] f: X }`. The type `X` stands in every
    // case, so the expected codec comes from the attribute alone.
    std::string attribute = std::string("#[velto(") + c.attrs + ")]";
    syntax::Result<syntax::DeriveInput> item =
        syntax::parse_derive_input(tokens("struct S { " + attribute + " f: X }"));
    ASSERT_TRUE(item.ok());
    Result<field::AttrRecord> attrs = field::AttrRecord::of_attrs(item.value().fields[0].attrs);
    ASSERT_TRUE(attrs.ok());
    // Most cases name no tag, so 1 is passed as the inferred one.
    Result<field::Field> record = field::Field::new_field(attrs.value(), 1);
    ASSERT_TRUE(record.ok()) << record.error().message();
    Result<TokenStream> codec = record.value().json_codec();
    ASSERT_TRUE(codec.ok()) << codec.error().message();
    // Tokens are compared, not text, so the line breaks and spacing of the expected strings do not
    // matter.
    EXPECT_TRUE(test::same_tokens(codec.value(), tokens(c.codec))) << syntax::print(codec.value());
  }
}

// The four fields cover a name derived from the field, two explicit names, a raw identifier and a
// map. None has a tag, so they are numbered 1 to 4 by position, which shows in the `1u32` to
// `4u32` of the read calls.
TEST(JsonOutput, AMessageWritesItsJsonNameAndReadsBothNames) {
  TokenStream out = expand(try_message, R"(struct Person {
      #[velto(string)] full_name: String,
      #[velto(int32, json_name = "years", proto_name = "Age")] age: i32,
      #[velto(bool)] r#type: bool,
      #[velto(map = "string, int32", json_name = "byName", proto_name = "ByName")]
      counts: ::std::collections::HashMap<String, i32>,
  })");
  // Inside the calls' argument lists: what each field writes and the names it reads.
  EXPECT_TRUE(contains(out, tokens(R"(&self.full_name, "fullName",)")));
  // The pair holds the JSON name first and the proto name second. With no attributes `full_name`
  // gives `fullName` and itself, while `age` takes both names, `years` and `Age`, from its
  // attributes.
  EXPECT_TRUE(
      contains(out, tokens(R"(key, &mut self.full_name, ("fullName", "full_name"), 1u32,)")));
  EXPECT_TRUE(contains(out, tokens(R"(&self.age, "years",)")));
  EXPECT_TRUE(contains(out, tokens(R"(key, &mut self.age, ("years", "Age"), 2u32,)")));
  // The raw field keeps `r#` where the struct is accessed and loses it in both names.
  EXPECT_TRUE(contains(out, tokens(R"(key, &mut self.r#type, ("type", "type"), 3u32,)")));
  EXPECT_TRUE(contains(out, tokens(R"(key, &mut self.counts, ("byName", "ByName"), 4u32,)")));
  for (const char* item :
       {"impl ::velto::json::__private::JsonFields for Person",
        "impl ::velto::json::JsonMessage for Person", "impl ::velto::serde::Serialize for Person",
        "impl<'de> ::velto::serde::Deserialize<'de> for Person"}) {
    EXPECT_TRUE(contains(out, tokens(item))) << item;
  }
  // With the default outputs neither the JSON paths nor the serde paths may occur at any depth of
  // the expansion.
  TokenStream binary_only =
      expand(try_message, "struct Person { #[velto(string)] name: String }", Outputs{});
  EXPECT_FALSE(contains(binary_only, tokens("::velto::json")));
  EXPECT_FALSE(contains(binary_only, tokens("::velto::serde")));
}

TEST(JsonOutput, CustomJsonKeepsOnlyTheSerdeImpls) {
  TokenStream out =
      expand(try_message, "#[velto(custom_json)] struct Stamp { #[velto(int64)] s: i64 }");
  // A single token as needle is found in any group, so this rules out both an impl of `JsonFields`
  // and any other mention of it.
  EXPECT_FALSE(contains(out, tokens("JsonFields")));
  EXPECT_FALSE(contains(out, tokens("impl ::velto::json::JsonMessage for Stamp")));
  EXPECT_TRUE(contains(out, tokens("impl ::velto::serde::Serialize for Stamp")));
  // On an enumeration the same attribute leaves out the `JsonEnum` part.
  TokenStream enumeration =
      expand(try_enumeration, "#[velto(custom_json)] enum Null { NullValue = 0 }");
  EXPECT_FALSE(contains(enumeration, tokens("JsonEnum")));
}

TEST(JsonOutput, GenericParametersAreBoundedByJsonMessage) {
  TokenStream out = expand(try_message, R"(struct Tagged<'a, M: Message, const N: usize>
      where M: Default { #[velto(message)] label: Option<M>, #[velto(string)] x: &'a str })");
  // The new bound is appended to the existing `where` clause and applies to type parameters only:
  // `M` gets one, the const parameter `N` does not. The `'de` of the deserializer goes in front of
  // the item's own parameters, since lifetimes must come before types.
  EXPECT_TRUE(contains(out, tokens("where M: Default, M: ::velto::json::JsonMessage,")));
  EXPECT_FALSE(contains(out, tokens("N: ::velto::json::JsonMessage")));
  EXPECT_TRUE(contains(out, tokens("impl<'de, 'a, M: Message, const N: usize>")));
}

TEST(JsonOutput, AOneofNamesItsVariantsInSnakeAndCamelCase) {
  TokenStream out = expand(try_oneof, R"(enum Pick {
      #[velto(string, tag = "1")] FullName(String),
      #[velto(int64, tag = "2", json_name = "n")] Count(i64),
  })");
  // A variant name is first put in snake case and then in camel case: `FullName` is read as
  // `full_name` or `fullName` and written as `fullName`. For `Count` the attribute replaces only
  // the JSON name, so `count` is still read beside `n`.
  EXPECT_TRUE(contains(out, tokens(R"("fullName" | "full_name" =>)")));
  EXPECT_TRUE(contains(out, tokens(R"("fullName", slot.is_some(),)")));
  EXPECT_TRUE(contains(out, tokens(R"("n" | "count" =>)")));
  EXPECT_TRUE(contains(out, tokens(R"(Self::Count(ref value) => object.member)")));
  EXPECT_TRUE(contains(out, tokens(R"(value, "n",)")));
}

TEST(JsonOutput, AnEnumerationIsNamedByItsVariantsOrTheirProtoNames) {
  TokenStream out = expand(try_enumeration, R"(enum Kind {
      Plain = 0,
      #[velto(proto_name = "KIND_MOO", proto_name = "moo")] Moo = 1,
      Shifted = 1 << 2,
  })");
  // Literal discriminants become match patterns of their own. `1 << 2` is an expression, which
  // Rust does not accept as a pattern, so `Shifted` is compared in a guard instead.
  EXPECT_TRUE(contains(out, tokens(R"(0 => ::core::option::Option::Some("Plain"),)")));
  EXPECT_TRUE(contains(out, tokens(R"(1 => ::core::option::Option::Some("KIND_MOO"),)")));
  // `proto_name` may be repeated: the first one, `KIND_MOO`, is written, and each of them is
  // accepted when reading.
  EXPECT_TRUE(contains(out, tokens(R"("KIND_MOO" | "moo" => ::core::option::Option::Some(
      Self::Moo as i32),)")));
  EXPECT_TRUE(contains(out, tokens(R"(_ if value == Self::Shifted as i32 =>
      ::core::option::Option::Some("Shifted"),)")));
}

TEST(JsonOutput, TheJsonAttributesErrors) {
  struct Case {
    const char* attrs;
    const char* error;
  };
  // The `message` case differs from the `string` and map ones: that kind leaves `utf8_unchecked`
  // among its unknown items, so the general message appears instead of the attribute's own.
  const Case cases[] = {
      {"int32, json_name = \"a\", json_name = \"b\"",
       "duplicate json_name attributes: \"a\" and \"b\""},
      {"int32, proto_name(a)", "invalid proto_name attribute"},
      {"string, utf8_unchecked", "utf8_unchecked attribute may only be applied to bytes fields"},
      {"map = \"string, string\", utf8_unchecked",
       "utf8_unchecked attribute may only be applied to maps of bytes values"},
      {"message, utf8_unchecked",
       "unknown attribute(s) for message field: #[velto(utf8_unchecked)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    std::string item = std::string("struct S { #[velto(") + c.attrs + ")] f: X }";
    Result<TokenStream> out = try_message(tokens(item), kJson, nullptr);
    ASSERT_FALSE(out.ok());
    // The attribute's error is the cause of an error naming the struct and field, so the rendering
    // puts it on an indented line below `Caused by:`.
    EXPECT_EQ(out.error().render(),
              "invalid message field S.f\n\nCaused by:\n    " + std::string(c.error));
  }
}

TEST(JsonNames, LowerCamelAndSnakeCase) {
  // An underscore is dropped and the character after it is put in upper case, which leaves a digit
  // as it is. Doubled and trailing underscores vanish, and a leading one makes the first letter a
  // capital, as in `LeadingTwice`.
  EXPECT_EQ(field::lower_camel("foo_bar_1"), "fooBar1");
  EXPECT_EQ(field::lower_camel("_leading__twice_"), "LeadingTwice");
  EXPECT_EQ(field::lower_camel("Field_Name10"), "FieldName10");
  EXPECT_EQ(field::snake_case("FullName"), "full_name");
  // An underscore already in front of a capital is not doubled.
  EXPECT_EQ(field::snake_case("Already_Snake"), "already_snake");
}

}  // namespace
}  // namespace velto
