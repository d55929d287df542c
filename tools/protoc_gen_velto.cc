// protoc-gen-velto: the protoc plugin over the velto generator.
//
//   protoc --plugin=protoc-gen-velto=PATH --velto_out=DIR [--velto_opt=OPTIONS] a.proto
//
// Reads a CodeGeneratorRequest on standard input and writes a CodeGeneratorResponse to
// standard output: one `.rs` file per package of the requested files, or the generator's
// error, which protoc reports. OPTIONS are the generator's (`btree_map=PATH`, `bytes=PATH`,
// `include_file=NAME`, separated by commas). A request that cannot be read makes the exit
// status 1.
#include <cstdio>
#include <string>

#include "codegen/generator.h"
#include "codegen/options.h"
#include "codegen/plugin.h"
#include "read_all.h"

namespace {

using velto::codegen::PluginRequest;

// The response to a request that could be read: the files, or the error for protoc.
std::string respond(const PluginRequest& request) {
  auto options = velto::codegen::parse_options(request.parameter);
  if (!options.ok()) {
    return velto::codegen::write_plugin_error("invalid options: " + options.error().message());
  }
  auto files = velto::codegen::generate(request.files, request.files_to_generate, options.value());
  if (!files.ok()) return velto::codegen::write_plugin_error(files.error().message());
  return velto::codegen::write_plugin_response(files.value());
}

}  // namespace

int main() {
  std::string input;
  if (!velto::tools::read_all(stdin, input)) {
    std::fprintf(stderr, "protoc-gen-velto: cannot read the request from standard input\n");
    return 1;
  }
  auto request = velto::codegen::read_plugin_request(input);
  if (!request.ok()) {
    std::fprintf(stderr, "protoc-gen-velto: malformed request: %s\n",
                 request.error().message().c_str());
    return 1;
  }
  std::string response = respond(request.value());
  std::fwrite(response.data(), 1, response.size(), stdout);
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
