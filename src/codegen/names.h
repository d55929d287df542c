// Rust names for Protocol Buffers names: snake_case for fields and modules, UpperCamelCase
// for types and variants, keywords escaped, and enumeration values without the prefix that
// repeats their enumeration's name.
#pragma once

#include <string>
#include <string_view>

namespace velto::codegen {

// "fooBar", "FooBar" and "foo_bar" give "foo_bar"; "HTTPServer" gives "http_server".
std::string snake_case(std::string_view name);

// "foo_bar" and "fooBar" give "FooBar"; a piece in capitals is lowered after its first
// letter ("NESTED_ENUM" gives "NestedEnum", "HTTPServer" stays).
std::string upper_camel_case(std::string_view name);

// `name` usable as a Rust identifier: a keyword becomes a raw identifier (`r#type`), and the
// four that cannot be raw (`self`, `super`, `crate`, `Self`) get a trailing underscore.
std::string rust_ident(std::string name);

// The names that generated code uses for a field or module, and for a type or variant.
inline std::string snake_ident(std::string_view name) {
  return rust_ident(snake_case(name));
}
inline std::string camel_ident(std::string_view name) {
  return rust_ident(upper_camel_case(name));
}

// `value` without a leading copy of `enum_name` in any case and with any underscores
// ("COLOR_RED" in `Color` gives "RED"), or `value` unchanged when it has no such prefix or
// when the rest would not start a valid identifier.
std::string_view strip_enum_prefix(std::string_view enum_name, std::string_view value);

// True for a Protocol Buffers identifier: a letter or `_`, then letters, digits and `_`.
bool is_proto_ident(std::string_view name);

}  // namespace velto::codegen
