// The function by which a package's messages join a type registry, the one through which
// an `Any` finds the type its URL names.
#pragma once

#include <string>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/index.h"
#include "codegen/rust_writer.h"

namespace velto::codegen {

// Writes `pub fn register_types(builder: &mut ::velto::TypeRegistryBuilder)`, which registers
// every message that `files` declare in `package`, nested ones too, but neither map entries
// nor types of an extern path. Writes nothing when there is no such message.
void write_register_types(const TypeIndex& index, const std::vector<FileDesc>& files,
                          const std::string& package, RustWriter& out);

}  // namespace velto::codegen
