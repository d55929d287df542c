// The option interpreter: each option as written becomes a field of its `*Options` message
// (of `google/protobuf/descriptor.proto`) or an extension of it, encoded as protoc encodes
// it, and its source location takes the path of the field it set.
#pragma once

#include <vector>

#include "proto/pool.h"

namespace velto::proto {

// Interprets every option of `pool.files[file]`; the pool must hold descriptor.proto.
void interpret_options(Pool& pool, int file, std::vector<Diagnostic>& errors);

}  // namespace velto::proto
