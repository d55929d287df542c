// Messages: a struct deriving `velto::Message` with one field per field or oneof, and, when
// it declares nested types or oneofs, a snake_case module of the same name holding them.
#pragma once

#include <string>

#include "codegen/index.h"
#include "codegen/options.h"
#include "codegen/rust_writer.h"

namespace velto::codegen {

struct MessageContext {
  const TypeIndex& index;
  const Options& options;
  bool proto3;
  const std::string& package;  // the file's package, `google.protobuf`
  RustWriter& out;
};

// Writes the message of `entry` and everything nested in it.
syntax::Status write_message(const MessageContext& context, const TypeEntry& entry);

}  // namespace velto::codegen
