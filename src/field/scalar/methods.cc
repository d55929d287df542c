/*
 * Generates the accessor methods of a scalar field by choosing one set of Rust templates from the
 * field's type and kind and filling it with the field's variables. accessors_of makes the choice,
 * and its nullptr becomes an empty answer rather than an error. The enumeration templates convert
 * between the stored i32 and the enum, so a stored number without a variant never reaches the
 * caller of a getter.
 */
#include "field/scalar/methods.h"

#include "field/scalar/variables.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

namespace {

// One set of accessors: its template and the documentation of its methods.
struct Accessors {
  const char* text;
  // The sentences follow the order of the methods in the template, the getter first; the second is
  // nullptr when the template has one method.
  AccessorDocs docs;
};

// The getters of enumeration values convert the stored number `x` with `TryFrom`, which names
// no variant when it fails.
constexpr Accessors kEnumAccessors = {
    R"(
      #[doc = #get_doc]
      pub fn #get(&self) -> #enum_path {
        ::core::convert::TryFrom::try_from(self.#field).unwrap_or(#default)
      }
      #[doc = #set_doc]
      pub fn #set(&mut self, value: #enum_path) { self.#field = value as i32; })",
    {"Returns the enum value of `{}`, or the default if the field is set to an invalid enum "
     "value.",
     "Sets `{}` to the provided enum value."}};
// None and a number without a variant both end in the default: if the enum has no 7, Some(7) fails
// in try_from, ok() makes it None and unwrap_or supplies the default. The setter always stores
// Some, so it cannot unset the field.
constexpr Accessors kOptionalEnumAccessors = {
    R"(
      #[doc = #get_doc]
      pub fn #get(&self) -> #enum_path {
        self.#field.and_then(|x| {
          let result: ::core::result::Result<#enum_path, _> =
              ::core::convert::TryFrom::try_from(x);
          result.ok()
        }).unwrap_or(#default)
      }
      #[doc = #set_doc]
      pub fn #set(&mut self, value: #enum_path) {
        self.#field = ::core::option::Option::Some(value as i32);
      })",
    {"Returns the enum value of `{}`, or the default if the field is unset or set to an invalid "
     "enum value.",
     "Sets `{}` to the provided enum value."}};
// Invalid numbers are skipped but stay in the vector, so the iterator can yield fewer items than
// the field holds: [0, 9, 1] gives two values when 9 has no variant. The closure must capture
// nothing, because the return type names it as a plain fn pointer.
constexpr Accessors kRepeatedEnumAccessors = {
    R"(
      #[doc = #get_doc]
      pub fn #get(&self) -> ::core::iter::FilterMap<
          ::core::iter::Cloned<::core::slice::Iter<i32>>,
          fn(i32) -> ::core::option::Option<#enum_path>> {
        self.#field.iter().cloned().filter_map(|x| {
          let result: ::core::result::Result<#enum_path, _> =
              ::core::convert::TryFrom::try_from(x);
          result.ok()
        })
      }
      #[doc = #push_doc]
      pub fn #push(&mut self, value: #enum_path) { self.#field.push(value as i32); })",
    {"Returns an iterator which yields the valid enum values contained in `{}`.",
     "Appends the provided enum value to `{}`."}};
// The None arm is fixed here, while the arm for a set value comes in as a variable, since how the
// value is handed out depends on the type.
constexpr Accessors kOptionalGetter = {
    R"(
      #[doc = #get_doc]
      pub fn #get(&self) -> #ref_type {
        match self.#field { #some_arm ::core::option::Option::None => #default, }
      })",
    {"Returns the value of `{}`, or the default value if `{}` is unset.", nullptr}};

// The accessors of a field of this type and kind, or nullptr.
const Accessors* accessors_of(const Field& field) {
  const bool enumeration = field.ty.value() == Ty::Enumeration;
  switch (field.kind.value()) {
    case Kind::Plain:
    case Kind::Required:
      return enumeration ? &kEnumAccessors : nullptr;
    case Kind::Optional:
      return enumeration ? &kOptionalEnumAccessors : &kOptionalGetter;
    case Kind::Repeated:
    case Kind::Packed:
      return enumeration ? &kRepeatedEnumAccessors : nullptr;
  }
  return nullptr;
}

}  // namespace

Result<Maybe<TokenStream>> methods(const Field& field, const TokenStream& access) {
  const Accessors* accessors = accessors_of(field);
  // A plain int32, for instance, has no accessors: its stored value already has the type that
  // callers use.
  if (accessors == nullptr) return Maybe<TokenStream>();
  VELTO_TRY(items, syntax::fill_named(syntax::cached_template(accessors->text),
                                      Variables(field, access, accessors->docs)));
  return Maybe<TokenStream>(std::move(items));
}

}  // namespace velto::field::scalar
