// One field of a message, or one member of a oneof, as the items of its `#[velto(...)]`
// attribute and the Rust type it is stored in.
#pragma once

#include <string>

#include "codegen/descriptor.h"
#include "codegen/index.h"
#include "codegen/options.h"

namespace velto::codegen {

struct FieldCode {
  std::string attribute;  // the items inside `#[velto(...)]`
  std::string rust_type;
  bool holds_message = false;  // a message or group stored inline, not boxed
};

// Where a field is declared and from where its type is named.
struct FieldPlace {
  const TypeIndex& index;
  const Options& options;
  const TypeEntry& message;  // the message that declares the field
  const ModulePath& module;  // the module of the code that names the field's type
  bool proto3;
  bool in_oneof;  // a member of a real oneof: a variant, without label
};

// `inferred_name` is the `.proto` name that the derive infers from the Rust field or variant
// (field/text_name.h): where the field's own differs, a `proto_name` item names it.
syntax::Result<FieldCode> field_code(const FieldPlace& place, const FieldDesc& field,
                                     const std::string& inferred_name);

// The Rust type of an optional value: `::core::option::Option<T>`.
std::string option_of(const std::string& rust_type);

}  // namespace velto::codegen
