// The map field kind: reading its items, every message, the fragments of each value case and
// container, the Debug wrappers and the accessors of enumeration-valued maps.
#include "field/map/map.h"

#include <string>
#include <vector>

#include "field/field.h"
#include "syntax/parser.h"
#include "test_util.h"

namespace velto::field::map {
namespace {

using test::error_of;
using test::expect_tokens;
using test::tokens;

// The map kind's answers for the items `list`, read into their attribute record first.
Claim new_field(const std::string& list, Maybe<std::uint32_t> inferred_tag) {
  // Passing `std::nullopt` as `inferred_tag` would leave only the tag in the items. The tests pass
  // a number, so an item list without a tag still makes a field.
  return test::ask_record(list,
                          [&](const AttrRecord& r) { return map::new_field(r, inferred_tag); });
}
Claim new_oneof(const std::string& list) {
  return test::ask_record(list, [](const AttrRecord& r) { return map::new_oneof(r); });
}

// The map record of a claim, which it takes over; empty when the kind declined or failed.
class MapRecord {
 public:
  // The claim is moved from only when it succeeded. A failed claim keeps its error, so a caller
  // that holds it in a variable can still print it with `error_of(claim)` after
  // `record(std::move(claim))`.
  explicit MapRecord(Claim&& claim) {
    if (!claim.ok()) return;
    owner_ = std::move(claim.value());
    // The cast gives null both for an empty owner, which is a declined claim, and for a record of
    // another type, so `operator bool` covers all of these along with the early return.
    field_ = dynamic_cast<const Field*>(owner_.get());
  }
  // This does not check for null, so a test has to establish `operator bool` before it uses the
  // arrow.
  const Field* operator->() const { return field_; }
  explicit operator bool() const { return field_ != nullptr; }

 private:
  velto::field::OwnedRecord owner_;
  // This borrows from `owner_` and is valid only as long as the owner holds the record. Moving the
  // wrapper is fine, because the record itself stays at its address.
  const Field* field_ = nullptr;
};

MapRecord record(Claim&& claim) {
  return MapRecord(std::move(claim));
}

TEST(MapScan, ReadsContainerKeyValueAndTag) {
  struct Case {
    const char* items;
    MapTy map_ty;
    Ty::Value key;
    bool message_value;
    std::uint32_t tag;
  };
  // The rows vary the spelling: the tag as string, number or list, the types in a string with odd
  // spacing, and the list form with a trailing comma. `map` is another word for `hash_map`. The
  // last row has no tag and so takes the inferred 9, while the others keep their own.
  const Case cases[] = {
      {R"m(map = "string, int32", tag = "1")m", MapTy::HashMap, Ty::String, false, 1},
      {R"m(hash_map = "string,int32", tag = 2)m", MapTy::HashMap, Ty::String, false, 2},
      {R"m(btree_map = "int64 ,  message", tag(3))m", MapTy::BTreeMap, Ty::Int64, true, 3},
      {R"m(tag = 4, hash_map(sint32, message,))m", MapTy::HashMap, Ty::Sint32, true, 4},
      {R"m(map = "bool, enumeration(Color)")m", MapTy::HashMap, Ty::Bool, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    // The claim has a name of its own, and is not a temporary, because the assertion below prints
    // its error if no record came out.
    Claim claim = new_field(c.items, 9u);
    MapRecord field = record(std::move(claim));
    ASSERT_TRUE(field) << error_of(claim);
    EXPECT_EQ(field->map_ty, c.map_ty);
    EXPECT_EQ(field->key_ty.value(), c.key);
    EXPECT_EQ(field->value_ty.is_message(), c.message_value);
    EXPECT_EQ(field->tag, c.tag);
  }
  // The path of an enumeration may also stand in angle brackets, and a qualified path such as
  // `a::Color` is kept whole.
  MapRecord enum_valued = record(new_field(R"m(map = "uint32, enumeration<a::Color>")m", 1u));
  ASSERT_TRUE(enum_valued);
  EXPECT_TRUE(enum_valued->value_ty.is_enumeration());
  expect_tokens(enum_valued->value_ty.scalar_ty().enum_path().to_tokens(), "a::Color");
}

TEST(MapScan, DeclinesWhatIsNoMapField) {
  // Each list lacks something the map kind insists on: `map` without types or with a number, an
  // item left over such as `optional` in either position, no map attribute at all, or a path
  // `a::map` that only ends in the right word.
  const char* declined[] = {
      R"m(map, tag = "1")m",
      R"m(map = 5, tag = "1")m",
      R"m(map = "string, int32", tag = "1", optional)m",
      R"m(optional, map = "string, int32", tag = "1")m",
      R"m(int32, tag = "1")m",
      R"m(a::map = "string, int32", tag = "1")m",
      R"m(tag = "1")m",
  };
  for (const char* list : declined) {
    SCOPED_TRACE(list);
    Claim claim = new_field(list, 1u);
    // Declining is a success with an empty owner. That differs from an error, which the lists in
    // the `Messages` test produce.
    ASSERT_TRUE(claim.ok()) << error_of(claim);
    EXPECT_FALSE(claim.value());
  }
  // A oneof variant has no inferred tag: without its own tag the kind declines.
  Claim untagged = new_oneof(R"m(map = "string, int32")m");
  ASSERT_TRUE(untagged.ok());
  EXPECT_FALSE(untagged.value());
  EXPECT_TRUE(record(new_oneof(R"m(map = "string, int32", tag = 3)m")));
}

TEST(MapScan, Messages) {
  struct Case {
    const char* items;
    const char* message;
  };
  // The wording depends on the form. `map(string)` must "contain" both types and `map = "string"`
  // must "have" them, while a third type in the string form repeats the whole attribute. Text
  // split at a comma keeps its blanks in a message, hence the two spaces before `Message` and
  // `float`. In the row with two map attributes and a bare `enumeration`, the second is rejected
  // for its value type before it can count as a duplicate. `closed = false` still counts as a
  // second `closed`.
  const Case cases[] = {
      {R"m(map = "string, int32", tag = "1", tag = "2")m", "duplicate tag attributes: 1 and 2"},
      {R"m(map = "string, int32", tag = 1.5)m", "invalid tag attribute: tag = 1.5"},
      {"map(string)", "invalid map attribute: must contain key and value types"},
      {"map(string, int32, int32)", "invalid map attribute: must contain key and value types"},
      {R"m(map = "string")m", "invalid map attribute: must have key and value types"},
      {R"m(map = "string, int32, int32")m",
       R"m(invalid map attribute: map = "string, int32, int32")m"},
      {R"m(map = "integer, string")m", "invalid type: integer"},
      {R"m(map = "bytes, string")m", "invalid map key type: bytes"},
      {R"m(map = " float, string")m", "invalid map key type:  float"},
      {R"m(map = "enumeration(Color), string")m", "invalid map key type: enumeration(Color)"},
      {R"m(map = "string, Message")m", "invalid map value type:  Message"},
      {R"m(map = "string, int32", btree_map = "string, int32")m",
       "duplicate map type attribute: (HashMap, string, Scalar(int32)) and (BTreeMap, string, "
       "Scalar(int32))"},
      {R"m(map = "string, message", map(int32, enumeration))m",
       "invalid map value type: enumeration"},
      {R"m(map = "string, int32", closed)m",
       "closed attribute may only be applied to maps of enumeration values"},
      {R"m(map = "string, enumeration(E)", closed, closed = false)m",
       "duplicate closed attributes: true and false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    // The inferred tag 1 rules out a missing tag as the reason for a failure, so the message comes
    // from the items themselves.
    EXPECT_EQ(error_of(new_field(c.items, 1u)), c.message);
  }
  // The list form's contents must be identifiers.
  EXPECT_NE(error_of(new_field("map(string, 5)", 1u)), "<no error>");
  // A oneof variant refuses `closed` even though its values are enumerations, the case in which an
  // ordinary map field accepts it.
  EXPECT_EQ(error_of(new_oneof(R"m(map = "string, enumeration(E)", closed, tag = 1)m")),
            "invalid closed attribute on oneof field");
}

// The fragments of one record, for the field `self.m` (merge: `value`).
struct Fragments {
  TokenStream encode, merge, encoded_len, clear;
};

// The lists name no tag, so the inferred 5 is used and appears as `5u32` in the expected tokens.
Fragments fragments_of(const char* list) {
  Claim claim = new_field(list, 5u);
  MapRecord field = record(std::move(claim));
  // `ASSERT_TRUE` can only be used in a function returning void, so the check is an `EXPECT_TRUE`
  // and the null record is caught by the return below it.
  EXPECT_TRUE(field) << list << ": " << error_of(claim);
  if (!field) return {};
  TokenStream place = tokens("self.m");
  // The place differs by operation. Encode, length and clear work on `self.m`, while merge is
  // given the bare name `value` and puts `&mut` in front of it itself.
  return {field->fragment(Operation::Encode, place).value(),
          field->fragment(Operation::Merge, tokens("value")).value(),
          field->fragment(Operation::EncodedLen, place).value(),
          field->fragment(Operation::Clear, place).value()};
}

TEST(MapFragments, ScalarValuesPassTheirCodecsKeyFirst) {
  Fragments f = fragments_of(R"m(btree_map = "string, sint64")m");
  // `sint64` has a codec of its own on the wire, so it is named in the calls as it stands. The
  // container picks the module, here `btree_map`, and the rest of the call has the same shape for
  // `hash_map`.
  expect_tokens(f.encode,
                "::velto::encoding::btree_map::encode(::velto::encoding::string::encode, "
                "::velto::encoding::string::encoded_len, ::velto::encoding::sint64::encode, "
                "::velto::encoding::sint64::encoded_len, 5u32, &self.m, buf);");
  // The wire type is checked first, and both calls sit in the closure of `and_then`, so a field
  // with the wrong wire type neither reserves nor merges. `reserve_run` comes before `merge` and
  // takes the tag, which `merge` does not need.
  expect_tokens(
      f.merge,
      "::velto::encoding::wire_type::check_wire_type("
      "::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)"
      ".and_then(|()| { ::velto::encoding::btree_map::reserve_run(5u32, &mut value, buf, ctx); "
      "::velto::encoding::btree_map::merge("
      "::velto::encoding::string::merge, ::velto::encoding::sint64::merge, "
      "&mut value, buf, ctx) })");
  // The fragment adds to a variable `len` that the surrounding code must have declared, just as
  // encode relies on `buf` and merge on `wire_type`, `buf` and `ctx`.
  expect_tokens(
      f.encoded_len,
      "len += ::velto::encoding::btree_map::encoded_len(::velto::encoding::string::encoded_len, "
      "::velto::encoding::sint64::encoded_len, 5u32, &self.m);");
  expect_tokens(f.clear, "self.m.clear()");
}

TEST(MapFragments, MessageValuesUseTheMessageCodec) {
  // Only the value codec changes against the scalar case: `message` takes the place of the
  // scalar's module, and no default is passed along.
  Fragments f = fragments_of(R"m(map = "int32, message")m");
  expect_tokens(f.encode,
                "::velto::encoding::hash_map::encode(::velto::encoding::int32::encode, "
                "::velto::encoding::int32::encoded_len, ::velto::encoding::message::encode, "
                "::velto::encoding::message::encoded_len, 5u32, &self.m, buf);");
  expect_tokens(
      f.merge,
      "::velto::encoding::wire_type::check_wire_type("
      "::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)"
      ".and_then(|()| { ::velto::encoding::hash_map::reserve_run(5u32, &mut value, buf, ctx); "
      "::velto::encoding::hash_map::merge("
      "::velto::encoding::int32::merge, ::velto::encoding::message::merge, "
      "&mut value, buf, ctx) })");
  expect_tokens(
      f.encoded_len,
      "len += ::velto::encoding::hash_map::encoded_len(::velto::encoding::int32::encoded_len, "
      "::velto::encoding::message::encoded_len, 5u32, &self.m);");
}

TEST(MapFragments, EnumerationValuesPassTheEnumsDefault) {
  Fragments f = fragments_of(R"m(map = "string, enumeration(Color)")m");
  // An enumeration value travels as `int32`, but its default need not be 0, so the `_with_default`
  // functions are told the enum's own. Encoding and length borrow it, as `&(Color::default() as
  // i32)`, while merge takes it by value.
  expect_tokens(f.encode,
                "::velto::encoding::hash_map::encode_with_default("
                "::velto::encoding::string::encode, ::velto::encoding::string::encoded_len, "
                "::velto::encoding::int32::encode, ::velto::encoding::int32::encoded_len, "
                "&(Color::default() as i32), 5u32, &self.m, buf);");
  expect_tokens(
      f.merge,
      "::velto::encoding::wire_type::check_wire_type("
      "::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)"
      ".and_then(|()| { ::velto::encoding::hash_map::reserve_run(5u32, &mut value, buf, ctx); "
      "::velto::encoding::hash_map::merge_with_default("
      "::velto::encoding::string::merge, ::velto::encoding::int32::merge, "
      "Color::default() as i32, &mut value, buf, ctx) })");
  expect_tokens(f.encoded_len,
                "len += ::velto::encoding::hash_map::encoded_len_with_default("
                "::velto::encoding::string::encoded_len, ::velto::encoding::int32::encoded_len, "
                "&(Color::default() as i32), 5u32, &self.m);");
  expect_tokens(f.clear, "self.m.clear()");
}

// A map of closed enumeration values keeps its plain fragments; in a struct that keeps unknown
// fields its merge goes through the container's `merge_closed`. Other maps have no such form.
TEST(MapFragments, ClosedEnumerationValuesKeepUnnamedEntriesAsUnknown) {
  MapRecord closed = record(new_field(R"m(btree_map = "int32, enumeration(a::E)", closed)m", 5u));
  ASSERT_TRUE(closed);
  // The second argument already carries its `&mut`, unlike `value`, to which the fragment adds
  // one.
  auto merge = closed->merge_keeping_unknown(tokens("value"), tokens("&mut self.rest"));
  // The outer result tells failure and the inner value tells whether such a form exists, so both
  // are checked before the dereference below.
  ASSERT_TRUE(merge.ok() && merge.value());
  // Against the plain merge this passes `<a::E>::is_valid` to tell named values from others, and
  // the tag and the place for unknown fields along with the map. There is no `reserve_run` step,
  // so the closure holds a single call.
  expect_tokens(*merge.value(),
                "::velto::encoding::wire_type::check_wire_type("
                "::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)"
                ".and_then(|()| ::velto::encoding::btree_map::merge_closed("
                "::velto::encoding::int32::merge, ::velto::encoding::int32::merge, "
                "a::E::default() as i32, <a::E>::is_valid, 5u32, &mut value, &mut self.rest, "
                "buf, ctx))");
  MapRecord open = record(new_field(R"m(btree_map = "int32, enumeration(a::E)")m", 5u));
  ASSERT_TRUE(open);
  auto plain = open->merge_keeping_unknown(tokens("value"), tokens("&mut self.rest"));
  // Without `closed` the answer is a success with nothing in it, not an error.
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain.value());
}

// The `%s` is a mark that `fmt_with` replaces, not a printf format. Keys are always passed through
// unchanged by `KeyWrapper`, so the value wrapper is the only part that varies between the cases.
const char* kFmt =
    "fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
    "  #[allow(non_snake_case)] fn KeyWrapper<T>(v: T) -> T { v }"
    "  %s"
    "  let mut builder = f.debug_map();"
    "  for (k, v) in self.0 { builder.entry(&KeyWrapper(k), &ValueWrapper(v)); }"
    "  builder.finish()"
    "}";

std::string fmt_with(const std::string& value_wrapper) {
  std::string out = kFmt;
  // The 2 is the length of `%s`. If the mark were missing, `find` would give `npos` and `replace`
  // would throw `std::out_of_range`.
  return out.replace(out.find("%s"), 2, value_wrapper);
}

// The result is the whole Debug expression for `self.m`: a block that declares the wrapper type
// and its impl and ends by wrapping a reference to the map.
TokenStream wrapper_of(const char* list) {
  MapRecord field = record(new_field(list, 1u));
  EXPECT_TRUE(field) << list;
  if (!field) return {};
  TokenStream debug = field->fragment(Operation::Debug, tokens("self.m")).value();
  return debug;
}

TEST(MapDebug, WrappersForEachValueCase) {
  // The wrapper spells out the Rust types of key and value, so `sint64` shows as `i64`. The value
  // wrapper is an identity function here.
  expect_tokens(wrapper_of(R"m(map = "string, sint64")m"),
                "{ struct MapWrapper<'a>(&'a ::std::collections::HashMap<"
                "::velto::alloc::string::String, i64>);"
                "  impl<'a> ::core::fmt::Debug for MapWrapper<'a> { " +
                    fmt_with("#[allow(non_snake_case)] fn ValueWrapper<T>(v: T) -> T { v }") +
                    " }"
                    "  MapWrapper(&self.m) }");
  // The hash map is named through `::std`, but the B-tree map through `::velto::alloc`.
  expect_tokens(wrapper_of(R"m(btree_map = "uint32, double")m"),
                "{ struct MapWrapper<'a>(&'a ::velto::alloc::collections::BTreeMap<u32, f64>);"
                "  impl<'a> ::core::fmt::Debug for MapWrapper<'a> { " +
                    fmt_with("#[allow(non_snake_case)] fn ValueWrapper<T>(v: T) -> T { v }") +
                    " }"
                    "  MapWrapper(&self.m) }");
  // For bytes values the wrapper names no map type at all. It holds a `dyn Debug` reference and
  // forwards to the map's own formatting, without key or value wrappers.
  expect_tokens(wrapper_of(R"m(map = "string, bytes")m"),
                "{ struct MapWrapper<'a>(&'a dyn ::core::fmt::Debug);"
                "  impl<'a> ::core::fmt::Debug for MapWrapper<'a> {"
                "    fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
                "      self.0.fmt(f) } }"
                "  MapWrapper(&self.m) }");
  // The attribute says only `message` and not which type, so the wrapper is generic over `V` and
  // requires `V: Debug`.
  expect_tokens(wrapper_of(R"m(map = "int32, message")m"),
                "{ struct MapWrapper<'a, V: 'a>(&'a ::std::collections::HashMap<i32, V>);"
                "  impl<'a, V> ::core::fmt::Debug for MapWrapper<'a, V> "
                "      where V: ::core::fmt::Debug + 'a { " +
                    fmt_with("fn ValueWrapper<T>(v: T) -> T { v }") +
                    " }"
                    "  MapWrapper(&self.m) }");
  // The map stores plain `i32` values, so the value wrapper is a struct that tries to convert each
  // one to `Color`. A known number prints as its variant and any other prints as the number.
  expect_tokens(
      wrapper_of(R"m(map = "bool, enumeration(Color)")m"),
      "{ struct MapWrapper<'a>(&'a ::std::collections::HashMap<bool, i32>);"
      "  impl<'a> ::core::fmt::Debug for MapWrapper<'a> { " +
          fmt_with("struct ValueWrapper<'a>(&'a i32);"
                   "impl<'a> ::core::fmt::Debug for ValueWrapper<'a> {"
                   "  fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
                   "    let res: ::core::result::Result<Color, _> ="
                   "        ::core::convert::TryFrom::try_from(*self.0);"
                   "    match res {"
                   "      Err(_) => ::core::fmt::Debug::fmt(&self.0, f),"
                   "      Ok(en) => ::core::fmt::Debug::fmt(&en, f),"
                   "    }"
                   "  }"
                   "}") +
          " }"
          "  MapWrapper(&self.m) }");
}

// Builds the expected getter and setter for a map with values of the enum `Color`. `key` is the
// owned type that insert takes, `key_ref` the type that get takes, and `take_ref` what must stand
// before `key` to make it a reference. `name` goes into the function names and documentation,
// `field` into the access after `self.`, since the two differ for a raw identifier.
std::string accessors(const char* key, const char* key_ref, const char* take_ref, const char* name,
                      const char* field) {
  std::string n = name;
  std::string f = field;
  // The first operand has to be a `std::string`, because two character pointers cannot be added
  // with `+`.
  return std::string("#[doc = \"Returns the enum value for the corresponding key in `") + n +
         "`, or `None` if the entry does not exist or it is not a valid enum value.\"]"
         "pub fn get_" +
         n + "(&self, key: " + key_ref +
         ") -> ::core::option::Option<Color> {"
         "  self." +
         f + ".get(" + take_ref +
         "key).cloned().and_then(|x| {"
         "    let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x);"
         "    result.ok() })"
         "}"
         "#[doc = \"Inserts a key value pair into `" +
         n +
         "`.\"]"
         "pub fn insert_" +
         n + "(&mut self, key: " + key +
         ", value: Color) -> ::core::option::Option<Color> {"
         "  self." +
         f +
         ".insert(key, value as i32).and_then(|x| {"
         "    let result: ::core::result::Result<Color, _> = ::core::convert::TryFrom::try_from(x);"
         "    result.ok() })"
         "}";
}

TEST(MapMethods, EnumerationValuesGetTypedAccessors) {
  MapRecord by_string = record(new_field(R"m(map = "string, enumeration(Color)")m", 1u));
  ASSERT_TRUE(by_string);
  Result<velto::syntax::Maybe<TokenStream>> named = by_string->methods(tokens("colors"));
  ASSERT_TRUE(named.ok() && named.value());
  // A string key is looked up by `&str`, which is a reference already, so `take_ref` is empty. The
  // `u32` key further down is passed by value and needs the `&`.
  expect_tokens(*named.value(),
                accessors("::velto::alloc::string::String", "&str", "", "colors", "colors"));

  MapRecord by_number = record(new_field(R"m(map = "uint32, enumeration(Color)")m", 1u));
  ASSERT_TRUE(by_number);
  // A field of a tuple struct is named by its index, which gives `get_0` and `insert_0` on
  // `self.0`.
  Result<velto::syntax::Maybe<TokenStream>> positional = by_number->methods(tokens("0"));
  ASSERT_TRUE(positional.ok() && positional.value());
  expect_tokens(*positional.value(), accessors("u32", "u32", "&", "0", "0"));

  // A raw field name gives accessors and documentation named without the `r#`.
  Result<velto::syntax::Maybe<TokenStream>> raw = by_number->methods(tokens("r#type"));
  ASSERT_TRUE(raw.ok() && raw.value());
  expect_tokens(*raw.value(), accessors("u32", "u32", "&", "type", "r#type"));

  // Maps whose values are not enumerations answer a success with nothing in it, so no accessors
  // are generated for them.
  for (const char* list : {R"m(map = "string, int32")m", R"m(map = "string, message")m",
                           R"m(map = "string, bytes")m"}) {
    MapRecord other = record(new_field(list, 1u));
    ASSERT_TRUE(other) << list;
    Result<velto::syntax::Maybe<TokenStream>> none = other->methods(tokens("m"));
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.value()) << list;
  }
}

}  // namespace
}  // namespace velto::field::map
