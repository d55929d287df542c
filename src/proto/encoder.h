// The `FileDescriptorProto` of a linked file, as protoc writes it into a descriptor set:
// fields in number order, JSON names always present, source locations included on request.
#pragma once

#include <string>

#include "proto/model.h"

namespace velto::proto {

std::string encode_file(const File& file, bool source_info);

}  // namespace velto::proto
