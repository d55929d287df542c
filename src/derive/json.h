// The proto3 JSON mapping of the three derives, generated when the caller asks for the JSON
// output: a message's fields as the members of its object (`JsonFields`, `JsonMessage` and
// serde's `Serialize` and `Deserialize`), a oneof's variants as members of the object of the
// message that holds it (`JsonOneof`), an enumeration's values by name (`JsonEnum`). Each
// field's JSON form is its record's `Json` codec; the names come from here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field/field.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::json {

using syntax::Result;
using syntax::TokenStream;

// A field of a message or a variant of a oneof: the tokens that reach it (the field's name or
// position, the variant's identifier) and its record.
struct Member {
  TokenStream access;
  const field::Field* record;
};

// A value of an enumeration: the variant's identifier, the pattern that matches its value as
// `i32` (bound as `value`), and its names in JSON, the first of which is written.
struct EnumValue {
  TokenStream ident;
  TokenStream pattern;
  std::vector<std::string> names;
};

// The JSON items of the struct `item`, whose message fields are `fields` in declaration order.
Result<TokenStream> message_items(const syntax::DeriveInput& item,
                                  const std::vector<Member>& fields);

// The JSON items of the Oneof enum `item`, whose variants are `variants` in declaration order.
Result<TokenStream> oneof_items(const syntax::DeriveInput& item,
                                const std::vector<Member>& variants);

// The JSON items of the Enumeration `item`.
Result<TokenStream> enumeration_items(const syntax::DeriveInput& item,
                                      const std::vector<EnumValue>& values);

// The names of an enumeration variant in JSON: those of its `#[velto(proto_name = "...")]`
// items in source order (the value's name and its aliases' names), else its identifier
// without `r#`. The first is the one written.
Result<std::vector<std::string>> enum_value_names(const syntax::Variant& variant);

// Whether the item's JSON form is written by hand (`#[velto(custom_json)]`): the derive then
// generates no `JsonMessage` or `JsonEnum` of its own.
bool custom_json(const std::vector<syntax::Attribute>& attrs);

}  // namespace velto::json
