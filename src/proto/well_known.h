// The well-known types' .proto files built into the core, so that an import of them needs no
// file on disk: descriptor, any, timestamp, duration, struct, wrappers, field_mask, empty,
// type, api, source_context and compiler/plugin.
#pragma once

#include <string_view>

namespace velto::proto {

// The text of the built-in file named `name` (`google/protobuf/any.proto`), or null.
const std::string_view* well_known_file(std::string_view name);

}  // namespace velto::proto
