// The scalar kind's templates: each placeholder is a variable of the kind, and each fragment,
// Debug wrapper and accessor comes out token for token as the Rust it should be.
#include <string>
#include <vector>

#include "field/scalar/debug.h"
#include "field/scalar/field.h"
#include "field/scalar/templates.h"
#include "field/scalar/variables.h"
#include "syntax/parser.h"
#include "test_util.h"

namespace velto::field::scalar {
namespace {

using test::tokens;

// Reads `list` into a field for tests that need a valid record. The fallback tag of 1 is where the
// 1u32 in many expected fragments comes from.
Field record(const char* list, velto::syntax::Maybe<std::uint32_t> inferred_tag = 1) {
  Result<velto::syntax::Maybe<Field>> read =
      test::ask_record(list, [&](const AttrRecord& r) { return Field::read(r, inferred_tag); });
  // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and so
  // cannot stand in a function that returns a Field.
  EXPECT_TRUE(read.ok() && read.value()) << list << ": " << test::error_of(read);
  return read.ok() && read.value() ? *read.value() : Field(Ty(Ty::Int32), Kind::repeated(), 0);
}

// Every placeholder of every fragment template is a variable of the scalar kind, answered for
// a record of the template's kind; a name that no template should use is an internal error.
TEST(ScalarTemplates, EveryPlaceholderIsAVariableOfTheKind) {
  // Entry k here must give the kind at entry k of `kinds`. Both arrays are sized by Kind::kCount,
  // so a new kind needs an entry in each; one left out would be a null string here.
  const char* const lists[Kind::kCount] = {"double", "float, optional", "bytes, required",
                                           "string, repeated", "enumeration = \"E\", repeated"};
  // The last two records are both plain `repeated`: string cannot be packed and gives Repeated,
  // while an enumeration is packed by default and gives Packed.
  const Kind::Value kinds[Kind::kCount] = {Kind::Plain, Kind::Optional, Kind::Required,
                                           Kind::Repeated, Kind::Packed};
  // The content of these two streams does not matter, since the test only asks whether each
  // variable gives an answer.
  const TokenStream place = tokens("self.x");
  const TokenStream wrapper = tokens("W");
  for (std::size_t k = 0; k < Kind::kCount; ++k) {
    SCOPED_TRACE(lists[k]);
    const Field field = record(lists[k]);
    // Stops if the record gave another kind, as its variables would then be checked against
    // templates that were not meant for it.
    ASSERT_EQ(field.kind.value(), kinds[k]);
    const Variables variables(field, place, wrapper);
    // The cast below relies on the operations being numbered from 0 to kOperationCount - 1 without
    // gaps.
    for (std::size_t op = 0; op < kOperationCount; ++op) {
      const Result<syntax::Template>& tmpl =
          fragment_template(kinds[k], static_cast<Operation>(op));
      // A template that did not parse has no placeholders to walk, so its message ends the test
      // here.
      ASSERT_TRUE(tmpl.ok()) << tmpl.error().message();
      for (const std::string& name : tmpl.value().placeholders())
        EXPECT_TRUE(variables.value(name).ok()) << "op " << op << ": #" << name;
    }
    EXPECT_EQ(test::error_of(variables.value("get_doc")),
              "internal error: no scalar variable get_doc");
  }
}

// The fragments of one record on the place `self.x` (`value` for merge), in the order of
// `Operation`.
struct Fragments {
  // The attribute list; without a tag item the record gets tag 1.
  const char* items;
  // Whole statements, including the condition for kinds that may skip the write.
  const char* encode;
  // An expression on `value`, which the surrounding code must have in scope together with
  // `wire_type`, `buf` and `ctx`.
  const char* merge;
  // Adds to a `len` that the surrounding code declares, under the same condition as `encode`; if
  // the two differed, the announced length would not match the bytes written.
  const char* encoded_len;
  // Written without a closing semicolon, unlike the statements for encode and length.
  const char* clear;
  // An expression for the initial value; it names no place.
  const char* default_value;
  // An expression that borrows the place, either directly or inside a local wrapper type.
  const char* debug;
};

// Builds all six fragments of one record and compares them as tokens, so spacing and line breaks
// in the expected strings are free.
void expect_fragments(const Fragments& f) {
  SCOPED_TRACE(f.items);
  const Field field = record(f.items);
  const TokenStream place = tokens("self.x");
  // Merge is built on `value` instead of the field's place, and the default on an empty stream
  // because its text has no place to fill in.
  const std::pair<Result<TokenStream>, const char*> results[] = {
      {field.fragment(Operation::Encode, place), f.encode},
      {field.fragment(Operation::Merge, tokens("value")), f.merge},
      {field.fragment(Operation::EncodedLen, place), f.encoded_len},
      {field.fragment(Operation::Clear, place), f.clear},
      {field.fragment(Operation::Default, {}), f.default_value},
      {field.fragment(Operation::Debug, place), f.debug},
  };
  for (const auto& [result, expected] : results) {
    // Returns from this helper only, so the remaining fragments of this record are skipped but the
    // calling test goes on with its next record.
    ASSERT_TRUE(result.ok()) << result.error().message();
    test::expect_tokens(result.value(), expected);
  }
}

// A single value that is no enumeration prints as itself.
const char* const kIdentityDebug = "&self.x";

// A plain field has no presence of its own: it is written only if it differs from its default. For
// int32 that is `self.x != 0i32`, so a field set to 0 takes no bytes, and clearing it stores the
// same 0i32.
TEST(ScalarFragments, Plain) {
  expect_fragments({
      "int32",
      "if self.x != 0i32 { ::velto::encoding::int32::encode(1u32, &self.x, buf); }",
      "::velto::encoding::int32::merge(wire_type, value, buf, ctx)",
      "if self.x != 0i32 { len += ::velto::encoding::int32::encoded_len(1u32, &self.x); }",
      "self.x = 0i32",
      "0i32",
      kIdentityDebug,
  });
  // Floats compare by bits, so that -0.0 is written and a NaN default is not.
  expect_fragments({
      "float, tag = 2, default = \"-1.5\"",
      "if ::core::primitive::f32::to_bits(self.x) != ::core::primitive::f32::to_bits(-1.5f32) {"
      "  ::velto::encoding::float::encode(2u32, &self.x, buf);"
      "}",
      "::velto::encoding::float::merge(wire_type, value, buf, ctx)",
      "if ::core::primitive::f32::to_bits(self.x) != ::core::primitive::f32::to_bits(-1.5f32) {"
      "  len += ::velto::encoding::float::encoded_len(2u32, &self.x);"
      "}",
      "self.x = -1.5f32",
      "-1.5f32",
      kIdentityDebug,
  });
  // Rust has no NaN literal, so the string "nan" becomes the constant's path, from the f64 module
  // because the type is double. The same tokens serve comparison, clear and default.
  expect_fragments({
      "double, default = \"nan\"",
      "if ::core::primitive::f64::to_bits(self.x) != "
      "::core::primitive::f64::to_bits(::core::f64::NAN) {"
      "  ::velto::encoding::double::encode(1u32, &self.x, buf);"
      "}",
      "::velto::encoding::double::merge(wire_type, value, buf, ctx)",
      "if ::core::primitive::f64::to_bits(self.x) != "
      "::core::primitive::f64::to_bits(::core::f64::NAN) {"
      "  len += ::velto::encoding::double::encoded_len(1u32, &self.x);"
      "}",
      "self.x = ::core::f64::NAN",
      "::core::f64::NAN",
      kIdentityDebug,
  });
  // Text without a declared default is emptied in place; with one, it is given the default.
  expect_fragments({
      "string",
      "if self.x != \"\" { ::velto::encoding::string::encode(1u32, &self.x, buf); }",
      "::velto::encoding::string::merge(wire_type, value, buf, ctx)",
      "if self.x != \"\" { len += ::velto::encoding::string::encoded_len(1u32, &self.x); }",
      "self.x.clear()",
      "::velto::alloc::string::String::new()",
      kIdentityDebug,
  });
  // The comparison uses the bare literal, which a String can be compared with. Storing it needs
  // `.into()`, because the field owns its text and the literal is only a `&str`.
  expect_fragments({
      "string, default = \"abc\"",
      "if self.x != \"abc\" { ::velto::encoding::string::encode(1u32, &self.x, buf); }",
      "::velto::encoding::string::merge(wire_type, value, buf, ctx)",
      "if self.x != \"abc\" { len += ::velto::encoding::string::encoded_len(1u32, &self.x); }",
      "self.x = \"abc\".into()",
      "\"abc\".into()",
      kIdentityDebug,
  });
  // An enumeration is kept as an i32 and goes through the int32 codec. The default "Blue" is
  // looked up as a variant under the declared path, giving `a::Color::Blue as i32`. The Debug
  // wrapper tries to turn the number back into the enum and prints the bare number if no variant
  // matches, so unknown values stay visible.
  expect_fragments({
      "enumeration = \"a::Color\", tag = 9, default = \"Blue\"",
      "if self.x != a::Color::Blue as i32 { ::velto::encoding::int32::encode(9u32, &self.x, buf); "
      "}",
      "::velto::encoding::int32::merge(wire_type, value, buf, ctx)",
      "if self.x != a::Color::Blue as i32 {"
      "  len += ::velto::encoding::int32::encoded_len(9u32, &self.x);"
      "}",
      "self.x = a::Color::Blue as i32",
      "a::Color::Blue as i32",
      "{"
      "  struct ScalarWrapper<'a>(&'a i32);"
      "  impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> {"
      "    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
      "      let res: ::core::result::Result<a::Color, _> = "
      "::core::convert::TryFrom::try_from(*self.0);"
      "      match res {"
      "        Err(_) => ::core::fmt::Debug::fmt(&self.0, f),"
      "        Ok(en) => ::core::fmt::Debug::fmt(&en, f),"
      "      }"
      "    }"
      "  }"
      "  ScalarWrapper(&self.x)"
      "}",
  });
}

// A required field is written and counted without a condition, even when it equals its default.
// The default therefore appears only in the clear and default fragments.
TEST(ScalarFragments, Required) {
  // `b"ab"` is a reference to a two-byte array, so it is viewed as a slice with as_ref() before
  // into() makes the owned value.
  expect_fragments({
      "bytes = \"bytes\", required, tag = 3, default = b\"ab\"",
      "::velto::encoding::bytes::encode(3u32, &self.x, buf);",
      "::velto::encoding::bytes::merge(wire_type, value, buf, ctx)",
      "len += ::velto::encoding::bytes::encoded_len(3u32, &self.x);",
      "self.x = b\"ab\".as_ref().into()",
      "b\"ab\".as_ref().into()",
      kIdentityDebug,
  });
  // With no declared default the value is emptied in place, and `Default::default()` leaves the
  // container to type inference, so the text need not name it.
  expect_fragments({
      "bytes, required",
      "::velto::encoding::bytes::encode(1u32, &self.x, buf);",
      "::velto::encoding::bytes::merge(wire_type, value, buf, ctx)",
      "len += ::velto::encoding::bytes::encoded_len(1u32, &self.x);",
      "self.x.clear()",
      "::core::default::Default::default()",
      kIdentityDebug,
  });
  // This is 2^64 - 1, the largest u64. It shows that a default above the i64 range keeps its value
  // and gets the u64 suffix.
  expect_fragments({
      "uint64, required, default = 18446744073709551615",
      "::velto::encoding::uint64::encode(1u32, &self.x, buf);",
      "::velto::encoding::uint64::merge(wire_type, value, buf, ctx)",
      "len += ::velto::encoding::uint64::encoded_len(1u32, &self.x);",
      "self.x = 18446744073709551615u64",
      "18446744073709551615u64",
      kIdentityDebug,
  });
}

// Presence is carried by the Option: Some is written whatever it holds, even a value equal to the
// default, and None is skipped. `ref value` already binds a reference, so the codec gets `value`
// without an `&`.
TEST(ScalarFragments, Optional) {
  // The default is -2^63, the smallest i64. It must be accepted, yet it appears in no fragment:
  // clear and default both give None, and a declared default shows up only in the getter. Debug
  // maps the Option through an identity function named Inner, so that the wrapper has the same
  // shape as for an enumeration.
  expect_fragments({
      "sint64, optional, tag = 4, default = \"-9223372036854775808\"",
      "if let ::core::option::Option::Some(ref value) = self.x {"
      "  ::velto::encoding::sint64::encode(4u32, value, buf);"
      "}",
      "::velto::encoding::sint64::merge_optional(wire_type, value, buf, ctx)",
      "if let ::core::option::Option::Some(ref value) = self.x {"
      "  len += ::velto::encoding::sint64::encoded_len(4u32, value);"
      "}",
      "self.x = ::core::option::Option::None",
      "::core::option::Option::None",
      "{"
      "  struct ScalarWrapper<'a>(&'a ::core::option::Option<i64>);"
      "  impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> {"
      "    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
      "      #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v }"
      "      ::core::fmt::Debug::fmt(&self.0.as_ref().map(Inner), f)"
      "    }"
      "  }"
      "  ScalarWrapper(&self.x)"
      "}",
  });
  // Here Inner is a tuple struct, and its constructor serves as the function given to map(). The
  // Option keeps its own output around it, so a number without a variant, such as 42, prints as
  // Some(42).
  expect_fragments({
      "enumeration(Color), optional",
      "if let ::core::option::Option::Some(ref value) = self.x {"
      "  ::velto::encoding::int32::encode(1u32, value, buf);"
      "}",
      "::velto::encoding::int32::merge_optional(wire_type, value, buf, ctx)",
      "if let ::core::option::Option::Some(ref value) = self.x {"
      "  len += ::velto::encoding::int32::encoded_len(1u32, value);"
      "}",
      "self.x = ::core::option::Option::None",
      "::core::option::Option::None",
      "{"
      "  struct ScalarWrapper<'a>(&'a ::core::option::Option<i32>);"
      "  impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> {"
      "    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
      "      struct Inner<'a>(&'a i32);"
      "      impl<'a> ::core::fmt::Debug for Inner<'a> {"
      "        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
      "          let res: ::core::result::Result<Color, _> = "
      "::core::convert::TryFrom::try_from(*self.0);"
      "          match res {"
      "            Err(_) => ::core::fmt::Debug::fmt(&self.0, f),"
      "            Ok(en) => ::core::fmt::Debug::fmt(&en, f),"
      "          }"
      "        }"
      "      }"
      "      ::core::fmt::Debug::fmt(&self.0.as_ref().map(Inner), f)"
      "    }"
      "  }"
      "  ScalarWrapper(&self.x)"
      "}",
  });
}

// The Debug block of a vector of `ITEM` values that print as themselves.
#define VELTO_VEC_DEBUG(item)                                                  \
  "{"                                                                          \
  "  struct ScalarWrapper<'a>(&'a ::velto::alloc::vec::Vec<" item              \
  ">);"                                                                        \
  "  impl<'a> ::core::fmt::Debug for ScalarWrapper<'a> {"                      \
  "    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {" \
  "      let mut vec_builder = f.debug_list();"                                \
  "      for v in self.0 {"                                                    \
  "        #[allow(non_snake_case)] fn Inner<T>(v: T) -> T { v }"              \
  "        vec_builder.entry(&Inner(v));"                                      \
  "      }"                                                                    \
  "      vec_builder.finish()"                                                 \
  "    }"                                                                      \
  "  }"                                                                        \
  "  ScalarWrapper(&self.x)"                                                   \
  "}"

// The macro joins adjacent string literals, so its argument has to be a literal too. The wrapper
// struct must name the stored item type in full, which is the one thing that differs between these
// three texts.
const char* const kStringVecDebug = VELTO_VEC_DEBUG("::velto::alloc::string::String");
// The Rust type that holds a fixed32, not the name of its encoding.
const char* const kU32VecDebug = VELTO_VEC_DEBUG("u32");
// The item type chosen by `bytes = "bytes"`.
const char* const kBytesVecDebug = VELTO_VEC_DEBUG("::velto::bytes::Bytes");

#undef VELTO_VEC_DEBUG

// Neither kind has a condition in its fragments; the whole vector is handed to the codec. Both
// start as an empty Vec and are cleared in place. They differ in the calls for encode and length,
// and in the extra step that merge takes for Repeated.
TEST(ScalarFragments, RepeatedAndPacked) {
  // The merge fragment is a block, so that two calls can stand where one expression is expected;
  // its value is that of merge_repeated. The reserve_run call comes first and also uses `tag`,
  // which the surrounding code must therefore have in scope.
  expect_fragments({
      "string, repeated, tag = 5",
      "::velto::encoding::string::encode_repeated(5u32, &self.x, buf);",
      "{ ::velto::encoding::reserve_run(tag, value, buf, ctx); "
      "::velto::encoding::string::merge_repeated(wire_type, value, buf, ctx) }",
      "len += ::velto::encoding::string::encoded_len_repeated(5u32, &self.x);",
      "self.x.clear()",
      "::velto::alloc::vec::Vec::new()",
      kStringVecDebug,
  });
  // There is no packed item here: a repeated fixed32 is packed by default. Encode and length both
  // take `lengths`, so the code around either fragment has to provide it, while merge is a single
  // call without reserve_run.
  expect_fragments({
      "fixed32, repeated, tag = 6",
      "::velto::encoding::fixed32::encode_packed_in(6u32, &self.x, buf, lengths);",
      "::velto::encoding::fixed32::merge_repeated(wire_type, value, buf, ctx)",
      "len += ::velto::encoding::fixed32::encoded_len_packed_in(6u32, &self.x, lengths);",
      "self.x.clear()",
      "::velto::alloc::vec::Vec::new()",
      kU32VecDebug,
  });
  // Follows the string record above call for call; only the codec module, the tag and the item
  // type in the Debug wrapper change.
  expect_fragments({
      "bytes = \"bytes\", repeated, tag = 7",
      "::velto::encoding::bytes::encode_repeated(7u32, &self.x, buf);",
      "{ ::velto::encoding::reserve_run(tag, value, buf, ctx); "
      "::velto::encoding::bytes::merge_repeated(wire_type, value, buf, ctx) }",
      "len += ::velto::encoding::bytes::encoded_len_repeated(7u32, &self.x);",
      "self.x.clear()",
      "::velto::alloc::vec::Vec::new()",
      kBytesVecDebug,
  });
}

// A variant is written without comparing it to a default, so one that holds 0 still goes out.
TEST(ScalarFragments, OneofVariantOnItsPlace) {
  // The tag must be in the list, as read_oneof has no fallback.
  Result<velto::syntax::Maybe<Field>> read =
      test::ask_record("int32, tag = 1", [](const AttrRecord& r) { return Field::read_oneof(r); });
  ASSERT_TRUE(read.ok() && read.value());
  // Inside a match on the enum `value` is a reference, so the place is its target. The template
  // puts `&` before the place, and `&*value` borrows it again.
  const TokenStream place = tokens("*value");
  test::expect_tokens(read.value()->fragment(Operation::Encode, place).value(),
                      "::velto::encoding::int32::encode(1u32, &*value, buf);");
  test::expect_tokens(read.value()->fragment(Operation::EncodedLen, place).value(),
                      "len += ::velto::encoding::int32::encoded_len(1u32, &*value);");
}

// For a plain field debug() returns just the definition of a wrapper with the given name, without
// applying it to a place. Values that print as themselves get an identity function, the same for
// each type in the list.
TEST(ScalarDebug, APlainRecordDefinesTheWrapperOfOneValue) {
  const TokenStream key = tokens("KeyWrapper");
  for (const char* ty : {"string", "int64", "bool"}) {
    Ty type = Ty::from_str(ty).value();
    // Built by hand instead of through a scan. The tag of 0 is arbitrary, since the wrapper's text
    // contains no tag.
    Field plain(type, Kind::plain(DefaultValue::new_default(type)), 0);
    test::expect_tokens(debug(plain, key).value(),
                        "#[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v }");
  }
  // An enumeration needs a real wrapper type, so debug() has to hand back exactly what
  // debug_inner() gives for the same type and name.
  Ty color = Ty::from_str("enumeration(Color)").value();
  Field plain(color, Kind::plain(DefaultValue::new_default(color)), 0);
  EXPECT_TRUE(test::same_tokens(debug(plain, tokens("ValueWrapper")).value(),
                                debug_inner(color, tokens("ValueWrapper")).value()));
}

// The accessors of one record, named after `access`.
struct Accessors {
  // The attribute list, read by record() with its fallback tag of 1.
  const char* items;
  // What follows `self.` in the generated code: a name, a raw identifier such as `r#type`, or the
  // index of a tuple field.
  const char* access;
  const char* methods;  // nullptr: none
};

// Enumerations get accessors under every label, other types only when optional. The getter takes
// the field's own name and keeps `r#`, while set_ and push_ drop it, because `set_type` is no
// keyword. A tuple index cannot start a method name, so field 0 gets `get_0` and `push_0`. Doc
// texts use the name without `r#`.
TEST(ScalarAccessors, EnumerationAndOptionalFields) {
  // An enum getter falls back to the declared variant, such as `a::Color::Green`, or else to
  // `Color::default()`. Repeated ones skip numbers without a variant. For optional fields the
  // getter is where the declared default takes effect: an unset name gives "abc". Text and bytes
  // are returned as borrowed slices, a float by value, so its match binds `val` without `ref`.
  const Accessors cases[] = {
      {"enumeration = \"Color\"", "kind",
       "#[doc = \"Returns the enum value of `kind`, or the default if the field is set to an "
       "invalid enum value.\"]"
       "pub fn kind(&self) -> Color {"
       "  ::core::convert::TryFrom::try_from(self.kind).unwrap_or(Color::default())"
       "}"
       "#[doc = \"Sets `kind` to the provided enum value.\"]"
       "pub fn set_kind(&mut self, value: Color) { self.kind = value as i32; }"},
      {"enumeration = \"a::Color\", required, default = \"Green\"", "r#type",
       "#[doc = \"Returns the enum value of `type`, or the default if the field is set to an "
       "invalid enum value.\"]"
       "pub fn r#type(&self) -> a::Color {"
       "  ::core::convert::TryFrom::try_from(self.r#type).unwrap_or(a::Color::Green)"
       "}"
       "#[doc = \"Sets `type` to the provided enum value.\"]"
       "pub fn set_type(&mut self, value: a::Color) { self.r#type = value as i32; }"},
      {"enumeration = \"Color\", optional, default = \"Blue\"", "kind",
       "#[doc = \"Returns the enum value of `kind`, or the default if the field is unset or set "
       "to an invalid enum value.\"]"
       "pub fn kind(&self) -> Color {"
       "  self.kind.and_then(|x| {"
       "    let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x);"
       "    result.ok()"
       "  }).unwrap_or(Color::Blue)"
       "}"
       "#[doc = \"Sets `kind` to the provided enum value.\"]"
       "pub fn set_kind(&mut self, value: Color) {"
       "  self.kind = ::core::option::Option::Some(value as i32);"
       "}"},
      {"enumeration = \"Color\", repeated", "0",
       "#[doc = \"Returns an iterator which yields the valid enum values contained in `0`.\"]"
       "pub fn get_0(&self) -> ::core::iter::FilterMap<"
       "    ::core::iter::Cloned<::core::slice::Iter<i32>>,"
       "    fn(i32) -> ::core::option::Option<Color>> {"
       "  self.0.iter().cloned().filter_map(|x| {"
       "    let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x);"
       "    result.ok()"
       "  })"
       "}"
       "#[doc = \"Appends the provided enum value to `0`.\"]"
       "pub fn push_0(&mut self, value: Color) { self.0.push(value as i32); }"},
      {"enumeration = \"Color\", repeated, packed = false", "r#loop",
       "#[doc = \"Returns an iterator which yields the valid enum values contained in `loop`.\"]"
       "pub fn r#loop(&self) -> ::core::iter::FilterMap<"
       "    ::core::iter::Cloned<::core::slice::Iter<i32>>,"
       "    fn(i32) -> ::core::option::Option<Color>> {"
       "  self.r#loop.iter().cloned().filter_map(|x| {"
       "    let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x);"
       "    result.ok()"
       "  })"
       "}"
       "#[doc = \"Appends the provided enum value to `loop`.\"]"
       "pub fn push_loop(&mut self, value: Color) { self.r#loop.push(value as i32); }"},
      {"string, optional, default = \"abc\"", "name",
       "#[doc = \"Returns the value of `name`, or the default value if `name` is unset.\"]"
       "pub fn name(&self) -> &str {"
       "  match self.name {"
       "    ::core::option::Option::Some(ref val) => &val[..],"
       "    ::core::option::Option::None => \"abc\","
       "  }"
       "}"},
      {"bytes = \"bytes\", optional", "data",
       "#[doc = \"Returns the value of `data`, or the default value if `data` is unset.\"]"
       "pub fn data(&self) -> &[u8] {"
       "  match self.data {"
       "    ::core::option::Option::Some(ref val) => &val[..],"
       "    ::core::option::Option::None => b\"\" as &[u8],"
       "  }"
       "}"},
      {"float, optional, default = \"inf\"", "1",
       "#[doc = \"Returns the value of `1`, or the default value if `1` is unset.\"]"
       "pub fn get_1(&self) -> f32 {"
       "  match self.1 {"
       "    ::core::option::Option::Some(val) => val,"
       "    ::core::option::Option::None => ::core::f32::INFINITY,"
       "  }"
       "}"},
      {"int32", "x", nullptr},
      {"string, required, default = \"x\"", "x", nullptr},
      {"int32, repeated", "x", nullptr},
      {"bytes, repeated", "x", nullptr},
  };
  // The records run through one loop, and the trace names the one that failed.
  for (const Accessors& c : cases) {
    SCOPED_TRACE(c.items);
    Result<velto::syntax::Maybe<TokenStream>> methods = record(c.items).methods(tokens(c.access));
    // Having no accessors is a success with an empty value, so an error here is a failure for the
    // nullptr cases too.
    ASSERT_TRUE(methods.ok()) << methods.error().message();
    if (c.methods == nullptr) {
      // The answer must be absent, not an empty token stream.
      EXPECT_FALSE(methods.value());
    } else {
      // Checked before the dereference below.
      ASSERT_TRUE(methods.value());
      test::expect_tokens(*methods.value(), c.methods);
    }
  }
}

}  // namespace
}  // namespace velto::field::scalar
