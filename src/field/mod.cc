#include "field/mod.h"

#include <utility>

#include "syntax/quote.h"

namespace velto::field {

using syntax::Error;

template <typename Record>
Field Field::of(Kind kind, Record Field::*slot, Record record) {
  Field field(kind);
  field.*slot = std::move(record);
  return field;
}

// Each `TRY_KIND` asks one kind: an error or a claim ends the dispatch, a decline goes on.
#define VELTO_TRY_KIND(expr, kind, slot)                                          \
  do {                                                                            \
    auto claim_ = (expr);                                                         \
    if (!claim_.ok()) return claim_.take_error();                                 \
    if (claim_.value()) return Field::of(kind, slot, std::move(*claim_.value())); \
  } while (false)

Result<Field> Field::new_field(const std::vector<syntax::Attribute>& attrs,
                               std::uint32_t inferred_tag) {
  VELTO_TRY(items, velto_attrs(attrs));
  VELTO_TRY_KIND(scalar::new_field(items, inferred_tag), Kind::Scalar, &Field::scalar_);
  VELTO_TRY_KIND(message::new_field(items, inferred_tag), Kind::Message, &Field::message_);
  VELTO_TRY_KIND(map::new_field(items, inferred_tag), Kind::Map, &Field::map_);
  VELTO_TRY_KIND(oneof::new_field(items), Kind::Oneof, &Field::oneof_);
  VELTO_TRY_KIND(group::new_field(items, inferred_tag), Kind::Group, &Field::group_);
  return Error("no type attribute");
}

Result<Field> Field::new_oneof(const std::vector<syntax::Attribute>& attrs) {
  VELTO_TRY(items, velto_attrs(attrs));
  VELTO_TRY_KIND(scalar::new_oneof(items), Kind::Scalar, &Field::scalar_);
  VELTO_TRY_KIND(message::new_oneof(items), Kind::Message, &Field::message_);
  VELTO_TRY_KIND(map::new_oneof(items), Kind::Map, &Field::map_);
  VELTO_TRY_KIND(group::new_oneof(items), Kind::Group, &Field::group_);
  return Error("no type attribute for oneof field");
}

#undef VELTO_TRY_KIND

std::vector<std::uint32_t> Field::tags() const {
  switch (kind_) {
    case Kind::Scalar:
      return {scalar_.tag};
    case Kind::Message:
      return {message_.tag};
    case Kind::Map:
      return {map_.tag};
    case Kind::Oneof:
      return oneof_.tags;
    case Kind::Group:
      return {group_.tag};
  }
  return {};
}

// Forwards a fragment operation to the kind record with the same tokens.
#define VELTO_FORWARD(operation, place)           \
  switch (kind_) {                                \
    case Kind::Scalar:                            \
      return scalar::operation(scalar_, place);   \
    case Kind::Message:                           \
      return message::operation(message_, place); \
    case Kind::Map:                               \
      return map::operation(map_, place);         \
    case Kind::Oneof:                             \
      return oneof::operation(oneof_, place);     \
    case Kind::Group:                             \
      return group::operation(group_, place);     \
  }                                               \
  return Error("internal error: unknown field kind")

Result<TokenStream> Field::encode(const TokenStream& place) const {
  VELTO_FORWARD(encode, place);
}

Result<TokenStream> Field::merge(const TokenStream& place) const {
  VELTO_FORWARD(merge, place);
}

Result<TokenStream> Field::encoded_len(const TokenStream& place) const {
  VELTO_FORWARD(encoded_len, place);
}

Result<TokenStream> Field::clear(const TokenStream& place) const {
  VELTO_FORWARD(clear, place);
}

#undef VELTO_FORWARD

namespace {

Result<TokenStream> default_default() {
  return syntax::quote("::core::default::Default::default()", {});
}

Result<TokenStream> by_reference(const TokenStream& place) {
  return syntax::quote("&#place", {{"place", place}});
}

// `{ WRAPPER_DEF NAME(&PLACE) }`: the kind's wrapper definitions applied to the field.
Result<TokenStream> wrapped(Result<TokenStream> definitions, const TokenStream& name,
                            const TokenStream& place) {
  if (!definitions.ok()) return definitions.take_error();
  return syntax::quote("{ #definitions #name(&#place) }",
                       {{"definitions", definitions.value()}, {"name", name}, {"place", place}});
}

}  // namespace

Result<TokenStream> Field::default_value() const {
  switch (kind_) {
    case Kind::Scalar:
      return scalar::default_value(scalar_);
    case Kind::Message:
    case Kind::Map:
    case Kind::Oneof:
    case Kind::Group:
      return default_default();
  }
  return Error("internal error: unknown field kind");
}

Result<TokenStream> Field::debug(const TokenStream& place) const {
  switch (kind_) {
    case Kind::Scalar: {
      TokenStream name = syntax::single(syntax::TokenTree::ident("ScalarWrapper"));
      return wrapped(scalar::debug(scalar_, name), name, place);
    }
    case Kind::Map: {
      TokenStream name = syntax::single(syntax::TokenTree::ident("MapWrapper"));
      return wrapped(map::debug(map_, name), name, place);
    }
    case Kind::Message:
    case Kind::Oneof:
    case Kind::Group:
      return by_reference(place);
  }
  return Error("internal error: unknown field kind");
}

Result<std::optional<TokenStream>> Field::methods(const TokenStream& access) const {
  switch (kind_) {
    case Kind::Scalar:
      return scalar::methods(scalar_, access);
    case Kind::Map:
      return map::methods(map_, access);
    case Kind::Message:
    case Kind::Oneof:
    case Kind::Group:
      return std::optional<TokenStream>();
  }
  return Error("internal error: unknown field kind");
}

}  // namespace velto::field
