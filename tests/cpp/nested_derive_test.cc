// Whole expansions with nested fields: a message whose oneof field takes the place of its
// smallest tag and routes all of its tags to one arm, and a Oneof enum of a message and a
// group variant.
#include "derive/derives.h"
#include "test_util.h"

namespace velto {
namespace {

// Tokenizes the item and hands it to the worker, which comes in as a plain function pointer so
// that one helper serves both try_message and try_oneof. The caller gets the tokens themselves,
// ready to be compared with the expected source text.
TokenStream expand(Result<TokenStream> (*worker)(const TokenStream&), const char* item) {
  Result<TokenStream> out = worker(test::tokens(item));
  // The streamed text is built only when the check fails, so a failing run prints the item that
  // was turned down with the rendered error under it, and a passing run never asks for an error.
  EXPECT_TRUE(out.ok()) << item << "\n" << (out.ok() ? "" : out.error().render());
  // EXPECT_TRUE records a failure and goes on, so the result is tested again before value() is
  // read. After an error the caller goes on with an empty stream in place of the expansion.
  return out.ok() ? out.value() : TokenStream{};
}

// The fields are declared as items, then choice, but choice comes first in encoding, merging,
// length, clear and Default, because its smallest tag is 1 and items has tag 4. Debug alone keeps
// the declared order.
TEST(NestedDerive, MessageWithAGroupAndAOneofField) {
  // With the oneof's tags listed as 3, 1, the expansion shows where each order counts: the merge
  // arm reads 3u32 | 1u32 and the mismatch text says 3, 1, both as written, whereas the
  // compile-time check is given the sorted list 1, 3. The group's tag is the string "4" here and
  // comes out as the literal 4u32.
  const char* item = R"(
      struct Outer {
        #[velto(group, repeated, tag = "4")] items: Vec<Item>,
        #[velto(oneof = "Choice", tags = "3, 1")] choice: Option<Choice>,
      })";
  // Both tags of the oneof lead to one arm, which passes tag on so that Choice::merge can pick the
  // variant. Each field's arm runs through in_field, which adds the struct and field name to an
  // error and leaves Ok alone; an unknown tag goes to skip_field without that wrapping. clear sets
  // the oneof to None but empties the Vec in place. The closing const item stops the Rust build
  // with a panic when the listed tags and those of Choice disagree, for example if Choice carried
  // 1 and 4.
  const char* expected = R"(
      impl ::velto::Message for Outer {
        #[inline]
        fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
          self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
        }
        #[allow(unused_variables)]
        fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut,
            lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
          if let Some(ref oneof) = self.choice { oneof.encode_in(buf, lengths) }
          for msg in &self.items { ::velto::encoding::group::encode_in(4u32, msg, buf, lengths); }
        }
        #[allow(unused_variables)]
        fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
            buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
            -> ::core::result::Result<(), ::velto::DecodeError> {
          const STRUCT_NAME: &'static str = stringify!(Outer);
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
            3u32 | 1u32 => {
              let mut value = &mut self.choice;
              in_field(Choice::merge(value, tag, wire_type, buf, ctx), stringify!(choice))
            },
            4u32 => {
              let mut value = &mut self.items;
              in_field(::velto::encoding::group::merge_repeated(tag, wire_type, value, buf, ctx), stringify!(items))
            },
            _ => ::velto::encoding::skip_field(wire_type, tag, buf, ctx),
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
          if let Some(ref oneof) = self.choice { len += oneof.encoded_len_in(lengths); }
          len += ::velto::encoding::group::encoded_len_repeated_in(4u32, &self.items, lengths);
          len
        }
        fn clear(&mut self) {
          self.choice = ::core::option::Option::None;
          self.items.clear();
        }
      }
      impl ::core::default::Default for Outer {
        fn default() -> Self {
          Outer {
            choice: ::core::default::Default::default(),
            items: ::core::default::Default::default(),
          }
        }
      }
      impl ::core::fmt::Debug for Outer {
        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
          let mut builder = f.debug_struct(stringify!(Outer));
          builder.field(stringify!(items), &&self.items);
          builder.field(stringify!(choice), &&self.choice);
          builder.finish()
        }
      }
      const _: () = if !::velto::oneof_tags::same(&[1u32, 3u32], Choice::__VELTO_VARIANT_TAGS) {
        ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new(
            "message Outer: oneof field choice lists tags 3, 1 but the variants of Choice carry tags ",
            Choice::__VELTO_VARIANT_TAGS).as_str())
      };)";
  // The comparison is by tokens, so line breaks and indentation in the raw string are free, but a
  // comma, an attribute or the order of two match arms is not. A change to what the derive emits
  // has to be repeated in the expected text.
  test::expect_tokens(expand(try_message, item), expected);
}

// The variants are declared with tag 3, then tag 1. The match arms keep that order, while
// __VELTO_VARIANT_TAGS is sorted to 1, 3. The message derive sorts its own list for the
// compile-time check too, so the two can be compared whatever order either was written in.
TEST(NestedDerive, OneofOfAMessageAndAGroup) {
  // Nested is boxed and Grouped is not, but both get the same shape of code: the word boxed leaves
  // no mark on the expansion, since &*value and the merge calls do not name the payload's type.
  const char* item = R"(
      enum Choice {
        #[velto(group, tag = "3")] Grouped(Item),
        #[velto(message, boxed, tag = "1")] Nested(Box<Inner>),
      })";
  // When the field already holds the variant of the incoming tag, merge works on that payload in
  // place. Otherwise it fills a default value and stores it only if decoding succeeds: with
  // Grouped held and tag 1 arriving, a failure leaves Grouped as it was. A tag that no variant
  // has, say 7, gives the error "invalid Choice tag: 7". Encoding and length match on *self, so
  // just the held variant is written or counted. group::merge is given the tag, message::merge is
  // not.
  const char* expected = R"(
      impl Choice {
        #[doc(hidden)]
        pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[1u32, 3u32];
        #[doc = r" Encodes the message to a buffer."]
        #[inline]
        pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
          self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
        }
        #[doc(hidden)]
        #[allow(unused_variables)]
        pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut,
            lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
          match *self {
            Choice::Grouped(ref value) => {
              ::velto::encoding::group::encode_in(3u32, &*value, buf, lengths);
            },
            Choice::Nested(ref value) => {
              ::velto::encoding::message::encode_in(1u32, &*value, buf, lengths);
            },
          }
        }
        #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
        pub fn merge(field: &mut ::core::option::Option<Choice>, tag: u32,
            wire_type: ::velto::encoding::wire_type::WireType,
            buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
            -> ::core::result::Result<(), ::velto::DecodeError> {
          match tag {
            3u32 => {
              match field {
                ::core::option::Option::Some(Choice::Grouped(ref mut value)) => {
                  ::velto::encoding::group::merge(tag, wire_type, value, buf, ctx)
                },
                _ => {
                  let mut owned_value = ::core::default::Default::default();
                  let value = &mut owned_value;
                  let result = ::velto::encoding::group::merge(tag, wire_type, value, buf, ctx);
                  if result.is_ok() { *field = ::core::option::Option::Some(Choice::Grouped(owned_value)); }
                  result
                },
              }
            },
            1u32 => {
              match field {
                ::core::option::Option::Some(Choice::Nested(ref mut value)) => {
                  ::velto::encoding::message::merge(wire_type, value, buf, ctx)
                },
                _ => {
                  let mut owned_value = ::core::default::Default::default();
                  let value = &mut owned_value;
                  let result = ::velto::encoding::message::merge(wire_type, value, buf, ctx);
                  if result.is_ok() { *field = ::core::option::Option::Some(Choice::Nested(owned_value)); }
                  result
                },
              }
            },
            _ => ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(
                concat!("invalid ", stringify!(Choice), " tag: {}"), tag))),
          }
        }
        #[doc = r" Returns the encoded length of the message without a length delimiter."]
        #[inline]
        pub fn encoded_len(&self) -> usize {
          self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
        }
        #[doc(hidden)]
        #[inline]
        #[allow(unused_variables)]
        pub fn encoded_len_in(&self,
            lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
          let mut len = 0;
          match *self {
            Choice::Grouped(ref value) => {
              len += ::velto::encoding::group::encoded_len_in(3u32, &*value, lengths);
            },
            Choice::Nested(ref value) => {
              len += ::velto::encoding::message::encoded_len_in(1u32, &*value, lengths);
            },
          }
          len
        }
      }
      impl ::core::fmt::Debug for Choice {
        fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
          match *self {
            Choice::Grouped(ref value) => {
              let wrapper = &*value;
              f.debug_tuple(stringify!(Grouped)).field(&wrapper).finish()
            },
            Choice::Nested(ref value) => {
              let wrapper = &*value;
              f.debug_tuple(stringify!(Nested)).field(&wrapper).finish()
            },
          }
        }
      })";
  // An exact match also pins what is left out: unlike the expansion of a message, that of a oneof
  // has no Default impl and no clear method, and encode, merge and encoded_len are inherent
  // methods of Choice.
  test::expect_tokens(expand(try_oneof, item), expected);
}

}  // namespace
}  // namespace velto
