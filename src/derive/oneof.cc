// The Oneof derive: the functions through which a message's oneof field encodes, merges and
// measures the member that is set, and its Debug output. Arms follow declaration order. A tag
// that no variant carries is a `DecodeError`, never a panic. The variants' tags, sorted, are a
// hidden constant against which a message's oneof field checks its list at compile time. With
// `#[velto(tag_list)]` on the enum it lists the variants' tags too, as `TAGS`, through which a
// message that keeps unknown fields keeps a listed tag that no variant carries, and writes
// `merge_keeping_unknown`, through which such a message merges the oneof: a closed
// enumeration variant's number that the enumeration does not name goes to the unknown fields.
#include <string>
#include <utility>

#include "derive/bounds.h"
#include "derive/derives.h"
#include "derive/json.h"
#include "derive/parts.h"
#include "field/attr_record.h"
#include "field/codec.h"
#include "field/field.h"
#include "field/runtime_paths.h"
#include "field/tag_pattern.h"
#include "field/text_name.h"
#include "field/type_fit.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto {

using syntax::Error;
using syntax::fill;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace oneof_derive {
namespace {

struct OneofVariant {
  TokenStream ident;
  field::Field record;
  std::uint32_t tag;
  // The last identifier of the variant's type, which names a group in the text format.
  std::string type_name;
};

std::size_t field_count(const syntax::Variant& variant) {
  return variant.form == syntax::FieldForm::Unit ? 0 : variant.fields.size();
}

// The variant's record; with diagnostics, an error when its field's type does not fit its kind.
Result<field::Field> read_oneof_record(const syntax::Variant& variant,
                                       const Result<field::AttrRecord>& attrs,
                                       [[maybe_unused]] const Diagnostics* more) {
  if (field_count(variant) != 1) return Error("Oneof enum variants must have a single field");
  if (!attrs.ok()) return attrs.error();
  VELTO_TRY(record, field::Field::new_oneof(attrs.value()));
#ifdef VELTO_WITH_DIAGNOSTICS
  if (more) VELTO_CHECK(field::check_type_fit(record.expected_type(), variant.fields[0].ty));
#endif
  return std::move(record);
}

// The variants' records in declaration order; with diagnostics every variant is read, whatever
// the variants before it answered.
Result<std::vector<OneofVariant>> read_oneof_variants(const syntax::DeriveInput& item,
                                                      ItemErrors& errors) {
  std::vector<OneofVariant> variants;
  variants.reserve(item.variants.size());
  for (const syntax::Variant& variant : item.variants) {
    Result<field::AttrRecord> attrs = field::AttrRecord::of_attrs(variant.attrs);
    Result<field::Field> record = read_oneof_record(variant, attrs, errors.more());
    if (!record.ok()) {
      Error error =
          record.take_error().at(declared_at(variant.attrs, syntax::place_of(variant.ident)));
      if (errors.stop_at(std::move(error))) break;
#ifdef VELTO_WITH_DIAGNOSTICS
      if (errors.more() && attrs.ok()) add_word_hints(attrs.value(), *errors.more());
#endif
      continue;
    }
    std::uint32_t tag = record.value().tags().front();
    variants.push_back({syntax::single(variant.ident), std::move(record.value()), tag,
                        field::last_type_ident(variant.fields[0].ty)});
  }
  VELTO_CHECK(errors.status());
  return variants;
}

syntax::Status check_unique_variant_tags(const syntax::DeriveInput& item,
                                         const std::vector<OneofVariant>& variants) {
  std::vector<std::uint32_t> tags;
  tags.reserve(variants.size());
  for (const OneofVariant& v : variants)
    tags.push_back(v.tag);
  Maybe<std::uint32_t> repeated = first_repeated(tags);
  if (!repeated) return syntax::success();
  return Error("invalid oneof " + syntax::print(item.ident) + ": multiple variants have tag " +
               std::to_string(*repeated));
}

struct OneofArms {
  TokenStream encode;
  std::vector<TokenStream> merge;  // one arm per variant
  TokenStream encoded_len;
  TokenStream debug;
};

// A variant's member is merged in place when the oneof holds it, else into a new value that
// replaces the oneof's only when it decodes (a statement, not a closure, which would cost the
// compiler a body per variant): the `match` that does it, for the variant's `merge`
// expression (binary or text) on `value`.
Result<TokenStream> member_merge(const TokenStream& ident, const OneofVariant& v,
                                 TokenStream merge) {
  return fill(VELTO_TEMPLATE(R"(
      match field {
        ::core::option::Option::Some(#ident::#variant(ref mut value)) => { #merge },
        _ => {
          let mut owned_value = ::core::default::Default::default();
          let value = &mut owned_value;
          let result = #merge;
          if result.is_ok() {
            *field = ::core::option::Option::Some(#ident::#variant(owned_value));
          }
          result
        },
      })"),
              {{"ident", ident}, {"variant", v.ident}, {"merge", std::move(merge)}});
}

// The arm of a variant, selected by its tag.
Result<TokenStream> oneof_merge_arm(const TokenStream& ident, const OneofVariant& v) {
  VELTO_TRY(merge, v.record.merge(syntax::single(syntax::TokenTree::ident("value"))));
  VELTO_TRY(member, member_merge(ident, v, std::move(merge)));
  return fill(VELTO_TEMPLATE("#tag => { #member },"),
              {{"tag", syntax::single(field::tag_literal(v.tag))}, {"member", std::move(member)}});
}

Result<OneofArms> oneof_arms(const TokenStream& ident, const std::vector<OneofVariant>& variants,
                             bool with_debug) {
  OneofArms arms;
  VELTO_TRY(place, fill(VELTO_TEMPLATE("*value"), {}));
  for (const OneofVariant& v : variants) {
    VELTO_TRY(encode, v.record.encode(place));
    VELTO_TRY(encode_arm,
              fill(VELTO_TEMPLATE("#ident::#variant(ref value) => { #encode },"),
                   {{"ident", ident}, {"variant", v.ident}, {"encode", std::move(encode)}}));
    VELTO_TRY(merge, oneof_merge_arm(ident, v));
    VELTO_TRY(length, v.record.encoded_len(place));
    VELTO_TRY(length_arm,
              fill(VELTO_TEMPLATE("#ident::#variant(ref value) => { #length },"),
                   {{"ident", ident}, {"variant", v.ident}, {"length", std::move(length)}}));
    syntax::append(arms.encode, std::move(encode_arm));
    arms.merge.push_back(std::move(merge));
    syntax::append(arms.encoded_len, std::move(length_arm));
    if (!with_debug) continue;
    VELTO_TRY(wrapper, v.record.debug(place));
    VELTO_TRY(debug_arm,
              fill(VELTO_TEMPLATE(R"(
        #ident::#variant(ref value) => {
          let wrapper = #wrapper;
          f.debug_tuple(stringify!(#variant)).field(&wrapper).finish()
        },)"),
                   {{"ident", ident}, {"variant", v.ident}, {"wrapper", std::move(wrapper)}}));
    syntax::append(arms.debug, std::move(debug_arm));
  }
  return arms;
}

std::vector<std::uint32_t> variant_tags(const std::vector<OneofVariant>& variants) {
  std::vector<std::uint32_t> tags;
  tags.reserve(variants.size());
  for (const OneofVariant& v : variants)
    tags.push_back(v.tag);
  return tags;
}

// `pub const TAGS: &[u32] = &[TAG, ...];`, the variants' tags in declaration order.
Result<TokenStream> tags_const(const std::vector<OneofVariant>& variants) {
  return fill(VELTO_TEMPLATE(R"(
      #[doc = r" The tags of the variants, in declaration order."]
      pub const TAGS: &[u32] = &[#tags];)"),
              {{"tags", field::tag_literals(variant_tags(variants))}});
}

// The variants' tags in ascending order, against which a message's oneof field checks its
// `tags` list at compile time.
Result<TokenStream> variant_tags_const(const std::vector<OneofVariant>& variants) {
  return fill(VELTO_TEMPLATE(R"(
      #[doc(hidden)]
      pub const __VELTO_VARIANT_TAGS: &'static [u32] = &[#tags];)"),
              {{"tags", field::tag_literals(field::ascending(variant_tags(variants)))}});
}

// The arm of a variant in `merge_keeping_unknown`, for a closed enumeration variant: its
// number is read into an `Option<i32>`, which stays empty when the number went to `unknown`,
// and the oneof takes the variant only when it holds one. Nothing for any other variant.
Result<Maybe<TokenStream>> keeping_unknown_arm(const TokenStream& ident, const OneofVariant& v) {
  VELTO_TRY(merge,
            v.record.merge_keeping_unknown(syntax::single(syntax::TokenTree::ident("value")),
                                           syntax::single(syntax::TokenTree::ident("unknown"))));
  if (!merge) return Maybe<TokenStream>();
  VELTO_TRY(arm, fill(VELTO_TEMPLATE(R"(
      #tag => {
        let mut number = ::core::option::Option::None;
        let value = &mut number;
        let result = #merge;
        if let ::core::option::Option::Some(number) = number {
          *field = ::core::option::Option::Some(#ident::#variant(number));
        }
        result
      },)"),
                      {{"tag", syntax::single(field::tag_literal(v.tag))},
                       {"ident", ident},
                       {"variant", v.ident},
                       {"merge", std::move(*merge)}}));
  return Maybe<TokenStream>(std::move(arm));
}

// `merge_keeping_unknown`, which a message that keeps its unknown fields calls for a oneof
// field (written with `TAGS`): the closed enumeration variants' arms, and `merge` for every
// other tag.
Result<TokenStream> merge_keeping_unknown_fn(const syntax::DeriveInput& item,
                                             const std::vector<OneofVariant>& variants) {
  TokenStream arms;
  for (const OneofVariant& v : variants) {
    VELTO_TRY(arm, keeping_unknown_arm(syntax::single(item.ident), v));
    if (arm) syntax::append(arms, std::move(*arm));
  }
  return fill(VELTO_TEMPLATE(R"(
      #[doc = r" `merge` for a message that keeps its unknown fields in `unknown`: a number of a"]
      #[doc = r" closed enumeration member that its enumeration does not name goes there, and"]
      #[doc = r" the oneof stays as it was."]
      pub fn merge_keeping_unknown(field: &mut ::core::option::Option<#ident #type_generics>,
          tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
          buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,
          unknown: &mut ::velto::UnknownFields)
          -> ::core::result::Result<(), ::velto::DecodeError> {
        match tag {
          #arms
          _ => Self::merge(field, tag, wire_type, buf, ctx),
        }
      })"),
              {{"ident", syntax::single(item.ident)},
               {"type_generics", item.generics.type_generics},
               {"arms", std::move(arms)}});
}

// What `merge` answers for a tag that no variant carries.
Result<TokenStream> invalid_tag(const syntax::DeriveInput& item) {
  return fill(VELTO_TEMPLATE(R"(
      ::core::result::Result::Err(::velto::DecodeError::new(::velto::alloc::format!(
          concat!("invalid ", stringify!(#ident), " tag: {}"), tag))))"),
              {{"ident", syntax::single(item.ident)}});
}

// The parameters of `merge` and of its parts' functions.
Result<TokenStream> merge_parameters(const syntax::DeriveInput& item) {
  return fill(
      VELTO_TEMPLATE(R"(
      (field: &mut ::core::option::Option<#ident #type_generics>, tag: u32,
          wire_type: ::velto::encoding::wire_type::WireType, buf: &mut impl ::velto::bytes::Buf,
          ctx: ::velto::encoding::DecodeContext,)
          -> ::core::result::Result<(), ::velto::DecodeError>)"),
      {{"ident", syntax::single(item.ident)}, {"type_generics", item.generics.type_generics}});
}

// The arms of `merge`: the variants' arms; or, for more than `part_size` variants, arms that
// route each part's tags to a function `__velto_merge_INDEX` holding that part's arms, which go
// to `functions`.
Result<TokenStream> merge_arms(const syntax::DeriveInput& item,
                               const std::vector<OneofVariant>& variants, const OneofArms& arms,
                               TokenStream& functions) {
  TokenStream out;
  if (variants.size() <= part_size) {
    for (const TokenStream& arm : arms.merge)
      syntax::append(out, arm);
    return out;
  }
  VELTO_TRY(parameters, merge_parameters(item));
  VELTO_TRY(invalid, invalid_tag(item));
  std::size_t index = 0;
  for (const auto& range : part_ranges(variants.size())) {
    TokenStream part_arms;
    std::vector<std::uint32_t> tags;
    for (std::size_t i = range.first; i < range.second; ++i) {
      syntax::append(part_arms, arms.merge[i]);
      tags.push_back(variants[i].tag);
    }
    TokenStream name = part_method("merge", index++);
    VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE(R"(
        fn #name #parameters { match tag { #arms _ => #invalid, } })"),
                                  functions,
                                  {{"name", name},
                                   {"parameters", parameters},
                                   {"arms", std::move(part_arms)},
                                   {"invalid", invalid}}));
    VELTO_TRY(pattern, field::tag_pattern(tags));
    if (pattern.guard) {
      pattern.pattern.push_back(syntax::TokenTree::ident("if"));
      syntax::append(pattern.pattern, std::move(*pattern.guard));
    }
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("#pattern => Self::#name(field, tag, wire_type, buf, ctx),"), out,
        {{"pattern", std::move(pattern.pattern)}, {"name", std::move(name)}}));
  }
  return out;
}

// The body of `encoded_len_in`: the arms add the held variant's length to `len`; an enum
// without variants has no value to measure, and its empty `match` is the whole body.
Result<TokenStream> encoded_len_body(const OneofArms& arms) {
  if (arms.encoded_len.empty()) return fill(VELTO_TEMPLATE("match *self {}"), {});
  return fill(VELTO_TEMPLATE("let mut len = 0; match *self { #arms } len"),
              {{"arms", arms.encoded_len}});
}

// The inherent implementation: `tag_items` (`TAGS` when asked for, and the hidden sorted
// tags), the three functions, and the functions of the parts of a large enum's `merge`.
Result<TokenStream> oneof_inherent_impl(const syntax::DeriveInput& item, TokenStream tag_items,
                                        const std::vector<OneofVariant>& variants,
                                        const OneofArms& arms) {
  TokenStream functions;
  VELTO_TRY(routed, merge_arms(item, variants, arms, functions));
  VELTO_TRY(parameters, merge_parameters(item));
  VELTO_TRY(invalid, invalid_tag(item));
  VELTO_TRY(length_body, encoded_len_body(arms));
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      #tag_items
      #[doc = r" Encodes the message to a buffer."]
      #[inline]
      pub fn encode(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_in(buf, &mut ::velto::encoding::length_cache::Fresh)
      }
      #[doc(hidden)]
      #[allow(unused_variables)]
      pub fn encode_in(&self, buf: &mut impl ::velto::bytes::BufMut,
          lengths: &mut impl ::velto::encoding::length_cache::LengthSource) {
        match *self { #encode_arms }
      }
      #[doc = r" Decodes an instance of the message from a buffer, and merges it into self."]
      pub fn merge #parameters {
        match tag {
          #merge_arms
          _ => #invalid,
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
        #length_body
      }
      #functions)"),
                       {{"tag_items", std::move(tag_items)},
                        {"encode_arms", arms.encode},
                        {"parameters", std::move(parameters)},
                        {"merge_arms", std::move(routed)},
                        {"invalid", std::move(invalid)},
                        {"length_body", std::move(length_body)},
                        {"functions", std::move(functions)}}));
  return impl_item(item, TokenStream{}, std::move(body));
}

#ifdef VELTO_WITH_TEXT
// A variant's name in the text format: its `proto_name` item, else its identifier in snake
// case; a group's type name where that name is the type's in lowercase.
std::string variant_text_name(const OneofVariant& v) {
  std::string name = v.record.proto_name() ? *v.record.proto_name()
                                           : field::inferred_variant_name(syntax::print(v.ident));
  return field::text_field_name(std::move(name), v.record.text_named_by_type(), v.type_name);
}

// `print_text`, which writes the member that is set, and `merge_text`, which reads the member
// that a name calls and answers `None` for a name that no variant has. A member read into a
// oneof holding another starts from its default, as in `merge`.
Result<TokenStream> oneof_text_functions(const syntax::DeriveInput& item,
                                         const std::vector<OneofVariant>& variants) {
  TokenStream ident = syntax::single(item.ident);
  VELTO_TRY(place, fill(VELTO_TEMPLATE("*value"), {}));
  TokenStream value = syntax::single(syntax::TokenTree::ident("value"));
  TokenStream print_arms;
  TokenStream merge_arms;
  for (const OneofVariant& v : variants) {
    const std::string written = variant_text_name(v);
    TokenStream name = syntax::single(syntax::string_literal(written));
    VELTO_TRY(print, v.record.fragment(field::Operation::TextPrint, place));
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("#ident::#variant(ref value) => { let name: &str = #name; #print },"),
        print_arms,
        {{"ident", ident}, {"variant", v.ident}, {"name", name}, {"print", std::move(print)}}));
    VELTO_TRY(merge, v.record.fragment(field::Operation::TextMerge, value));
    VELTO_TRY(member, member_merge(ident, v, std::move(merge)));
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("#names => ::core::option::Option::Some(#member),"), merge_arms,
        {{"names", v.record.text_name_pattern(written)}, {"member", std::move(member)}}));
  }
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      #[doc(hidden)]
      pub fn print_text(&self, p: &mut ::velto::text::Printer<'_>) { match *self { #print_arms } }
      #[doc(hidden)]
      pub fn merge_text(field: &mut ::core::option::Option<#ident #type_generics>, name: &str,
          p: &mut ::velto::text::Parser<'_>)
          -> ::core::option::Option<::core::result::Result<(), ::velto::text::ParseError>> {
        match name { #merge_arms _ => ::core::option::Option::None, }
      })"),
                       {{"print_arms", std::move(print_arms)},
                        {"ident", ident},
                        {"type_generics", item.generics.type_generics},
                        {"merge_arms", std::move(merge_arms)}}));
  return impl_item(with_bounds(item, runtime::path({"text", "TextFormat"})), TokenStream{},
                   std::move(body));
}
#endif

Result<TokenStream> oneof_debug_impl(const syntax::DeriveInput& item, const OneofArms& arms) {
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::core::fmt::Debug"), {}));
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        match *self { #debug_arms }
      })"),
                       {{"debug_arms", arms.debug}}));
  return impl_item(item, std::move(trait), std::move(body));
}

#ifdef VELTO_WITH_JSON
// The JSON items of the enum, its variants in declaration order.
Result<TokenStream> oneof_json(const syntax::DeriveInput& item,
                               const std::vector<OneofVariant>& variants) {
  std::vector<json::Member> members;
  members.reserve(variants.size());
  for (const OneofVariant& v : variants)
    members.push_back({v.ident, &v.record});
  return json::oneof_items(item, members);
}
#endif

// The items of the outputs beyond the binary format that `outputs` asks for; the entry frame
// asks only for those that this core was built with.
Result<TokenStream> output_items([[maybe_unused]] const syntax::DeriveInput& item,
                                 [[maybe_unused]] const std::vector<OneofVariant>& variants,
                                 [[maybe_unused]] const Outputs& outputs) {
  TokenStream items;
#ifdef VELTO_WITH_TEXT
  if (outputs.text) {
    VELTO_TRY(text, oneof_text_functions(item, variants));
    syntax::append(items, std::move(text));
  }
#endif
#ifdef VELTO_WITH_JSON
  if (outputs.json) {
    VELTO_TRY(json_items, oneof_json(item, variants));
    syntax::append(items, std::move(json_items));
  }
#endif
  return items;
}

// The generated items for the parsed enum `item`.

Result<TokenStream> oneof_items(const syntax::DeriveInput& item, const Outputs& outputs,
                                Diagnostics* more) {
  bool skip = skip_debug(item.attrs);
  if (item.kind == syntax::DeriveInput::Kind::Struct) {
    return Error("Oneof can not be derived for a struct");
  }
  if (item.kind == syntax::DeriveInput::Kind::Union) {
    return Error("Oneof can not be derived for a union");
  }
  ItemErrors errors(more);
#ifdef VELTO_WITH_DIAGNOSTICS
  if (more) check_item_words(item.attrs, {"skip_debug", "tag_list"}, " for oneof", errors);
#endif
  VELTO_TRY(variants, read_oneof_variants(item, errors));
  VELTO_CHECK(check_unique_variant_tags(item, variants));
  VELTO_TRY(arms, oneof_arms(syntax::single(item.ident), variants, !skip));
  TokenStream tag_items;
  if (item_word(item.attrs, "tag_list")) {
    VELTO_TRY(tags, tags_const(variants));
    VELTO_TRY(keeping_unknown, merge_keeping_unknown_fn(item, variants));
    tag_items = std::move(tags);
    syntax::append(tag_items, std::move(keeping_unknown));
  }
  VELTO_TRY(sorted_tags, variant_tags_const(variants));
  syntax::append(tag_items, std::move(sorted_tags));
  VELTO_TRY(output, oneof_inherent_impl(item, std::move(tag_items), variants, arms));
  if (!skip) {
    VELTO_TRY(debug, oneof_debug_impl(item, arms));
    syntax::append(output, std::move(debug));
  }
  VELTO_TRY(outputs_items, output_items(item, variants, outputs));
  syntax::append(output, std::move(outputs_items));
  return std::move(output);
}

}  // namespace
}  // namespace oneof_derive

Result<TokenStream> try_oneof(const TokenStream& input, const Outputs& outputs, Diagnostics* more) {
  using namespace oneof_derive;
  VELTO_TRY(item, syntax::parse_derive_input(input));
  return syntax::at(oneof_items(item, outputs, more), syntax::place_of(item.ident));
}

}  // namespace velto
