// The Enumeration derive: converts between a field-less enum with explicit discriminants and
// the `i32` that a message field stores. A discriminant written as an `i32` literal (`5`,
// `-1`, `0x7f`, `5i32`) is copied as a match pattern, and one outside `i32` is an error; any
// other discriminant (`1 << 3`, `-(1 << 3)`, a constant, a suffixed literal) is matched by
// comparing with the variant's value as `i32`, and checked to fit `i32` by a constant that the
// compiler evaluates.
#include <string>
#include <utility>

#include "derive/derives.h"
#include "derive/json.h"
#include "field/attrs.h"
#include "syntax/lexer.h"
#include "syntax/number.h"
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

struct EnumVariant {
  syntax::TokenTree ident;
  TokenStream discriminant;
  // Whether the discriminant is an `i32` literal, which serves as a pattern as written.
  bool literal;
};

// The integer literal of a discriminant `5`, `-5` or `5i32`, or nothing for any other form.
Maybe<syntax::Lit> i32_literal(const TokenStream& discriminant) {
  std::size_t sign = !discriminant.empty() && discriminant[0].is_punct('-') ? 1 : 0;
  if (discriminant.size() != sign + 1 || !discriminant[sign].is_literal()) return {};
  Result<syntax::Lit> lit = syntax::parse_lit(discriminant[sign]);
  if (!lit.ok() || lit.value().kind != syntax::Lit::Kind::Int) return {};
  if (!lit.value().suffix.empty() && lit.value().suffix != "i32") return {};
  syntax::Lit value = std::move(lit.value());
  value.negative = sign == 1;
  return value;
}

Error outside_i32(const syntax::DeriveInput& item, const syntax::Variant& variant) {
  return Error("Enumeration variant " + syntax::print(item.ident) +
               "::" + syntax::print(variant.ident) +
               " has a discriminant outside i32: " + syntax::print(*variant.discriminant));
}

Result<EnumVariant> read_enum_variant(const syntax::DeriveInput& item,
                                      const syntax::Variant& variant) {
  if (variant.form != syntax::FieldForm::Unit) {
    return Error("Enumeration variants may not have fields");
  }
  if (!variant.discriminant) return Error("Enumeration variants must have a discriminant");
  Maybe<syntax::Lit> literal = i32_literal(*variant.discriminant);
  if (literal) {
    std::string digits = (literal->negative ? "-" : "") + literal->value;
    if (!syntax::parse_i32(digits).ok()) return outside_i32(item, variant);
  }
  return EnumVariant{variant.ident, *variant.discriminant, static_cast<bool>(literal)};
}

// The variants in declaration order; with diagnostics every variant is read, whatever the
// variants before it answered.
Result<std::vector<EnumVariant>> read_enum_variants(const syntax::DeriveInput& item,
                                                    Diagnostics* more) {
  std::vector<EnumVariant> variants;
  variants.reserve(item.variants.size());
  ItemErrors errors(more);
  for (const syntax::Variant& variant : item.variants) {
    Result<EnumVariant> read = read_enum_variant(item, variant);
    if (!read.ok()) {
      if (errors.stop_at(read.take_error().at(syntax::place_of(variant.ident)))) break;
      continue;
    }
    variants.push_back(std::move(read.value()));
  }
  VELTO_CHECK(errors.status());
  return variants;
}

// The pattern that selects a variant's value: its literal as written, or `_` guarded by a
// comparison with the variant's value as `i32`.
Result<TokenStream> variant_pattern(const TokenStream& ident, const EnumVariant& v) {
  if (v.literal) return v.discriminant;
  return fill(VELTO_TEMPLATE("_ if value == #ident::#variant as i32"),
              {{"ident", ident}, {"variant", syntax::single(v.ident)}});
}

// For each discriminant that is no literal, a constant that stops the compile when the
// variant's value does not fit `i32`.
Result<TokenStream> range_checks(const TokenStream& ident, const std::string& name,
                                 const std::vector<EnumVariant>& variants) {
  const Result<syntax::Template>& check = VELTO_TEMPLATE(R"(
      const _: () = if (#ident::#variant as i128) < -2147483648
          || (#ident::#variant as i128) > 2147483647 {
        ::core::panic!(#message)
      };)");
  TokenStream checks;
  for (const EnumVariant& v : variants) {
    if (v.literal) continue;
    std::string message = "Enumeration variant " + name + "::" + syntax::print(v.ident) +
                          " has a discriminant outside i32";
    VELTO_CHECK(syntax::fill_into(check, checks,
                                  {{"ident", ident},
                                   {"variant", syntax::single(v.ident)},
                                   {"message", syntax::single(syntax::string_literal(message))}}));
  }
  return checks;
}

// The three match-arm lists, one arm per variant in declaration order.
struct EnumArms {
  TokenStream is_valid;
  TokenStream from_i32;
  TokenStream try_from;
};

Result<EnumArms> enum_arms(const TokenStream& ident, const std::vector<EnumVariant>& variants) {
  const Result<syntax::Template>& valid = VELTO_TEMPLATE("#discriminant => true,");
  const Result<syntax::Template>& from =
      VELTO_TEMPLATE("#discriminant => ::core::option::Option::Some(#ident::#variant),");
  const Result<syntax::Template>& tried =
      VELTO_TEMPLATE("#discriminant => ::core::result::Result::Ok(#ident::#variant),");
  EnumArms arms;
  for (const EnumVariant& v : variants) {
    TokenStream variant = syntax::single(v.ident);
    VELTO_TRY(pattern, variant_pattern(ident, v));
    VELTO_CHECK(syntax::fill_into(valid, arms.is_valid, {{"discriminant", pattern}}));
    VELTO_CHECK(syntax::fill_into(
        from, arms.from_i32, {{"discriminant", pattern}, {"ident", ident}, {"variant", variant}}));
    VELTO_CHECK(syntax::fill_into(
        tried, arms.try_from,
        {{"discriminant", std::move(pattern)}, {"ident", ident}, {"variant", std::move(variant)}}));
  }
  return arms;
}

#if defined(VELTO_WITH_JSON) || defined(VELTO_WITH_TEXT)
// A value of the enumeration as the name traits see it: the variant's identifier, the pattern
// that matches its value as `i32` (bound as `value`), and its names, the first of which is
// written and all of which are read.
struct NamedValue {
  TokenStream ident;
  TokenStream pattern;
  std::vector<std::string> names;
};

// The names of an enumeration variant: those of its `#[velto(proto_name = "...")]` items in
// source order (the value's name and its aliases' names), else its identifier without `r#`.
Result<std::vector<std::string>> value_names(const syntax::Variant& variant) {
  VELTO_TRY(items, field::velto_attrs(variant.attrs));
  std::vector<std::string> names;
  for (const field::Meta& item : items) {
    VELTO_TRY(name, syntax::at(field::string_attr("proto_name", item), field::place_of(item)));
    if (name) names.push_back(std::move(*name));
  }
  if (names.empty()) {
    std::string ident = syntax::print(syntax::single(variant.ident));
    names.push_back(ident.compare(0, 2, "r#") == 0 ? ident.substr(2) : ident);
  }
  return names;
}

// Every variant with its names, in declaration order.
Result<std::vector<NamedValue>> named_values(const syntax::DeriveInput& item,
                                             const std::vector<EnumVariant>& variants) {
  std::vector<NamedValue> values;
  values.reserve(variants.size());
  TokenStream self_ident = syntax::ident_stream("Self");
  for (std::size_t i = 0; i < variants.size(); ++i) {
    VELTO_TRY(names,
              syntax::at(value_names(item.variants[i]), syntax::place_of(item.variants[i].ident)));
    VELTO_TRY(pattern, variant_pattern(self_ident, variants[i]));
    values.push_back({syntax::single(variants[i].ident), std::move(pattern), std::move(names)});
  }
  return values;
}

// The name trait of an output, whose two functions map a value to its written name and any of
// its names back to the value.
struct NameTrait {
  const char* path;       // `::velto::json::JsonEnum`
  const char* to_name;    // `json_name`
  const char* from_name;  // `from_json_name`
};

constexpr NameTrait kJsonNames{"::velto::json::JsonEnum", "json_name", "from_json_name"};
constexpr NameTrait kTextNames{"::velto::text::TextEnum", "text_name", "from_text_name"};

// The implementation of `names`' trait for the enumeration `item`.
Result<TokenStream> name_trait_impl(const syntax::DeriveInput& item,
                                    const std::vector<NamedValue>& values, const NameTrait& names) {
  TokenStream to_arms;
  TokenStream from_arms;
  for (const NamedValue& value : values) {
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("#pattern => ::core::option::Option::Some(#name),"), to_arms,
        {{"pattern", value.pattern},
         {"name", syntax::single(syntax::string_literal(value.names.front()))}}));
    TokenStream any_name;
    for (const std::string& name : value.names) {
      if (!any_name.empty()) any_name.push_back(syntax::TokenTree::punct('|'));
      any_name.push_back(syntax::string_literal(name));
    }
    VELTO_CHECK(syntax::fill_into(
        VELTO_TEMPLATE("#any_name => ::core::option::Option::Some(Self::#ident as i32),"),
        from_arms, {{"any_name", std::move(any_name)}, {"ident", value.ident}}));
  }
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      fn #to_name(value: i32) -> ::core::option::Option<&'static str> {
        match value { #to_arms _ => ::core::option::Option::None, }
      }
      fn #from_name(name: &str) -> ::core::option::Option<i32> {
        match name { #from_arms _ => ::core::option::Option::None, }
      })"),
                       {{"to_name", syntax::ident_stream(names.to_name)},
                        {"from_name", syntax::ident_stream(names.from_name)},
                        {"to_arms", std::move(to_arms)},
                        {"from_arms", std::move(from_arms)}}));
  VELTO_TRY(trait, syntax::lex(names.path));
  return impl_item(item, std::move(trait), std::move(body));
}

#endif

// The name traits of the outputs asked for: JSON's unless the item writes its own JSON form
// (`custom_json`), the text format's. The entry frame asks only for the outputs that this core
// was built with.
Result<TokenStream> name_traits([[maybe_unused]] const syntax::DeriveInput& item,
                                [[maybe_unused]] const std::vector<EnumVariant>& variants,
                                [[maybe_unused]] const Outputs& outputs) {
  TokenStream items;
#if defined(VELTO_WITH_JSON) || defined(VELTO_WITH_TEXT)
#ifdef VELTO_WITH_JSON
  const bool json = outputs.json && !json::custom_json(item.attrs);
#else
  const bool json = false;
#endif
  if (!json && !outputs.text) return items;
  VELTO_TRY(values, named_values(item, variants));
  if (json) {
    VELTO_TRY(json_impl, name_trait_impl(item, values, kJsonNames));
    syntax::append(items, std::move(json_impl));
  }
  if (outputs.text) {
    VELTO_TRY(text_impl, name_trait_impl(item, values, kTextNames));
    syntax::append(items, std::move(text_impl));
  }
#endif
  return items;
}

TokenStream doc_literal(const char* before, const std::string& name, const char* after) {
  return syntax::single(syntax::string_literal(before + name + after));
}

// The generated items for the parsed enum `item`.
Result<TokenStream> enumeration_items(const syntax::DeriveInput& item, const Outputs& outputs,
                                      Diagnostics* more) {
  if (item.kind == syntax::DeriveInput::Kind::Struct) {
    return Error("Enumeration can not be derived for a struct");
  }
  if (item.kind == syntax::DeriveInput::Kind::Union) {
    return Error("Enumeration can not be derived for a union");
  }
  VELTO_TRY(variants, read_enum_variants(item, more));
  if (variants.empty()) return Error::stop("Enumeration must have at least one variant");

  TokenStream ident = syntax::single(item.ident);
  std::string name = syntax::print(item.ident);
  VELTO_TRY(arms, enum_arms(ident, variants));
  VELTO_TRY(checks, range_checks(ident, name, variants));
  VELTO_TRY(named, name_traits(item, variants, outputs));
  const syntax::Generics& g = item.generics;
  VELTO_TRY(output,
            fill(VELTO_TEMPLATE(R"(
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
      }
      #checks)"),
                 {{"impl_generics", g.impl_generics},
                  {"ident", ident},
                  {"type_generics", g.type_generics},
                  {"where_clause", g.where_clause},
                  {"is_valid_doc",
                   doc_literal("Returns `true` if `value` is a variant of `", name, "`.")},
                  {"is_valid_arms", std::move(arms.is_valid)},
                  {"from_i32_doc", doc_literal("Converts an `i32` to a `", name,
                                               "`, or `None` if `value` is not a valid variant.")},
                  {"from_i32_arms", std::move(arms.from_i32)},
                  {"first", syntax::single(variants.front().ident)},
                  {"try_from_arms", std::move(arms.try_from)},
                  {"checks", std::move(checks)}}));
  syntax::append(output, std::move(named));
  return std::move(output);
}

}  // namespace
}  // namespace enumeration_derive

Result<TokenStream> try_enumeration(const TokenStream& input, const Outputs& outputs,
                                    Diagnostics* more) {
  using namespace enumeration_derive;
  VELTO_TRY(item, syntax::parse_derive_input(input));
  return syntax::at(enumeration_items(item, outputs, more), syntax::place_of(item.ident));
}

}  // namespace velto
