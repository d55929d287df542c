// Compiled with the JSON output only (VELTO_WITH_JSON): velto-core's build script defines it
// with the crate's feature `json`.
#ifdef VELTO_WITH_JSON
#include "derive/json.h"

#include <utility>

#include "derive/bounds.h"
#include "derive/derives.h"
#include "field/attrs.h"
#include "field/codec.h"
#include "field/json_names.h"
#include "field/runtime_paths.h"
#include "field/text_name.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::json {

using syntax::fill;
using syntax::TokenTree;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace json_items {
namespace {

// The names of a member in JSON: the one written (its `json_name`, else `lower_camel` of its
// `.proto` name) and the `.proto` one (its `proto_name`, else `proto`), both also read.
struct Names {
  std::string json;
  std::string proto;
};

Names names_of(const field::Field& record, std::string proto) {
  if (record.proto_name()) proto = *record.proto_name();
  std::string json = record.json_name() ? *record.json_name() : field::lower_camel(proto);
  return {std::move(json), std::move(proto)};
}

TokenStream literal(const std::string& text) {
  return syntax::single(syntax::string_literal(text));
}

// The pattern of a member's names: one literal, or both joined by `|`.
TokenStream name_pattern(const Names& names) {
  TokenStream pattern = literal(names.json);
  if (names.proto == names.json) return pattern;
  pattern.push_back(TokenTree::punct('|'));
  pattern.push_back(syntax::string_literal(names.proto));
  return pattern;
}

// `impl<'de, GENERICS> ::velto::serde::Deserialize<'de> for ITEM<..> where .. { BODY }`.
Result<TokenStream> deserialize_impl(const syntax::DeriveInput& item, TokenStream body) {
  syntax::DeriveInput with_de = item;
  VELTO_TRY(de, fill(VELTO_TEMPLATE("'de"), {}));
  TokenStream& generics = with_de.generics.impl_generics;
  if (generics.empty()) {
    generics.push_back(TokenTree::punct('<'));
    syntax::append(generics, std::move(de));
    generics.push_back(TokenTree::punct('>'));
  } else {
    de.push_back(TokenTree::punct(','));
    generics.insert(generics.begin() + 1, de.begin(), de.end());
  }
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::serde::Deserialize<'de>"), {}));
  return impl_item(with_de, std::move(trait), std::move(body));
}

// `JsonMessage` through the derived fields, and serde's two traits through `JsonMessage`.
Result<TokenStream> message_traits(const syntax::DeriveInput& item, bool derived_form) {
  TokenStream output;
  if (derived_form) {
    VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::json::JsonMessage"), {}));
    VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
        fn write_json<__S: ::velto::serde::Serializer>(
            &self, serializer: __S, ctx: ::velto::json::WriteContext<'_>,
        ) -> ::core::result::Result<__S::Ok, __S::Error> {
          ::velto::json::__private::write_message(self, serializer, ctx)
        }
        fn read_json<'de, __D: ::velto::serde::Deserializer<'de>>(
            deserializer: __D, ctx: ::velto::json::ReadContext<'_>,
        ) -> ::core::result::Result<::core::option::Option<Self>, __D::Error> {
          ::velto::json::__private::read_message(deserializer, ctx)
        })"),
                         {}));
    VELTO_TRY(json_message, impl_item(item, std::move(trait), std::move(body)));
    syntax::append(output, std::move(json_message));
  }
  VELTO_TRY(ser_trait, fill(VELTO_TEMPLATE("::velto::serde::Serialize"), {}));
  VELTO_TRY(ser_body, fill(VELTO_TEMPLATE(R"(
      fn serialize<__S: ::velto::serde::Serializer>(&self, serializer: __S)
          -> ::core::result::Result<__S::Ok, __S::Error> {
        ::velto::json::JsonMessage::write_json(self, serializer,
            ::core::default::Default::default())
      })"),
                           {}));
  VELTO_TRY(serialize, impl_item(item, std::move(ser_trait), std::move(ser_body)));
  syntax::append(output, std::move(serialize));
  VELTO_TRY(de_body, fill(VELTO_TEMPLATE(R"(
      fn deserialize<__D: ::velto::serde::Deserializer<'de>>(deserializer: __D)
          -> ::core::result::Result<Self, __D::Error> {
        ::core::result::Result::map(
            ::velto::json::JsonMessage::read_json(deserializer,
                ::core::default::Default::default()),
            ::core::option::Option::unwrap_or_default)
      })"),
                          {}));
  VELTO_TRY(deserialize, deserialize_impl(item, std::move(de_body)));
  syntax::append(output, std::move(deserialize));
  return output;
}

// The statements that write and read one message field.
syntax::Status add_message_field(const Member& field, TokenStream& writes, TokenStream& reads) {
  Names names = names_of(*field.record, field::inferred_field_name(syntax::print(field.access)));
  VELTO_TRY(codec, field.record->json_codec());
  VELTO_CHECK(syntax::fill_into(
      VELTO_TEMPLATE("object.field(&self.#access, #json, #codec)?;"), writes,
      {{"access", field.access}, {"json", literal(names.json)}, {"codec", codec}}));
  return syntax::fill_into(
      VELTO_TEMPLATE(R"(
      if let ::core::option::Option::Some(tag) =
          reader.field(key, &mut self.#access, (#json, #proto), #tag, #codec)? {
        return ::core::result::Result::Ok(::core::option::Option::Some(tag));
      })"),
      reads,
      {{"access", field.access},
       {"json", literal(names.json)},
       {"proto", literal(names.proto)},
       {"tag", syntax::single(field::tag_literal(field.record->tags().front()))},
       {"codec", std::move(codec)}});
}

}  // namespace
}  // namespace json_items

using namespace json_items;

bool custom_json(const std::vector<syntax::Attribute>& attrs) {
  return item_word(attrs, "custom_json");
}

Result<TokenStream> message_items(const syntax::DeriveInput& unbounded,
                                  const std::vector<Member>& fields) {
  syntax::DeriveInput item = with_bounds(unbounded, runtime::path({"json", "JsonMessage"}));
  bool derived_form = !custom_json(item.attrs);
  TokenStream output;
  if (derived_form) {
    TokenStream writes;
    TokenStream reads;
    for (const Member& field : fields)
      VELTO_CHECK(add_message_field(field, writes, reads));
    VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::json::__private::JsonFields"), {}));
    VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
        fn write_json_fields<__M: ::velto::serde::ser::SerializeMap>(
            &self, object: &mut ::velto::json::__private::ObjectWriter<'_, __M>,
        ) -> ::core::result::Result<(), __M::Error> {
          #writes
          ::core::result::Result::Ok(())
        }
        fn read_json_field<'de, __A: ::velto::serde::de::MapAccess<'de>>(
            &mut self, key: &str,
            reader: &mut ::velto::json::__private::FieldReader<'_, '_, __A>,
        ) -> ::core::result::Result<::core::option::Option<u32>, __A::Error> {
          #reads
          ::core::result::Result::Ok(::core::option::Option::None)
        })"),
                         {{"writes", std::move(writes)}, {"reads", std::move(reads)}}));
    VELTO_TRY(fields_impl, impl_item(item, std::move(trait), std::move(body)));
    syntax::append(output, std::move(fields_impl));
  }
  VELTO_TRY(traits, message_traits(item, derived_form));
  syntax::append(output, std::move(traits));
  return output;
}

Result<TokenStream> oneof_items(const syntax::DeriveInput& unbounded,
                                const std::vector<Member>& variants) {
  syntax::DeriveInput item = with_bounds(unbounded, runtime::path({"json", "JsonMessage"}));
  TokenStream writes;
  TokenStream reads;
  for (const Member& variant : variants) {
    Names names =
        names_of(*variant.record, field::inferred_variant_name(syntax::print(variant.access)));
    VELTO_TRY(codec, variant.record->json_codec());
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("Self::#variant(ref value) => object.member(value, #json, #codec),"), writes,
        {{"variant", variant.access}, {"json", literal(names.json)}, {"codec", codec}}));
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE(R"(
        #names => {
          if let ::core::option::Option::Some(value) =
              reader.member(#json, slot.is_some(), #codec)? {
            *slot = ::core::option::Option::Some(Self::#variant(value));
          }
          ::core::result::Result::Ok(::core::option::Option::Some(#tag))
        })"),
        reads,
        {{"names", name_pattern(names)},
         {"json", literal(names.json)},
         {"codec", std::move(codec)},
         {"variant", variant.access},
         {"tag", syntax::single(field::tag_literal(variant.record->tags().front()))}}));
  }
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::json::__private::JsonOneof"), {}));
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      fn write_json_member<__M: ::velto::serde::ser::SerializeMap>(
          &self, object: &mut ::velto::json::__private::ObjectWriter<'_, __M>,
      ) -> ::core::result::Result<(), __M::Error> {
        match *self { #writes }
      }
      fn read_json_member<'de, __A: ::velto::serde::de::MapAccess<'de>>(
          slot: &mut ::core::option::Option<Self>, key: &str,
          reader: &mut ::velto::json::__private::FieldReader<'_, '_, __A>,
      ) -> ::core::result::Result<::core::option::Option<u32>, __A::Error> {
        match key {
          #reads
          _ => ::core::result::Result::Ok(::core::option::Option::None),
        }
      })"),
                       {{"writes", std::move(writes)}, {"reads", std::move(reads)}}));
  return impl_item(item, std::move(trait), std::move(body));
}

}  // namespace velto::json

#endif
