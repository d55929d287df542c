// How a map field prints and which accessors it gets: a wrapper that prints every entry
// through the key's and the value's own Debug wrappers (those of the scalar kind, so that an
// enumeration value prints as its variant), and typed `get_`/`insert_` accessors for maps of
// enumeration values.
#include <string>
#include <utility>

#include "field/field.h"
#include "field/map/map.h"
#include "field/scalar/debug.h"
#include "syntax/lexer.h"
#include "syntax/quote.h"

namespace velto::field::map {

namespace {

using syntax::fill;

// The definitions of `wrapper` that print one value of `ty`: the scalar kind's own.
Result<TokenStream> scalar_wrapper(const Ty& ty, const char* wrapper) {
  // `wrapper` becomes the name of the emitted definitions, so it must match the name that the
  // template in `entries_fmt` calls.
  return scalar::debug_inner(ty, syntax::ident_stream(wrapper));
}

// A message value has no scalar type to take a wrapper from, so it gets an identity function under
// the same name. `ValueWrapper(v)` then reads the same in the generated loop whether it calls this
// function or a scalar wrapper.
Result<TokenStream> value_wrapper(const ValueTy& value_ty) {
  if (value_ty.is_message()) {
    return fill(VELTO_TEMPLATE("fn ValueWrapper<T>(v: T) -> T { v }"), {});
  }
  return scalar_wrapper(value_ty.scalar_ty(), "ValueWrapper");
}

// `fn fmt`: both wrappers defined locally, then every entry through a map builder.
Result<TokenStream> entries_fmt(const Field& field) {
  // Both sets of definitions land inside the body of the generated `fmt`, so the key's and the
  // value's wrappers need different names, but neither can clash with those of another map field.
  VELTO_TRY(key_wrapper, scalar_wrapper(field.key_ty, "KeyWrapper"));
  VELTO_TRY(value_wrapper_def, value_wrapper(field.value_ty));
  // `self.0` is the reference to the map that the outer wrapper holds, so `k` and `v` are
  // references to the entries and nothing is cloned for printing.
  return fill(
      VELTO_TEMPLATE(R"(
      fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        #key_wrapper
        #value_wrapper
        let mut builder = f.debug_map();
        for (k, v) in self.0 {
          builder.entry(&KeyWrapper(k), &ValueWrapper(v));
        }
        builder.finish()
      })"),
      {{"key_wrapper", std::move(key_wrapper)}, {"value_wrapper", std::move(value_wrapper_def)}});
}

// `::LIB::collections::MAP_TYPE`, the container's full path.
Result<TokenStream> container_path(const Field& field) {
  // The library name comes as text and is lexed into tokens before it can stand in the path; a
  // lexing error ends the fragment.
  VELTO_TRY(lib, syntax::lex(field.map_ty.lib()));
  return fill(
      VELTO_TEMPLATE("::#lib::collections::#map_type"),
      {{"lib", std::move(lib)}, {"map_type", syntax::ident_stream(field.map_ty.type_name())}});
}

}  // namespace

// Emits one of three wrapper shapes, by value type: bytes, message, or any other scalar. In each
// the wrapper is a tuple struct over one reference, which is what lets `wrapped_debug` apply it as
// `NAME(&PLACE)` without knowing the shape.
Result<TokenStream> Field::debug_definitions(const TokenStream& wrapper) const {
  // A map of bytes prints through its own `Debug`, with no key or value wrappers. The field is a
  // `dyn Debug` reference, so the container and its types need not be named. The message test
  // comes first so that `scalar_ty()` is asked only of values that are not messages.
  if (!value_ty.is_message() && value_ty.scalar_ty().value() == Ty::Bytes) {
    return fill(VELTO_TEMPLATE(R"(
        struct #wrapper<'a>(&'a dyn ::core::fmt::Debug);
        impl<'a> ::core::fmt::Debug for #wrapper<'a> {
          fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result { self.0.fmt(f) }
        })"),
                {{"wrapper", wrapper}});
  }
  VELTO_TRY(fmt, entries_fmt(*this));
  VELTO_TRY(container, container_path(*this));
  // The record says that the value is a message but not which Rust type it has, so the wrapper is
  // generic over `V` and the compiler infers it from the map passed in. The `Debug` bound is what
  // lets `builder.entry` take the value that the identity `ValueWrapper` returns.
  if (value_ty.is_message()) {
    return fill(VELTO_TEMPLATE(R"(
        struct #wrapper<'a, V: 'a>(&'a #container<#key_type, V>);
        impl<'a, V> ::core::fmt::Debug for #wrapper<'a, V> where V: ::core::fmt::Debug + 'a {
          #fmt
        })"),
                {{"wrapper", wrapper},
                 {"container", std::move(container)},
                 {"key_type", key_ty.rust_type()},
                 {"fmt", std::move(fmt)}});
  }
  return fill(VELTO_TEMPLATE(R"(
      struct #wrapper<'a>(&'a #container<#key_type, #value_type>);
      impl<'a> ::core::fmt::Debug for #wrapper<'a> { #fmt })"),
              {{"wrapper", wrapper},
               {"container", std::move(container)},
               {"key_type", key_ty.rust_type()},
               {"value_type", value_ty.scalar_ty().rust_type()},
               {"fmt", std::move(fmt)}});
}

// The fixed name `MapWrapper` can serve every map field, since `wrapped_debug` puts the
// definitions and their use inside one block of their own.
Result<TokenStream> Field::debug(const TokenStream& place) const {
  TokenStream name = syntax::ident_stream("MapWrapper");
  VELTO_TRY(definitions, debug_definitions(name));
  return wrapped_debug(std::move(definitions), name, place);
}

namespace {

// The field's name as the accessors' names and documentation write it: a raw identifier
// without its `r#`, a tuple field's position as its digits.
std::string accessor_name(const TokenStream& access) {
  // Only an access of a single token yields a name; any other gives an empty string.
  return access.size() == 1 ? access[0].text : std::string();
}

TokenStream doc_literal(const char* before, const std::string& name, const char* after) {
  return syntax::single(syntax::string_literal(before + name + after));
}

}  // namespace

Result<Maybe<TokenStream>> Field::methods(const TokenStream& access) const {
  // Only enumeration values get accessors: the map stores them as `i32`, and the accessors convert
  // to and from the enum type.
  if (!value_ty.is_enumeration()) return Maybe<TokenStream>();
  std::string name = accessor_name(access);
  // A field `kind` gets `get_kind` and `insert_kind`.
  VELTO_TRY(get, syntax::make_ident("get_" + name));
  VELTO_TRY(insert, syntax::make_ident("insert_" + name));
  TokenStream take_ref;
  // The map's `get` wants a reference. A numeric key is passed by value and is borrowed here,
  // giving `get(&key)`; other keys are handed on as they come, giving `get(key)`.
  if (key_ty.is_numeric()) take_ref.push_back(syntax::TokenTree::punct('&'));
  // Both accessors turn a stored number that the enum does not name into `None`. For `insert` the
  // result is the previous value, so `None` means either that the key was new or that its old
  // number names no variant; the new value is stored in both cases.
  VELTO_TRY(items, fill(VELTO_TEMPLATE(R"(
      #[doc = #get_doc]
      pub fn #get(&self, key: #key_ref_type) -> ::core::option::Option<#enum_path> {
        self.#field.get(#take_ref key).cloned().and_then(|x| {
          let result: ::core::result::Result<#enum_path, _> = ::core::convert::TryFrom::try_from(x);
          result.ok()
        })
      }
      #[doc = #insert_doc]
      pub fn #insert(&mut self, key: #key_type, value: #enum_path)
          -> ::core::option::Option<#enum_path> {
        self.#field.insert(key, value as i32).and_then(|x| {
          let result: ::core::result::Result<#enum_path, _> = ::core::convert::TryFrom::try_from(x);
          result.ok()
        })
      })"),
                        {{"get_doc", doc_literal("Returns the enum value for the corresponding key "
                                                 "in `",
                                                 name,
                                                 "`, or `None` if the entry does not exist or it "
                                                 "is not a valid enum value.")},
                         {"get", syntax::single(std::move(get))},
                         {"key_ref_type", key_ty.rust_ref_type()},
                         {"enum_path", value_ty.scalar_ty().enum_path().to_tokens()},
                         {"field", access},
                         {"take_ref", std::move(take_ref)},
                         {"insert_doc", doc_literal("Inserts a key value pair into `", name, "`.")},
                         {"insert", syntax::single(std::move(insert))},
                         {"key_type", key_ty.rust_type()}}));
  return Maybe<TokenStream>(std::move(items));
}

}  // namespace velto::field::map
