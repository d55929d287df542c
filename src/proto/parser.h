// The parser of .proto files: proto2, proto3 and editions 2023 and 2024, read as protoc reads
// them into a `File` with its source locations, options left as written for the linker.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "proto/model.h"
#include "proto/tokenizer.h"

namespace velto::proto {

// Deeper nesting of messages, groups or aggregate values than this is an error, not a deeper
// stack; protoc's parser stops at the same depth.
constexpr int kMaxNesting = 31;

// Parses `text`, the file called `name`; every syntax error lands in `errors`. Source locations
// are recorded only with `locations`.
File parse_file(std::string_view name, std::string_view text, std::vector<Diagnostic>& errors,
                bool locations = true);

}  // namespace velto::proto
