// The scalar attribute scan: which kind a field's items give, which fields it declines, and
// every message with which it rejects items.
#include <string>
#include <vector>

#include "field/scalar/field.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "test_util.h"

namespace velto::field::scalar {
namespace {

// The scalar kind's answers for the items `list`, read into their attribute record first.
Result<velto::syntax::Maybe<Field>> read(const char* list, Maybe<std::uint32_t> inferred_tag) {
  // The tag goes in as a separate argument because it is the fallback: a tag item in `list` wins
  // over it, and without either the scan fails.
  return test::ask_record(list, [&](const AttrRecord& r) { return Field::read(r, inferred_tag); });
}
// Takes no fallback tag, so a variant has to carry its own tag item.
Result<velto::syntax::Maybe<Field>> read_oneof(const char* list) {
  return test::ask_record(list, [](const AttrRecord& r) { return Field::read_oneof(r); });
}
Claim new_field(const char* list, Maybe<std::uint32_t> inferred_tag) {
  // The qualified name reaches the library's function; the plain name would find this helper
  // first, since it hides the one in the enclosing namespace.
  return test::ask_record(list,
                          [&](const AttrRecord& r) { return scalar::new_field(r, inferred_tag); });
}
Claim new_oneof(const char* list) {
  return test::ask_record(list, [](const AttrRecord& r) { return scalar::new_oneof(r); });
}

// There is no default label, so compilers that check enum switches can point out a kind added
// later.
const char* kind_name(Kind::Value kind) {
  switch (kind) {
    case Kind::Plain:
      return "Plain";
    case Kind::Optional:
      return "Optional";
    case Kind::Required:
      return "Required";
    case Kind::Repeated:
      return "Repeated";
    case Kind::Packed:
      return "Packed";
  }
  // Reached only for a value outside the cases above; the empty name then makes the comparison in
  // the test fail.
  return "";
}

// A scan's answer as one text: "declined", "error: MESSAGE", or "TYPE KIND TAG", followed by
// " = DEFAULT" for the kinds with a default.
std::string outcome(const Result<velto::syntax::Maybe<Field>>& read) {
  // The three answers are told apart in this order, so value() is asked only of a result that is
  // ok and dereferenced only when it holds a field.
  if (!read.ok()) return "error: " + read.error().message();
  if (!read.value()) return "declined";
  const Field& field = *read.value();
  // Only the bare type name is printed: `enumeration = "Color"` shows as "enum", so these texts
  // cannot tell two enumerations apart, nor `bytes` from `bytes = "bytes"`.
  std::string text = std::string(field.ty.as_str()) + " " + kind_name(field.kind.value()) + " " +
                     std::to_string(field.tag);
  // Null for Repeated and Packed, whose text therefore ends with the tag. The other kinds have a
  // default even if none was declared, as 0i32 for a bare int32.
  if (const DefaultValue* value = field.kind.default_value()) {
    Result<TokenStream> plain = value->plain();
    // A default that cannot be given as tokens puts its message into the text, so the mismatch
    // shows the reason.
    text += " = " + (plain.ok() ? syntax::print(plain.value()) : plain.error().message());
  }
  return text;
}

struct Case {
  const char* items;
  const char* outcome;
};

// A repeated field is Packed unless told otherwise, but only if its type is numeric, bool or enum.
// `int32, repeated` has no tag item and no packed item, so it becomes "int32 Packed 7"; `string,
// repeated` stays Repeated. On a field that is not repeated, `packed = "false"` is accepted and
// changes nothing.
TEST(ScalarScan, ChoosesTheKindFromLabelAndPacked) {
  const Case cases[] = {
      {"int32, tag = \"1\"", "int32 Plain 1 = 0i32"},
      {"int32", "int32 Plain 7 = 0i32"},
      {"int32, tag = 1, packed = \"false\"", "int32 Plain 1 = 0i32"},
      {"int32, optional, default = 3", "int32 Optional 7 = 3i32"},
      {"string, required, default = \"x\"", "string Required 7 = \"x\""},
      {"int32, repeated", "int32 Packed 7"},
      {"int32, repeated, packed = \"false\"", "int32 Repeated 7"},
      {"int32, repeated, packed(true)", "int32 Packed 7"},
      {"bool, repeated", "bool Packed 7"},
      {"enumeration = \"Color\", repeated, tag = \"4\"", "enum Packed 4"},
      {"string, repeated", "string Repeated 7"},
      {"bytes = \"bytes\", repeated, packed = false", "bytes Repeated 7"},
      // Without a type attribute the field belongs to another kind.
      {"tag = 9", "declined"},
      {"repeated, tag = 2", "declined"},
  };
  // The fallback tag is 7, a number no item uses, so a 7 in an expected text shows that the tag
  // was inferred.
  for (const Case& c : cases)
    EXPECT_EQ(outcome(read(c.items, 7)), c.outcome) << c.items;
  EXPECT_EQ(outcome(read("", 1)), "declined");
}

// A variant gets the Required kind by itself, which is why even an explicit `required` is refused.
// A record without a scalar type is still declined, not rejected.
TEST(ScalarScan, OneofVariantsAreRequiredAndTakeNoLabel) {
  const Case cases[] = {
      {"int32, tag = 1", "int32 Required 1 = 0i32"},
      {"string, tag = 2, default = \"x\"", "string Required 2 = \"x\""},
      {"int32", "error: missing tag attribute"},
      {"int32, tag = 1, optional", "error: invalid optional attribute on oneof field"},
      {"int32, tag = 1, required", "error: invalid required attribute on oneof field"},
      {"int32, tag = 1, repeated", "error: invalid repeated attribute on oneof field"},
      {"string, repeated, tag = 1", "error: invalid repeated attribute on oneof field"},
      {"message, tag = 1", "declined"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(read_oneof(c.items)), c.outcome) << c.items;
}

// A record can break several rules, and the expected message fixes which check comes first.
// `bytes, repeated, packed, default = b"x"` reports packed, not the default. `int32, repeated,
// default = "x"` reports the bad value, because the default is read against the type before the
// label forbids it.
TEST(ScalarScan, EveryMessage) {
  const Case cases[] = {
      // Items given twice, with both values.
      {"int32, float", "error: duplicate type attributes: int32 and float"},
      {"enumeration(A), enumeration = \"B\"", "error: duplicate type attributes: enum and enum"},
      {"bytes, bytes = \"bytes\"", "error: duplicate type attributes: bytes and bytes"},
      {"int32, packed, packed = false", "error: duplicate packed attributes: true and false"},
      {"enumeration(E), closed, closed", "error: duplicate closed attributes: true and true"},
      {"int32, tag = 1, tag = 2", "error: duplicate tag attributes: 1 and 2"},
      {"int32, optional, repeated", "error: duplicate label attributes: optional and repeated"},
      {"int32, default = 1, default = \"2\"", "error: duplicate default attributes: 1 and \"2\""},
      // Malformed items end the reading of the record, even of a field that names no scalar type.
      {"message, tag = 1, tag = 2", "error: duplicate tag attributes: 1 and 2"},
      {"int32, tag = 1.5", "error: invalid tag attribute: tag = 1.5"},
      {"int32, packed = \"no\"", "error: provided string was not `true` or `false`"},
      {"int32, packed = 1", "error: invalid packed attribute"},
      {"int32, default", "error: invalid default value attribute: default"},
      {"foo, default = -1", "error: invalid default value attribute: default = -1"},
      {"bytes = \"Vec\"", "error: Invalid bytes type: Vec"},
      {"enumeration = \"1\"", "error: expected identifier"},
      // Unknown items, once a type is named.
      {"int32, tag = \"1\", foo", "error: unknown attribute(s): #[velto(foo)]"},
      {"repeeted, int32, bar(1, 2), baz = \"x\"",
       "error: unknown attribute(s): #[velto(repeeted, bar(1, 2), baz = \"x\")]"},
      {"int32, bytes = 1, enumeration",
       "error: unknown attribute(s): #[velto(bytes = 1, enumeration)]"},
      {"foo", "declined"},
      // Label, packed and default that do not fit together, in the order they are checked.
      {"int32, packed", "error: packed attribute may only be applied to repeated fields"},
      {"int32, optional, packed = true",
       "error: packed attribute may only be applied to repeated fields"},
      {"string, repeated, packed", "error: packed attribute may only be applied to numeric types"},
      {"bytes, repeated, packed, default = b\"x\"",
       "error: packed attribute may only be applied to numeric types"},
      {"int32, repeated, default = \"1\"", "error: repeated fields may not have a default value"},
      {"int32, closed", "error: closed attribute may only be applied to enumeration fields"},
      {"int32, repeated, closed = true",
       "error: closed attribute may only be applied to enumeration fields"},
      {"int32, repeated, packed, default = 1",
       "error: repeated fields may not have a default value"},
      {"int32, repeated, default = \"x\"", "error: invalid default value: \"x\""},
      {"int32, default = 5u32", "error: invalid default value: 5u32"},
  };
  // The fallback tag keeps records without a tag item from failing for that reason instead of the
  // one under test.
  for (const Case& c : cases)
    EXPECT_EQ(outcome(read(c.items, 1)), c.outcome) << c.items;
  // Stands outside the table because the loop supplies a tag to every record.
  EXPECT_EQ(outcome(read("int32", std::nullopt)), "error: missing tag attribute");
}

TEST(ScalarScan, ClaimsForTheFieldModel) {
  Claim claimed = new_field("sint64, optional", 3);
  // Two layers are checked: ok() rules out an error and the inner value rules out a declined
  // record. The next line dereferences it, hence ASSERT.
  ASSERT_TRUE(claimed.ok() && claimed.value());
  EXPECT_EQ(claimed.value()->tags(), std::vector<std::uint32_t>{3});
  Claim declined = new_oneof("message, tag = 1");
  // Declining is a success with nothing inside, so ok() has to hold here.
  ASSERT_TRUE(declined.ok());
  EXPECT_FALSE(declined.value());
  EXPECT_EQ(test::error_of(new_oneof("int32, tag = 1, optional")),
            "invalid optional attribute on oneof field");
}

}  // namespace
}  // namespace velto::field::scalar
