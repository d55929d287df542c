// The Enumeration derive: converts between a field-less enum with explicit discriminants and
// the `i32` that a message field stores. Discriminants are copied verbatim as match patterns,
// never evaluated.
#include <string>
#include <utility>

#include "lib.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto {

using syntax::Error;
using syntax::fill;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace enumeration_derive {
namespace {

// The two things the match arms need of one variant: its name, and the tokens written after its
// `=`. Both are copies, so the list built from them does not point into the parsed item.
struct EnumVariant {
  syntax::TokenTree ident;
  TokenStream discriminant;
};

// Fields are checked before the discriminant, so a variant such as `A(u8)` is told about its
// fields and not about the missing number. Neither error carries a place; the caller adds it.
Result<EnumVariant> read_enum_variant(const syntax::Variant& variant) {
  if (variant.form != syntax::FieldForm::Unit) {
    return Error("Enumeration variants may not have fields");
  }
  // There is no implicit numbering as in plain Rust: in `A = 1, B` the variant `B` is refused
  // rather than taken as 2, because nothing here computes a value.
  if (!variant.discriminant) return Error("Enumeration variants must have a discriminant");
  return EnumVariant{variant.ident, *variant.discriminant};
}

// The variants in declaration order; with diagnostics every variant is read, whatever the
// variants before it answered.
Result<std::vector<EnumVariant>> read_enum_variants(const syntax::DeriveInput& item,
                                                    Diagnostics* more) {
  std::vector<EnumVariant> variants;
  variants.reserve(item.variants.size());
  ItemErrors errors(more);
  for (const syntax::Variant& variant : item.variants) {
    Result<EnumVariant> read = read_enum_variant(variant);
    if (!read.ok()) {
      // Only here is the variant's name at hand to place the error. When the loop goes on, the bad
      // variant is left out of `variants`.
      if (errors.stop_at(read.take_error().at(syntax::place_of(variant.ident)))) break;
      continue;
    }
    variants.push_back(std::move(read.value()));
  }
  // This must come before the return: after a skipped variant the list is shorter than the enum,
  // and arms made from it would silently lack that variant.
  VELTO_CHECK(errors.status());
  return variants;
}

// The three match-arm lists, one arm per variant in declaration order.
struct EnumArms {
  // Arms that map a known number to `true`; the catch-all arm is in the item template, not in this
  // list, as for the other two lists.
  TokenStream is_valid;
  TokenStream from_i32;
  TokenStream try_from;
};

// Fills the three lists in one pass. For `Red = 1` in an enum `Color` the arms are `1 => true,`,
// then `1 => ::core::option::Option::Some(Color::Red),` and `1 =>
// ::core::result::Result::Ok(Color::Red),`.
Result<EnumArms> enum_arms(const TokenStream& ident, const std::vector<EnumVariant>& variants) {
  const Result<syntax::Template>& valid = VELTO_TEMPLATE("#discriminant => true,");
  const Result<syntax::Template>& from =
      VELTO_TEMPLATE("#discriminant => ::core::option::Option::Some(#ident::#variant),");
  const Result<syntax::Template>& tried =
      VELTO_TEMPLATE("#discriminant => ::core::result::Result::Ok(#ident::#variant),");
  EnumArms arms;
  for (const EnumVariant& v : variants) {
    TokenStream variant = syntax::single(v.ident);
    VELTO_CHECK(syntax::fill_into(valid, arms.is_valid, {{"discriminant", v.discriminant}}));
    VELTO_CHECK(syntax::fill_into(
        from, arms.from_i32,
        {{"discriminant", v.discriminant}, {"ident", ident}, {"variant", variant}}));
    // The last use of `variant`, so it may be moved; the fill above has to copy it because the
    // name is still needed here.
    VELTO_CHECK(syntax::fill_into(
        tried, arms.try_from,
        {{"discriminant", v.discriminant}, {"ident", ident}, {"variant", std::move(variant)}}));
  }
  return arms;
}

// Joins the text first and then makes one literal token of it, since `#[doc = ...]` takes a single
// literal and a placeholder inside a quoted string would not do.
TokenStream doc_literal(const char* before, const std::string& name, const char* after) {
  return syntax::single(syntax::string_literal(before + name + after));
}

// The generated items for the parsed enum `item`.
Result<TokenStream> enumeration_items(const syntax::DeriveInput& item, Diagnostics* more) {
  if (item.kind == syntax::DeriveInput::Kind::Struct) {
    return Error("Enumeration can not be derived for a struct");
  }
  if (item.kind == syntax::DeriveInput::Kind::Union) {
    return Error("Enumeration can not be derived for a union");
  }
  VELTO_TRY(variants, read_enum_variants(item, more));
  // `variants.front()` below supplies the body of `default()`, so an empty list must not get past
  // this line.
  if (variants.empty()) return Error::stop("Enumeration must have at least one variant");

  TokenStream ident = syntax::single(item.ident);
  // The name is needed in two forms: as tokens in the generated code and as text inside the doc
  // comments.
  std::string name = syntax::print(item.ident);
  VELTO_TRY(arms, enum_arms(ident, variants));
  const syntax::Generics& g = item.generics;
  // The `_` arms are required because the listed discriminants do not cover the range of `i32`;
  // `try_from` hands the refused number back in its error. `default()` is the first variant
  // declared, not the one numbered zero: for `A = 5, B = 0` it is `A`. The cast `value as i32`
  // compiles only for an enum without fields, which reading the variants has ensured.
  return fill(
      VELTO_TEMPLATE(R"(
      impl #impl_generics #ident #type_generics #where_clause {
        #[doc = #is_valid_doc]
        pub fn is_valid(value: i32) -> bool { match value { #is_valid_arms _ => false, } }
        #[deprecated = "Use the TryFrom<i32> implementation instead"]
        #[doc = #from_i32_doc]
        pub fn from_i32(value: i32) -> ::core::option::Option<#ident> {
          match value { #from_i32_arms _ => ::core::option::Option::None, }
        }
      }
      impl #impl_generics ::core::default::Default for #ident #type_generics #where_clause {
        fn default() -> #ident { #ident::#first }
      }
      impl #impl_generics ::core::convert::From::<#ident #type_generics> for i32 #where_clause {
        fn from(value: #ident) -> i32 { value as i32 }
      }
      impl #impl_generics ::core::convert::TryFrom::<i32> for #ident #type_generics
          #where_clause {
        type Error = ::velto::UnknownEnumValue;
        fn try_from(value: i32) -> ::core::result::Result<#ident, ::velto::UnknownEnumValue> {
          match value {
            #try_from_arms
            _ => ::core::result::Result::Err(::velto::UnknownEnumValue(value)),
          }
        }
      })"),
      {{"impl_generics", g.impl_generics},
       {"ident", ident},
       {"type_generics", g.type_generics},
       {"where_clause", g.where_clause},
       {"is_valid_doc", doc_literal("Returns `true` if `value` is a variant of `", name, "`.")},
       {"is_valid_arms", std::move(arms.is_valid)},
       {"from_i32_doc", doc_literal("Converts an `i32` to a `", name,
                                    "`, or `None` if `value` is not a valid variant.")},
       {"from_i32_arms", std::move(arms.from_i32)},
       {"first", syntax::single(variants.front().ident)},
       {"try_from_arms", std::move(arms.try_from)}});
}

}  // namespace
}  // namespace enumeration_derive

// A parse failure returns before there is an item name to point at. Later errors pass through
// `syntax::at` with the enum's name, which gives a place to those made without one, such as the
// refusal of a struct.
Result<TokenStream> try_enumeration(const TokenStream& input, Diagnostics* more) {
  using namespace enumeration_derive;
  VELTO_TRY(item, syntax::parse_derive_input(input));
  return syntax::at(enumeration_items(item, more), syntax::place_of(item.ident));
}

}  // namespace velto
