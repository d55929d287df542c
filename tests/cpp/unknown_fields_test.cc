// The unknown-fields field of a message: what it adds to the expansion (and where), how it
// stays out of tag inference, the guard that sends a oneof field's foreign tags to it, the
// Oneof derive's `TAGS` list, and the exact texts of its errors.
#include <string>

#include "derive/derives.h"
#include "test_util.h"

namespace velto {
namespace {

// The text Rust's `Result::unwrap` puts before an error when it panics. The expected texts below
// start with it because they are compared whole.
const std::string kPrefix = "called `Result::unwrap()` on an `Err` value: ";

// The parameter type selects the overload of `try_message` or `try_oneof` that takes the item
// alone, so the tests can pass the bare name. On failure the error is recorded and an empty stream
// returned. Note that a negative `contains_tokens` check would hold on that empty stream; the
// recorded failure is what still fails the test.
TokenStream expand(Result<TokenStream> (*worker)(const TokenStream&), const char* item) {
  Result<TokenStream> out = worker(test::tokens(item));
  EXPECT_TRUE(out.ok()) << item << "\n" << (out.ok() ? "" : out.error().render());
  return out.ok() ? out.value() : TokenStream{};
}

using test::contains_tokens;

TEST(UnknownFieldsDerive, TakesNoTagAndComesAfterTheMessageFields) {
  // `rest` stands second on purpose, so that its place in the output can be told from its place in
  // the struct. Tags are inferred around it: `a` gets 1, `k` lists 3 and 2, and `g` gets 4, one
  // above the highest tag so far and not one above the last one listed.
  const char* item = R"(
      struct S {
        #[velto(message)] a: Option<M>,
        #[velto(unknown_fields)] rest: ::velto::UnknownFields,
        #[velto(oneof = "K", tags = "3, 2")] k: Option<K>,
        #[velto(group)] g: Option<G>,
      })";
  // In encoding, length, clearing and `Default`, `rest` comes after the message fields; in `Debug`
  // it keeps its declared place after `a`, and is shown only when not empty. Its merge is the
  // catch-all arm, which has to be last because Rust tries arms in order. The oneof's tags stay as
  // written (`3u32 | 2u32`, and `3, 2` in the panic text), but the constant check compares them
  // sorted, as `[2u32, 3u32]`.
  const char* expected = R"(
      impl ::velto::Message for S {
        #[inline]
        fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
          self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
        }
        #[allow(unused_variables)]
        fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut,
            lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
          if let Some(ref msg) = self.a { ::velto::encoding::message::encode_in(1u32, msg, buf, lengths); }
          if let Some(ref oneof) = self.k { oneof.encode_in(buf, lengths) }
          if let Some(ref msg) = self.g { ::velto::encoding::group::encode_in(4u32, msg, buf, lengths); }
          ::velto::UnknownFields::encode_raw(&self.rest, buf);
        }
        #[allow(unused_variables)]
        fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
            buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
            -> ::core::result::Result<(), ::velto::DecodeError> {
          const STRUCT_NAME: &'static str = stringify!(S);
          #[inline]
          fn in_field(result: ::core::result::Result<(), ::velto::DecodeError>,
              field: &'static str) -> ::core::result::Result<(), ::velto::DecodeError> {
            match result {
              ::core::result::Result::Ok(()) => ::core::result::Result::Ok(()),
              ::core::result::Result::Err(error) =>
                ::core::result::Result::Err(named(error, field)),
            }
          }
          #[cold]
          #[inline(never)]
          fn named(mut error: ::velto::DecodeError, field: &'static str) -> ::velto::DecodeError {
            error.push(STRUCT_NAME, field);
            error
          }
          match tag {
            1u32 => {
              let mut value = &mut self.a;
              in_field(::velto::encoding::message::merge(wire_type,
                  value.get_or_insert_with(::core::default::Default::default), buf, ctx),
                  stringify!(a))
            },
            3u32 | 2u32 if K::TAGS.contains(&tag) => {
              let mut value = &mut self.k;
              in_field(K::merge_keeping_unknown(value, tag, wire_type, buf, ctx, &mut self.rest),
                  stringify!(k))
            },
            4u32 => {
              let mut value = &mut self.g;
              in_field(::velto::encoding::group::merge(tag, wire_type,
                  value.get_or_insert_with(::core::default::Default::default), buf, ctx),
                  stringify!(g))
            },
            _ => ::velto::UnknownFields::merge_field(&mut self.rest, tag, wire_type, buf, ctx),
          }
        }
        #[inline]
        fn encoded_len(&self) -> usize {
          self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
        }
        #[inline]
        #[allow(unused_variables)]
        fn encoded_len_in(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
          let mut len = 0;
          if let Some(ref msg) = self.a { len += ::velto::encoding::message::encoded_len_in(1u32, msg, lengths); }
          if let Some(ref oneof) = self.k { len += oneof.encoded_len_in(lengths); }
          if let Some(ref msg) = self.g { len += ::velto::encoding::group::encoded_len_in(4u32, msg, lengths); }
          len += ::velto::UnknownFields::encoded_len(&self.rest);
          len
        }
        fn clear(&mut self) {
          self.a = ::core::option::Option::None;
          self.k = ::core::option::Option::None;
          self.g = ::core::option::Option::None;
          ::velto::UnknownFields::clear(&mut self.rest);
        }
      }
      impl ::core::default::Default for S {
        fn default() -> Self {
          S {
            a: ::core::default::Default::default(),
            k: ::core::default::Default::default(),
            g: ::core::default::Default::default(),
            rest: ::core::default::Default::default(),
          }
        }
      }
      impl ::core::fmt::Debug for S {
        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
          let mut builder = f.debug_struct(stringify!(S));
          builder.field(stringify!(a), &&self.a);
          if !::velto::UnknownFields::is_empty(&self.rest) {
            builder.field(stringify!(rest), &self.rest);
          }
          builder.field(stringify!(k), &&self.k);
          builder.field(stringify!(g), &&self.g);
          builder.finish()
        }
      }
      const _: () = if !::velto::oneof_tags::same(&[2u32, 3u32], K::__VELTO_VARIANT_TAGS) {
        ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new(
            "message S: oneof field k lists tags 3, 2 but the variants of K carry tags ",
            K::__VELTO_VARIANT_TAGS).as_str())
      };)";
  // This compares the complete expansion, so an extra, missing or moved token fails it, which the
  // fragment searches in the other tests would not notice.
  test::expect_tokens(expand(try_message, item), expected);
}

TEST(UnknownFieldsDerive, APositionalFieldKeepsItsPlaceInDefaultAndDebug) {
  // The unknown fields sit in the middle because a tuple struct is built by position: moving them
  // to the end, as is done for named fields, would put values in the wrong slots. The `default =
  // 5` makes the first slot recognisable as `5i32`.
  TokenStream out = expand(try_message, R"(
      struct P(#[velto(int32, default = 5)] i32, #[velto(unknown_fields)] UnknownFields,
               #[velto(bool)] bool);)");
  const char* pieces[] = {
      "P(5i32, ::core::default::Default::default(), false,)",
      // Between the statements of fields 0 and 2.
      "builder.field(&&self.0); if !::velto::UnknownFields::is_empty(&self.1) {"
      "  builder.field(&self.1);"
      "} builder.field(&&self.2);",
      "_ => ::velto::UnknownFields::merge_field(&mut self.1, tag, wire_type, buf, ctx),",
      // Field 2 takes the tag after field 0's.
      "::velto::encoding::bool::encode(2u32, &self.2, buf);",
  };
  for (const char* piece : pieces) {
    EXPECT_TRUE(contains_tokens(out, test::tokens(piece))) << piece << "\n" << syntax::print(out);
  }
}

TEST(UnknownFieldsDerive, OnlyAStructThatKeepsUnknownFieldsGuardsItsOneofArms) {
  // The trailing comma lets the same text stand alone in a struct or be followed by another field.
  const char* oneof = "#[velto(oneof = \"K\", tags = \"1\")] k: Option<K>,";
  // The guard lets a tag that the field lists, but `K::TAGS` does not hold, fall through to the
  // catch-all arm, where the unknown fields take it. The generated code then needs `K` to have a
  // `TAGS` list.
  TokenStream guard = test::tokens("1u32 if K::TAGS.contains(&tag) =>");
  std::string plain = std::string("struct S { ") + oneof + " }";
  std::string keeping =
      std::string("struct S { ") + oneof + " #[velto(unknown_fields)] u: ::velto::UnknownFields }";
  // With no unknown fields there is nowhere to send such a tag, so the arm has no guard and the
  // expansion does not depend on `K::TAGS`.
  EXPECT_FALSE(contains_tokens(expand(try_message, plain.c_str()), guard));
  EXPECT_TRUE(contains_tokens(expand(try_message, keeping.c_str()), guard));
  // A struct that keeps nothing else: no field name constant, the one catch-all arm.
  TokenStream alone = expand(try_message, "struct U { #[velto(unknown_fields)] u: F }");
  // `STRUCT_NAME` serves to name a message field in a decode error. With no message field there is
  // nothing to name, so the constant must be absent.
  EXPECT_FALSE(contains_tokens(alone, test::tokens("STRUCT_NAME")));
  EXPECT_TRUE(contains_tokens(
      alone, test::tokens("match tag { _ => ::velto::UnknownFields::merge_field(&mut self.u, "
                          "tag, wire_type, buf, ctx), }")));
}

TEST(OneofDerive, TagListAddsTheVariantsTagsInDeclarationOrder) {
  // The tags descend, 7 then 2, so a sorted list would not pass as declaration order.
  const char* variants =
      "enum K { #[velto(int32, tag = 7)] A(i32), #[velto(bool, tag = 2)] B(bool) }";
  // The inherent implementation starts with the list.
  TokenStream head = test::tokens(R"(
      #[doc = r" The tags of the variants, in declaration order."]
      pub const TAGS: &[u32] = &[7u32, 2u32];)");
  struct Case {
    std::string attribute;
    bool listed;
  };
  // `tag_list` counts only as a bare word alone in its own attribute. Next to another word in the
  // same list, or with a value, it adds nothing, yet the item still expands without error. A
  // separate attribute before it does no harm.
  const Case cases[] = {
      {"#[velto(tag_list)]", true},
      {"#[velto(skip_debug)] #[velto(tag_list)]", true},
      {"#[velto(tag_list, skip_debug)]", false},
      {"#[velto(tag_list = true)]", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    std::string item = c.attribute + " " + variants;
    TokenStream out = expand(try_oneof, item.c_str());
    // Stops the test before `out[2]` is read from a stream too short to have it, such as the empty
    // one a failed expansion gives.
    ASSERT_GT(out.size(), 2u);
    // The indexes count token trees: `impl` is 0, `K` is 1, and the braced body is a single group
    // at 2.
    const TokenStream& body = out[2].stream;  // impl K { ... }
    // The size is tested first, because taking `head.size()` tokens from a shorter body would run
    // past its end.
    bool listed = body.size() >= head.size() &&
                  test::same_tokens(TokenStream(body.begin(), body.begin() + head.size()), head);
    EXPECT_EQ(listed, c.listed) << syntax::print(body);
    // The search covers the whole expansion, not just the first implementation. It compares whole
    // identifiers, so a longer one such as `__VELTO_VARIANT_TAGS` does not count as `TAGS`.
    EXPECT_EQ(contains_tokens(out, test::tokens("TAGS")), c.listed);
  }
  // An enum with no variants still gets the constant, as an empty list, so code that refers to
  // `N::TAGS` compiles.
  EXPECT_TRUE(contains_tokens(expand(try_oneof, "#[velto(tag_list)] enum N {}"),
                              test::tokens("pub const TAGS: &[u32] = &[];")));
}

// With `TAGS` comes `merge_keeping_unknown`: a closed enumeration variant's number goes through
// the runtime into an `Option<i32>`, the oneof taking the variant only when it holds one; every
// other tag goes to `merge`.
TEST(OneofDerive, TagListAddsMergeKeepingUnknownWithTheClosedVariantsArms) {
  // Only `A` is closed, so tag 7 gets an arm and tag 2 falls to `Self::merge`. In the expected arm
  // `number` starts as `None`; if the runtime leaves it so, `*field` is not assigned and the oneof
  // keeps the value it had. The runtime's result is returned either way.
  TokenStream out = expand(try_oneof, R"(
      #[velto(tag_list)]
      enum K { #[velto(enumeration = "E", closed, tag = 7)] A(i32), #[velto(bool, tag = 2)] B(bool) })");
  EXPECT_TRUE(contains_tokens(out, test::tokens(R"(
      match tag {
        7u32 => {
          let mut number = ::core::option::Option::None;
          let value = &mut number;
          let result = ::velto::encoding::closed_enum::merge(7u32, wire_type, value,
              <E>::is_valid, unknown, buf, ctx);
          if let ::core::option::Option::Some(number) = number {
            *field = ::core::option::Option::Some(K::A(number));
          }
          result
        },
        _ => Self::merge(field, tag, wire_type, buf, ctx),
      })")));
  // With no closed variant the function still exists and just forwards to `merge`, so a message
  // can call it without knowing which variants the oneof has.
  TokenStream open =
      expand(try_oneof, "#[velto(tag_list)] enum K { #[velto(bool, tag = 2)] B(bool) }");
  EXPECT_TRUE(contains_tokens(
      open, test::tokens("match tag { _ => Self::merge(field, tag, wire_type, buf, ctx), }")));
  // Without `tag_list` the function is missing as well as the list: the two come together.
  EXPECT_FALSE(contains_tokens(expand(try_oneof, "enum K { #[velto(bool, tag = 2)] B(bool) }"),
                               test::tokens("merge_keeping_unknown")));
}

TEST(UnknownFieldsDerive, PanicTexts) {
  // Builds the two-level text of a field error. For `S.w` and `no type attribute` it gives the
  // prefix, `invalid message field S.w`, an empty line, `Caused by:`, and the cause indented by
  // four spaces. The spacing is part of the comparison.
  auto field_error = [](const std::string& where, const std::string& cause) {
    return kPrefix + "invalid message field " + where + "\n\nCaused by:\n    " + cause;
  };
  // What follows this text is the leftover items, printed back as attributes. In the row that
  // repeats the word, one `unknown_fields` is used up and the second is reported. The form with `=
  // true` is reported whole.
  const std::string beside = "unknown attribute(s) beside unknown_fields: ";
  struct Case {
    const char* item;
    // A `std::string`, unlike `item`, because the expected texts are put together at run time.
    std::string text;
  };
  // A named field is reported as `S.u` and a positional one by its index, as `T.1`. Rows with two
  // mistakes fix which error wins, so reordering the checks in the derive changes these texts.
  const Case cases[] = {
      {"struct S { #[velto(unknown_fields, tag = 1)] u: F }",
       field_error("S.u", beside + "#[velto(tag = 1)]")},
      {"struct S { #[velto(int32)] #[velto(unknown_fields)] u: F }",
       field_error("S.u", beside + "#[velto(int32)]")},
      {"struct S { #[velto(unknown_fields, unknown_fields)] u: F }",
       field_error("S.u", beside + "#[velto(unknown_fields)]")},
      {"struct S { #[velto(unknown_fields = true)] u: F }",
       field_error("S.u", beside + "#[velto(unknown_fields = true)]")},
      {"struct T(#[velto(message)] M, #[velto(unknown_fields, optional)] F);",
       field_error("T.1", beside + "#[velto(optional)]")},
      {"struct S { #[velto(unknown_fields)] u: F, #[velto(unknown_fields)] v: F }",
       kPrefix + "message S has multiple fields marked unknown_fields"},
      // Field errors come first, then the duplicate tag, then the second unknown-fields field.
      {"struct S { #[velto(unknown_fields)] u: F, #[velto(unknown_fields)] v: F, w: i32 }",
       field_error("S.w", "no type attribute")},
      {"struct S { #[velto(unknown_fields)] u: F, #[velto(unknown_fields)] v: F, "
       "#[velto(bool, tag = 1)] a: bool, #[velto(bool, tag = 1)] b: bool }",
       kPrefix + "message S has multiple fields with tag 1"},
      // The word as a value or inside a list marks nothing: the field model reads the field.
      {"struct S { #[velto(oneof(unknown_fields))] u: F }",
       field_error("S.u", "oneof field is missing a tags attribute")},
      {"struct S { #[velto(int32, default = unknown_fields)] u: i32 }",
       field_error("S.u", "invalid default value attribute: default = unknown_fields")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Goes through the entry point that returns an `Expansion`, since `expand` above would record
    // the expected failure as a test error.
    Expansion out = message(c.item);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.text);
  }
  // A Oneof variant is no place for it.
  EXPECT_EQ(oneof("enum O { #[velto(unknown_fields)] A(F) }").text,
            kPrefix + "no type attribute for oneof field");
}

// A closed enumeration field routes a number that its enum does not name to the unknown
// fields, through the runtime's function of the field's kind; a struct without unknown fields
// merges it as any `int32`.
TEST(UnknownFieldsDerive, AClosedEnumerationFieldKeepsUnnamedNumbersThere) {
  // `items` is the inside of the `velto` attribute. The same items are expanded with and without
  // an unknown-fields field, so that field alone accounts for the difference.
  struct Case {
    const char* items;
    const char* merge;
  };
  // The enum may be given as a string or as a path; both end up as `<E>::is_valid`, and the angle
  // brackets take a longer path such as `a::E` too. A plain and an optional field share `merge`,
  // while a repeated one uses `merge_repeated`, here with `packed = false`. The tag is 1 because
  // `e` is the first field and sets none.
  const Case cases[] = {
      {"enumeration = \"E\", closed",
       "::velto::encoding::closed_enum::merge(1u32, wire_type, value, <E>::is_valid, "
       "&mut self.rest, buf, ctx)"},
      {"enumeration(E), optional, closed",
       "::velto::encoding::closed_enum::merge(1u32, wire_type, value, <E>::is_valid, "
       "&mut self.rest, buf, ctx)"},
      {"enumeration(a::E), repeated, packed = false, closed",
       "::velto::encoding::closed_enum::merge_repeated(1u32, wire_type, value, "
       "<a::E>::is_valid, &mut self.rest, buf, ctx)"},
  };
  for (const Case& c : cases) {
    std::string keeping = std::string("struct S { #[velto(") + c.items +
                          ")] e: T, #[velto(unknown_fields)] rest: ::velto::UnknownFields }";
    std::string plain = std::string("struct S { #[velto(") + c.items + ")] e: T }";
    EXPECT_TRUE(contains_tokens(expand(try_message, keeping.c_str()), test::tokens(c.merge)))
        << c.items;
    TokenStream out = expand(try_message, plain.c_str());
    // `closed` is accepted without unknown fields but leaves no trace of the closed runtime
    // functions. The check on the next line makes sure the field was generated with the `int32`
    // codec and not simply left out.
    EXPECT_FALSE(contains_tokens(out, test::tokens("closed_enum"))) << c.items;
    EXPECT_TRUE(contains_tokens(out, test::tokens("::velto::encoding::int32"))) << c.items;
  }
}

}  // namespace
}  // namespace velto
