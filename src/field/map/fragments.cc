// The code of a map field: one table of templates, a row for the value cases that pass the
// value type's default (enumerations, whose default is the enum's first variant rather than
// zero) and a row for the others (scalars, bytes and messages), filled from one set of
// variables per record.
#include <string>
#include <vector>

#include "field/codec.h"
#include "field/map/map.h"
#include "field/text_codec.h"
#include "syntax/quote.h"

namespace velto::field::map {

namespace {

using syntax::Binding;

// Rows: the value cases without and with the default; columns: `Encode`, `Merge` and
// `EncodedLen`, the order of `Operation`. Key codec first, then value codec; `encode` passes
// each side's `encode` before its `encoded_len`. A map arrives as length-delimited entries:
// any other wire type is rejected before the entry is read; the first entry into an empty map
// sizes it for the entries of the field that the rest of the message holds.
static_assert(static_cast<int>(Operation::Encode) == 0 && static_cast<int>(Operation::Merge) == 1 &&
                  static_cast<int>(Operation::EncodedLen) == 2,
              "the columns of the map table are the first three operations");
constexpr const char* kFragments[2][3] = {
    {
        R"(
        ::velto::encoding::#map_mod::encode(
            ::velto::encoding::#key_mod::encode, ::velto::encoding::#key_mod::encoded_len,
            ::velto::encoding::#value_mod::encode, ::velto::encoding::#value_mod::encoded_len,
            #tag, &#place, buf);)",
        R"(
        ::velto::encoding::wire_type::check_wire_type(
            ::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)
        .and_then(|()| {
          ::velto::encoding::#map_mod::reserve_run(#tag, &mut #place, buf, ctx);
          ::velto::encoding::#map_mod::merge(
              ::velto::encoding::#key_mod::merge, ::velto::encoding::#value_mod::merge,
              &mut #place, buf, ctx)
        }))",
        R"(
        len += ::velto::encoding::#map_mod::encoded_len(
            ::velto::encoding::#key_mod::encoded_len, ::velto::encoding::#value_mod::encoded_len,
            #tag, &#place);)",
    },
    {
        R"(
        ::velto::encoding::#map_mod::encode_with_default(
            ::velto::encoding::#key_mod::encode, ::velto::encoding::#key_mod::encoded_len,
            ::velto::encoding::int32::encode, ::velto::encoding::int32::encoded_len,
            &(#enum_path::default() as i32), #tag, &#place, buf);)",
        R"(
        ::velto::encoding::wire_type::check_wire_type(
            ::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)
        .and_then(|()| {
          ::velto::encoding::#map_mod::reserve_run(#tag, &mut #place, buf, ctx);
          ::velto::encoding::#map_mod::merge_with_default(
              ::velto::encoding::#key_mod::merge, ::velto::encoding::int32::merge,
              #enum_path::default() as i32, &mut #place, buf, ctx)
        }))",
        R"(
        len += ::velto::encoding::#map_mod::encoded_len_with_default(
            ::velto::encoding::#key_mod::encoded_len, ::velto::encoding::int32::encoded_len,
            &(#enum_path::default() as i32), #tag, &#place);)",
    },
};

// The variables of every row; a row uses those it names.
std::vector<Binding> variables(const Field& field, const TokenStream& place) {
  std::vector<Binding> vars;
  vars.reserve(6);
  vars.push_back({"map_mod", syntax::ident_stream(field.map_ty.module())});
  vars.push_back({"key_mod", syntax::ident_stream(field.key_ty.module())});
  vars.push_back({"tag", syntax::single(tag_literal(field.tag))});
  vars.push_back({"place", place});
  if (field.value_ty.is_enumeration()) {
    vars.push_back({"enum_path", field.value_ty.scalar_ty().enum_path().to_tokens()});
  } else {
    const char* value_mod =
        field.value_ty.is_message() ? "message" : field.value_ty.scalar_ty().module();
    vars.push_back({"value_mod", syntax::ident_stream(value_mod)});
  }
  return vars;
}

// The `Encode`, `Merge` or `EncodedLen` fragment of `field`.
Result<TokenStream> codec_fragment(const Field& field, Operation operation,
                                   const TokenStream& place) {
  const char* text =
      kFragments[field.value_ty.is_enumeration() ? 1 : 0][static_cast<std::size_t>(operation)];
  return syntax::fill(syntax::cached_template(text), variables(field, place));
}

// The `TextPrint` or `TextMerge` fragment of `field`: entries through the key's and the
// value's text codecs.
Result<TokenStream> text_fragment(const Field& field, Operation operation,
                                  const TokenStream& place) {
  VELTO_TRY(key_codec, text_codec(field.key_ty));
  TokenStream value_codec = message_text_codec();
  if (!field.value_ty.is_message()) {
    VELTO_TRY(scalar_codec, text_codec(field.value_ty.scalar_ty(), field.closed));
    value_codec = std::move(scalar_codec);
  }
  const Result<syntax::Template>& text =
      operation == Operation::TextPrint
          ? VELTO_TEMPLATE("::velto::text::map::print(p, name, &#place, #key, #value);")
          : VELTO_TEMPLATE("::velto::text::map::merge(p, #place, #key, #value)");
  return syntax::fill(
      text, {{"place", place}, {"key", std::move(key_codec)}, {"value", std::move(value_codec)}});
}

// `MapOf(KEY, VALUE)`: the JSON codecs of the key, written as a member name, and of the value.
Result<TokenStream> json_codec(const Field& field) {
  TokenStream value;
  if (field.value_ty.is_message()) {
    VELTO_TRY(message, syntax::fill(VELTO_TEMPLATE("::velto::json::__private::Msg"), {}));
    value = std::move(message);
  } else {
    VELTO_TRY(scalar, field.value_ty.scalar_ty().json_codec(field.utf8_unchecked));
    value = std::move(scalar);
  }
  VELTO_TRY(key, field.key_ty.json_codec());
  return syntax::fill(VELTO_TEMPLATE("::velto::json::__private::MapOf(#key, #value)"),
                      {{"key", std::move(key)}, {"value", std::move(value)}});
}

}  // namespace

Result<Maybe<TokenStream>> Field::merge_keeping_unknown(const TokenStream& place,
                                                        const TokenStream& unknown) const {
  if (!closed) return Maybe<TokenStream>();
  std::vector<Binding> vars = variables(*this, place);
  vars.push_back({"unknown", unknown});
  VELTO_TRY(merge, syntax::fill(VELTO_TEMPLATE(R"(
      ::velto::encoding::wire_type::check_wire_type(
          ::velto::encoding::wire_type::WireType::LengthDelimited, wire_type)
      .and_then(|()| ::velto::encoding::#map_mod::merge_closed(
          ::velto::encoding::#key_mod::merge, ::velto::encoding::int32::merge,
          #enum_path::default() as i32, <#enum_path>::is_valid, #tag, &mut #place, #unknown,
          buf, ctx)))"),
                                std::move(vars)));
  return Maybe<TokenStream>(std::move(merge));
}

TokenStream ident(const char* name) {
  return syntax::single(syntax::TokenTree::ident(name));
}

Result<TokenStream> Field::fragment(Operation operation, const TokenStream& place) const {
  switch (operation) {
    case Operation::Encode:
    case Operation::Merge:
    case Operation::EncodedLen:
      return codec_fragment(*this, operation, place);
    case Operation::Clear:
      return syntax::fill(VELTO_TEMPLATE("#place.clear()"), {{"place", place}});
    case Operation::Default:
      return model_default();
    case Operation::TextPrint:
    case Operation::TextMerge:
      return text_fragment(*this, operation, place);
    case Operation::Json:
      return json_codec(*this);
    case Operation::Debug:
      break;
  }
  return debug(place);
}

}  // namespace velto::field::map
