// The protoc plugin protocol (`plugin.proto`): the request that protoc writes to a plugin's
// standard input and the response that the plugin writes back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/generator.h"

namespace velto::codegen {

// A `CodeGeneratorRequest`: the files named on protoc's command line, the plugin's parameter
// text and every file they need, imports first.
struct PluginRequest {
  std::vector<std::string> files_to_generate;
  std::string parameter;
  std::vector<FileDesc> files;
};

syntax::Result<PluginRequest> read_plugin_request(std::string_view bytes);

// A `CodeGeneratorResponse` holding `files`, declaring that proto3 `optional` fields and
// editions 2023 and 2024 are understood.
std::string write_plugin_response(const std::vector<OutputFile>& files);

// A `CodeGeneratorResponse` that reports `error` to protoc.
std::string write_plugin_error(std::string_view error);

}  // namespace velto::codegen
