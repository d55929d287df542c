// The `.proto` names that the derives give a field or a oneof variant when no `proto_name`
// item says otherwise, in the text format and in JSON alike: the generator compares the
// `.proto` name against them to know when a `proto_name` item is needed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/token.h"

namespace velto::field {

// A struct field's name from its identifier as written: without `r#` (`r#type` is `type`),
// and `_` before a position (`0` is `_0`).
std::string inferred_field_name(std::string_view ident);

// A oneof variant's name from its identifier: in snake case, as the message field it stands
// for would be named (`OneofUint32` is `oneof_uint32`, `HTTPServer` is `http_server`).
std::string inferred_variant_name(std::string_view ident);

// The name by which the text format writes a field called `field_name` (its `.proto` name):
// for a group (`group` true) whose name is its type's name in lowercase, the type's name
// (`Data` for `data`), as protobuf writes groups; else `field_name`.
std::string text_field_name(std::string field_name, bool group, const std::string& type_name);

// The last identifier of a type as written, the name of the type that a group field holds:
// `Option<Box<inner::Data>>` is `Data`; empty for a type without one.
std::string last_type_ident(const std::vector<syntax::TokenTree>& ty);

}  // namespace velto::field
