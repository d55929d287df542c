#include "field/scalar/templates.h"

namespace velto::field::scalar {

using syntax::Result;
using syntax::Template;

namespace {

// The Debug wrapper of the two kinds that hold several values: a tuple struct over the vector
// that prints each value through the `Inner` wrapper of one value.
constexpr const char* kVecDebug = R"(
    struct #wrapper<'a>(&'a ::velto::alloc::vec::Vec<#item_type>);
    impl<'a> ::core::fmt::Debug for #wrapper<'a> {
      fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut vec_builder = f.debug_list();
        for v in self.0 {
          #inner vec_builder.entry(&Inner(v));
        }
        vec_builder.finish()
      }
    })";

// Rows: Plain, Optional, Required, Repeated, Packed. Columns: the order of `Operation`. `#place`
// names the field's storage, `#module` the runtime codec module and `#tag` the tag literal;
// `#compared` and `#compared_default` are the value and the default as a plain field compares
// them, `#reset` the expression that clears a singular field, `#owned` the default's owned
// form, `#reserve` the statement that sizes a repeated `string` or `bytes` field's vector for
// the occurrences ahead before its first value (nothing for numbers, whose occurrences are
// packed runs that size the vector themselves, or single values); `#wrapper` is the Debug
// wrapper to define, `#single` and `#inner` the wrapper
// definitions for one value (named `#wrapper` and `Inner`), `#item_type` the Rust type of one
// value, `#json_codec` the runtime's JSON codec of one value; in the text columns,
// `#text_codec` is the value's codec of `::velto::text`.
constexpr const char* kFragments[Kind::kCount][kOperationCount] = {
    {
        R"(
        if #compared != #compared_default {
          ::velto::encoding::#module::encode(#tag, &#place, buf);
        })",
        "::velto::encoding::#module::merge(wire_type, #place, buf, ctx)",
        R"(
        if #compared != #compared_default {
          len += ::velto::encoding::#module::encoded_len(#tag, &#place);
        })",
        "#reset",
        "#owned",
        "#single",
        "::velto::json::__private::Implicit(#json_codec, #owned)",
        R"(
        if #compared != #compared_default {
          ::velto::text::field::print(p, name, &#place, #text_codec);
        })",
        "::velto::text::field::merge(p, #place, #text_codec)",
    },
    {
        R"(
        if let ::core::option::Option::Some(ref value) = #place {
          ::velto::encoding::#module::encode(#tag, value, buf);
        })",
        "::velto::encoding::#module::merge_optional(wire_type, #place, buf, ctx)",
        R"(
        if let ::core::option::Option::Some(ref value) = #place {
          len += ::velto::encoding::#module::encoded_len(#tag, value);
        })",
        "#place = ::core::option::Option::None",
        "::core::option::Option::None",
        R"(
        struct #wrapper<'a>(&'a ::core::option::Option<#item_type>);
        impl<'a> ::core::fmt::Debug for #wrapper<'a> {
          fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
            #inner ::core::fmt::Debug::fmt(&self.0.as_ref().map(Inner), f)
          }
        })",
        "::velto::json::__private::Optional(#json_codec)",
        R"(
        if let ::core::option::Option::Some(ref value) = #place {
          ::velto::text::field::print(p, name, value, #text_codec);
        })",
        R"(
        ::velto::text::field::merge(p,
          #place.get_or_insert_with(::core::default::Default::default), #text_codec))",
    },
    {
        "::velto::encoding::#module::encode(#tag, &#place, buf);",
        "::velto::encoding::#module::merge(wire_type, #place, buf, ctx)",
        "len += ::velto::encoding::#module::encoded_len(#tag, &#place);",
        "#reset",
        "#owned",
        "#single",
        "::velto::json::__private::Required(#json_codec)",
        "::velto::text::field::print(p, name, &#place, #text_codec);",
        "::velto::text::field::merge(p, #place, #text_codec)",
    },
    {
        "::velto::encoding::#module::encode_repeated(#tag, &#place, buf);",
        "{ #reserve ::velto::encoding::#module::merge_repeated(wire_type, #place, buf, ctx) }",
        "len += ::velto::encoding::#module::encoded_len_repeated(#tag, &#place);",
        "#place.clear()",
        "::velto::alloc::vec::Vec::new()",
        kVecDebug,
        "::velto::json::__private::Repeated(#json_codec)",
        "::velto::text::field::print_repeated(p, name, &#place, #text_codec);",
        "::velto::text::field::merge_repeated(p, #place, #text_codec)",
    },
    {
        "::velto::encoding::#module::encode_packed_in(#tag, &#place, buf, lengths);",
        "::velto::encoding::#module::merge_repeated(wire_type, #place, buf, ctx)",
        "len += ::velto::encoding::#module::encoded_len_packed_in(#tag, &#place, lengths);",
        "#place.clear()",
        "::velto::alloc::vec::Vec::new()",
        kVecDebug,
        "::velto::json::__private::Repeated(#json_codec)",
        "::velto::text::field::print_repeated(p, name, &#place, #text_codec);",
        "::velto::text::field::merge_repeated(p, #place, #text_codec)",
    },
};

}  // namespace

const Result<Template>& fragment_template(Kind::Value kind, Operation operation) {
  return syntax::cached_template(kFragments[kind][static_cast<std::size_t>(operation)]);
}

}  // namespace velto::field::scalar
