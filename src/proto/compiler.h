// The .proto compiler: files named as protoc's command line names them, found under include
// folders or among the built-in well-known types, parsed, linked and answered as the bytes of
// a `FileDescriptorSet`, every file they import first, as `protoc --include_imports` writes.
#pragma once

#include <string>
#include <vector>

#include "syntax/error.h"
#include "syntax/maybe.h"

namespace velto::proto {

// Reads the file at `path`; false when it cannot be read.
using ReadFile = bool (*)(const std::string& path, std::string& contents);

struct CompileRequest {
  std::vector<std::string> files;          // paths, each inside one of `include_paths`
  std::vector<std::string> include_paths;  // searched in order; none means "."
  bool include_imports = true;
  bool source_info = true;
  ReadFile read = nullptr;  // null reads from disk
};

// The descriptor set, or every error of every file, one `file:line:column: message` a line.
syntax::Result<std::string> compile(const CompileRequest& request);

// The virtual name of `path` under one of `include_paths` (`shop.proto` for `proto/shop.proto`
// under `proto`), or nothing when it is under none.
syntax::Maybe<std::string> virtual_name(const std::string& path,
                                        const std::vector<std::string>& include_paths);

}  // namespace velto::proto
