// Scalar default values: the `default` item, its literal read for each type, the zero values,
// and the plain, typed and owned token forms.
#include <string>

#include "field/scalar/default_value.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "test_util.h"

namespace velto::field::scalar {
namespace {

// A text that does not parse is recorded as a failure without stopping the test, and an empty
// `Meta` is returned so that `value()` is not called on a failed result.
Meta item(const std::string& text) {
  Result<Meta> meta = syntax::parse_meta(test::tokens(text));
  EXPECT_TRUE(meta.ok()) << text;
  return meta.ok() ? meta.value() : Meta{};
}

// The default that `ty` and the item give, read as the scalar scan reads it.
Result<DefaultValue> read(const char* ty, const std::string& default_item) {
  VELTO_TRY(type, Ty::from_str(ty));
  // `from_attr` has three answers: an error for a malformed default item, an empty value for an
  // item that is something else, or the literal. The empty answer becomes an error below, so a
  // table row with a mistyped item name fails instead of dereferencing nothing.
  VELTO_TRY(lit, DefaultValue::from_attr(item(default_item)));
  if (!lit) return syntax::Error("not a default item");
  return DefaultValue::from_lit(type, *lit);
}

// Expects `actual` to be the tokens of `expected`, or, when `expected` starts with "error: ",
// to have failed with that message.
void expect_outcome(const Result<TokenStream>& actual, const std::string& expected) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // 7 below is the length of "error: ".
  if (expected.rfind("error: ", 0) == 0) {
    EXPECT_EQ(test::error_of(actual), expected.substr(7));
  } else if (!actual.ok()) {
    ADD_FAILURE() << "failed: " << actual.error().message() << "\nexpected: " << expected;
  } else {
    test::expect_tokens(actual.value(), expected);
  }
}

// Joins the two steps that can fail, reading the literal and turning it into tokens, so a table
// row need not say which of them gives its error.
Result<TokenStream> plain_of(const Result<DefaultValue>& value) {
  if (!value.ok()) return value.error();
  return value.value().plain();
}

struct Case {
  const char* ty;
  std::string item;
  std::string plain;
};

TEST(DefaultFromAttr, TakesANameValueItemWithALiteral) {
  // An empty `value()` shows that these two items are passed over, not rejected: one has another
  // name, and the other has a path segment before `default`.
  EXPECT_FALSE(DefaultValue::from_attr(item("tag = 1")).value());
  EXPECT_FALSE(DefaultValue::from_attr(item("a::default = 1")).value());
  EXPECT_EQ(DefaultValue::from_attr(item("default = 'c'")).value()->token.text, "'c'");
  // These are named `default` but lack a single literal after `=`. In Rust `-1` is two tokens, a
  // sign and a literal, which is why the negative defaults below are written as strings.
  for (const char* bad : {"default", "default(1)", "default = -1", "default = Color::Red"}) {
    EXPECT_EQ(test::error_of(DefaultValue::from_attr(item(bad))),
              std::string("invalid default value attribute: ") + bad);
  }
}

TEST(DefaultFromLit, ReadsEveryLiteralFormForItsType) {
  // What follows this prefix tells how a string was read. For int64, `"-7u64"` is read as a
  // negative number and refused for its suffix, so the message shows -7u64 without quotes; `"5 6"`
  // is not one literal, so the message shows the whole string with its quotes.
  const std::string invalid = "error: invalid default value: ";
  // Given for a negative number below the type's minimum, such as -2147483649 for int32. A literal
  // too large for uint64 and a minus sign on an unsigned type have messages of their own.
  const std::string out_of_range = "error: out of range integral type conversion attempted";
  // The expected tokens show the value, not its spelling: 0x_7f is 7 * 16 + 15 = 127, and 2_500.0
  // becomes 2.5e3. Spaces around a number, a float word or an enumeration value are dropped, but
  // in a string field's default they are part of the text.
  const Case cases[] = {
      // Integers: the string and the literal form, the suffix of the type's own group.
      {"int32", "default = \"5\"", "5i32"},
      {"int32", "default = 5", "5i32"},
      {"int32", "default = 5i32", "5i32"},
      {"sfixed32", "default = 0x_7f", "127i32"},
      {"int32", "default = 5u32", invalid + "5u32"},
      {"uint32", "default = 5u32", "5u32"},
      {"fixed64", "default = 18446744073709551615", "18446744073709551615u64"},
      {"uint64", "default = 18446744073709551616", "error: number too large to fit in target type"},
      {"uint32", "default = \"4294967295\"", "4294967295u32"},
      // Negative numbers, through a wider type at the extremes.
      {"sint32", "default = \"-2147483648\"", "-2147483648i32"},
      {"sint32", "default = \"-2147483649\"", out_of_range},
      {"int64", "default = \"-9223372036854775808\"", "-9223372036854775808i64"},
      {"sfixed64", "default = \"-9223372036854775809\"", out_of_range},
      {"sint64", "default = \" -7i64 \"", "-7i64"},
      {"int64", "default = \"-7u64\"", invalid + "-7u64"},
      {"uint32", "default = \"-5\"", "error: invalid digit found in string"},
      // Floats: shortest text with suffix; integers read as floats; the three words.
      {"double", "default = \"-1.5\"", "-1.5f64"},
      {"float", "default = \"-2\"", "-2.0f32"},
      {"float", "default = \"-0\"", "-0.0f32"},
      {"double", "default = \"-1.5f32\"", invalid + "-1.5f32"},
      {"float", "default = 3", "3.0f32"},
      {"float", "default = 3u8", "3.0f32"},
      {"double", "default = 7", "7.0f64"},
      {"float", "default = 1.5f64", invalid + "1.5f64"},
      {"double", "default = 1e300", "1e300f64"},
      {"double", "default = \"0.1\"", "0.1f64"},
      {"float", "default = 0.1", "0.1f32"},
      {"float", "default = \"1e-7\"", "1e-7f32"},
      {"double", "default = 2_500.0f64", "2.5e3f64"},
      {"float", "default = 1e39", "error: Invalid float literal inf"},
      {"double", "default = \" inf \"", "::core::f64::INFINITY"},
      {"double", "default = \"-inf\"", "::core::f64::NEG_INFINITY"},
      {"double", "default = \"nan\"", "::core::f64::NAN"},
      {"float", "default = \"inf\"", "::core::f32::INFINITY"},
      {"float", "default = \"-inf\"", "::core::f32::NEG_INFINITY"},
      {"float", "default = \"nan\"", "::core::f32::NAN"},
      {"int32", "default = \"inf\"", invalid + "\"inf\""},
      {"float", "default = \"NaN\"", invalid + "\"NaN\""},
      // Booleans, texts, bytes, enumerations.
      {"bool", "default = true", "true"},
      {"bool", "default = \"false\"", "false"},
      {"bool", "default = 7", invalid + "7"},
      {"string", "default = \"  a b  \"", "\"  a b  \""},
      {"string", "default = \"\\\"q\\\" \\\\ \\n \\u{1} é\"", "\"\\\"q\\\" \\\\ \\n \\u{1} é\""},
      {"string", "default = r#\"raw \"x\"\"#", "\"raw \\\"x\\\"\""},
      {"string", "default = 5", invalid + "5"},
      {"bytes", "default = b\"ab\"", "b\"ab\" as &[u8]"},
      {"bytes", "default = \"b\\\"ab\\\"\"", "b\"ab\" as &[u8]"},
      {"bytes", "default = b\"\\x00\\xff\\\"\\\\\"", "b\"\\0\\xFF\\\"\\\\\" as &[u8]"},
      {"bytes", "default = \"ab\"", invalid + "\"ab\""},
      {"enumeration(a::Color)", "default = \" Red \"", "a::Color::Red"},
      {"enumeration(Color)", "default = \"r#type\"", "Color::r#type"},
      {"enumeration(Color)", "default = \"1x\"", "error: `1x` is not a valid identifier"},
      {"enumeration(Color)", "default = 1", invalid + "1"},
      // Literal kinds that no type takes, and strings that hold no other literal.
      {"int32", "default = 'a'", invalid + "'a'"},
      {"bytes", "default = b'a'", invalid + "b'a'"},
      {"string", "default = c\"a\"", invalid + "c\"a\""},
      {"int32", "default = \"\\\"5\\\"\"", invalid + "\"\\\"5\\\"\""},
      {"int32", "default = \"5 6\"", invalid + "\"5 6\""},
      {"int32", "default = \"\"", invalid + "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ty) + ", " + c.item);
    expect_outcome(plain_of(read(c.ty, c.item)), c.plain);
  }
}

TEST(DefaultNew, IsTheTypesZero) {
  // The Rust type decides the zero, not the wire encoding: fixed32 gives 0u32 and sfixed32 gives
  // 0i32. An enumeration calls `default()` on its own path instead of using a number.
  const Case cases[] = {
      {"double", "", "0.0f64"},
      {"float", "", "0.0f32"},
      {"int32", "", "0i32"},
      {"sint64", "", "0i64"},
      {"fixed32", "", "0u32"},
      {"uint64", "", "0u64"},
      {"sfixed32", "", "0i32"},
      {"bool", "", "false"},
      {"string", "", "\"\""},
      {"bytes", "", "b\"\" as &[u8]"},
      {"enumeration(a::Color)", "", "a::Color::default()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ty);
    expect_outcome(DefaultValue::new_default(Ty::from_str(c.ty).value()).plain(), c.plain);
  }
}

TEST(DefaultForms, TypedCastsEnumerationsAndOwnedConvertsTextAndBytes) {
  // `typed` has the type of the stored value, so an enumeration is cast to i32; `owned` is what a
  // field can be assigned, so borrowed text and bytes are converted. A row with an empty `item`
  // takes the type's zero.
  struct Forms {
    const char* ty;
    std::string item;
    const char* typed;
    const char* owned;
  };
  const Forms cases[] = {
      {"int32", "default = \"-5\"", "-5i32", "-5i32"},
      {"enumeration(Color)", "default = \"Red\"", "Color::Red as i32", "Color::Red as i32"},
      {"enumeration(Color)", "", "Color::default() as i32", "Color::default() as i32"},
      {"string", "", "\"\"", "::velto::alloc::string::String::new()"},
      {"string", "default = \"abc\"", "\"abc\"", "\"abc\".into()"},
      {"bytes", "", "b\"\" as &[u8]", "::core::default::Default::default()"},
      {"bytes", "default = b\"ab\"", "b\"ab\" as &[u8]", "b\"ab\".as_ref().into()"},
      {"double", "default = \"nan\"", "::core::f64::NAN", "::core::f64::NAN"},
  };
  for (const Forms& c : cases) {
    SCOPED_TRACE(std::string(c.ty) + ", " + c.item);
    // Both arms of the conditional need one type, so the zero is wrapped in the `Result` that
    // `read` returns.
    Result<DefaultValue> value =
        c.item.empty() ? Result<DefaultValue>(DefaultValue::new_default(Ty::from_str(c.ty).value()))
                       : read(c.ty, c.item);
    ASSERT_TRUE(value.ok()) << value.error().message();
    expect_outcome(value.value().typed(), c.typed);
    expect_outcome(value.value().owned(), c.owned);
  }
}

}  // namespace
}  // namespace velto::field::scalar
