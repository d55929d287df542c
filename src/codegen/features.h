// Editions: each field's features resolved from the edition's defaults and the `features` of
// its file, messages, oneof and its own, and the field lowered to what the generator writes
// for proto2 and proto3 alike — its presence, label, packing, group encoding and string type.
#pragma once

#include "codegen/descriptor.h"

namespace velto::codegen {

// Editions 2023 and 2024 are read; an editions file of another edition is an error. Each
// enumeration is closed when its resolved `enum_type` is CLOSED.
syntax::Status resolve_features(FileDesc& file);

// Marks every enumeration of a proto2 file closed.
void close_enumerations(FileDesc& file);

}  // namespace velto::codegen
