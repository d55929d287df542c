// The comments of a `.proto` file, as `SourceCodeInfo` records them, attached to the messages,
// fields, oneofs, enumerations and values that they describe.
#pragma once

#include <string_view>

#include "codegen/descriptor.h"

namespace velto::codegen {

// Reads the `SourceCodeInfo` bytes and gives each element of `file` that a location with
// comments points at its leading and trailing comments. Locations of other elements, and
// paths that point at no element, are passed over.
syntax::Status attach_comments(std::string_view source_code_info, FileDesc& file);

}  // namespace velto::codegen
