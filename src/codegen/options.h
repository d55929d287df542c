// The generator's options, read from the text that protoc hands a plugin as its parameter
// (`--velto_opt=...`) and that the C interface takes: items separated by commas, each
// `key=value` or a bare `key`. A backslash takes the character after it literally, so `\,`
// puts a comma into a value (an attribute such as `#[derive(Hash\, Eq)]`) and `\\` a backslash.
//
//   btree_map=PATH              map fields under PATH become `BTreeMap` instead of `HashMap`
//   bytes=PATH                  `bytes` fields under PATH become `Bytes` instead of `Vec<u8>`
//   include_file=NAME           also write NAME, which nests every package as `pub mod` modules
//   unknown_fields              every message keeps the fields it does not know, in a field
//                               `unknown_fields: ::velto::UnknownFields`
//   extern_path=PATH=RUST       the types under PATH are not generated: references to them name
//                               the Rust path RUST (`.shop=::shop_types`, then `.shop.Order`
//                               is `::shop_types::Order` and `.shop.Order.Line`
//                               `::shop_types::order::Line`; a message's extern path keeps
//                               its nested types in the module of its name beside it)
//   compile_well_known_types    generate the `google.protobuf` types too; without it they are
//                               the types of the crate `velto_types`, as by
//                               `extern_path=.google.protobuf=::velto_types`
//   enable_type_names           every message implements `::velto_types::Name`, which gives its
//                               package and name (for `Any` and its type URLs), and each
//                               package gets `register_types`, which adds its messages to a
//                               `::velto::TypeRegistryBuilder`
//   type_attribute=PATH=ATTR    ATTR (`#[derive(Hash)]`) on every message, enumeration and oneof
//                               enum under PATH
//   message_attribute=PATH=ATTR ATTR on every message under PATH
//   enum_attribute=PATH=ATTR    ATTR on every enumeration and oneof enum under PATH
//   field_attribute=PATH=ATTR   ATTR on every field, oneof field and oneof variant under PATH
//
// A PATH is a fully qualified Protocol Buffers name (`.pkg.Message.field`, `.pkg`, or `.`
// for everything); it covers itself and everything declared inside it. A oneof is named like a
// field, `.pkg.Message.oneof_name`. Keys may repeat; attributes are written in the order given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/error.h"

namespace velto::codegen {

// An option that gives a text to the elements under a path.
struct PathValue {
  std::string path;
  std::string value;
};

struct Options {
  std::vector<std::string> btree_map;
  std::vector<std::string> bytes;
  std::string include_file;
  bool unknown_fields = false;
  std::vector<PathValue> extern_paths;
  bool compile_well_known_types = false;
  bool enable_type_names = false;
  std::vector<PathValue> type_attributes;
  std::vector<PathValue> message_attributes;
  std::vector<PathValue> enum_attributes;
  std::vector<PathValue> field_attributes;
};

syntax::Result<Options> parse_options(std::string_view text);

// True when `path` covers the element named `full_name` (`.pkg.Message.field`).
bool path_covers(std::string_view path, std::string_view full_name);

// True when one of `paths` covers the element named `full_name`.
bool covers(const std::vector<std::string>& paths, std::string_view full_name);

// The values of the options in `options` that cover `full_name`, in the order given.
std::vector<std::string> values_covering(const std::vector<PathValue>& options,
                                         std::string_view full_name);

}  // namespace velto::codegen
