// Fuzz target: any bytes handed to the generator, as a descriptor set through the C interface
// and as a protoc plugin request, must give Rust files or an error, and never a crash, hang or
// sanitizer report. The first byte picks the options, so that they are explored too.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/options.h"
#include "codegen/plugin.h"
#include "velto.h"

namespace {

constexpr std::string_view kOptions[] = {
    "",
    "include_file=mod.rs",
    "btree_map=.,bytes=.",
    "btree_map=.a.B.c,bytes=.a,include_file=x.rs",
};

void as_plugin_request(std::string_view bytes, std::string_view options) {
  auto request = velto::codegen::read_plugin_request(bytes);
  if (!request.ok()) return;
  auto parsed = velto::codegen::parse_options(options);
  if (!parsed.ok()) return;
  auto files = velto::codegen::generate(request.value().files, request.value().files_to_generate,
                                        parsed.value());
  if (files.ok()) velto::codegen::write_plugin_response(files.value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view options = kOptions[data[0] % (sizeof kOptions / sizeof kOptions[0])];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  char* output = nullptr;
  std::size_t length = 0;
  velto_generate(data + 1, size - 1, options.data(), options.size(), &output, &length);
  velto_free(output);
  as_plugin_request(bytes, options);
  return 0;
}
