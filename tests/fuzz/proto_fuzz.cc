// Fuzz target: any bytes as a .proto file must compile to a descriptor set that the generator
// reads and turns into Rust, or give errors, and never crash, hang or trip a sanitizer. The
// file may import one of the well-known types, so that options and imports are explored too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "codegen/descriptor.h"
#include "codegen/generator.h"
#include "proto/compiler.h"

namespace {

std::string input;

bool read_input(const std::string& path, std::string& contents) {
  if (path != "fuzz.proto") return false;
  contents = input;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  input.assign(reinterpret_cast<const char*>(data), size);
  velto::proto::CompileRequest request;
  request.files = {"fuzz.proto"};
  request.read = read_input;
  auto set = velto::proto::compile(request);
  if (!set.ok()) return 0;
  auto files = velto::codegen::read_descriptor_set(set.value());
  if (files.ok()) (void)velto::codegen::generate(files.value(), {"fuzz.proto"}, {});
  return 0;
}
