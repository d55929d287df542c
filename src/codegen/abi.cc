// The C interface's entry for generating Rust from .proto descriptors. It lives beside the
// generator, so that a build of the derives alone compiles neither.
#include <cstdint>
#include <string>

#include "abi_guard.h"
#include "codegen/descriptor.h"
#include "codegen/generator.h"
#include "codegen/options.h"

namespace velto::abi {
namespace {

void append_length(std::string& out, std::size_t length) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
}

// The files generated from a descriptor set, framed as velto.h describes, or the error's text.
Expansion generate_framed(std::string_view descriptor_set, std::string_view option_text) {
  auto files = codegen::read_descriptor_set(descriptor_set);
  if (!files.ok()) return {false, "malformed descriptor set: " + files.error().message()};
  auto options = codegen::parse_options(option_text);
  if (!options.ok()) return {false, "invalid options: " + options.error().message()};
  auto generated = codegen::generate(files.value(), {}, options.value());
  if (!generated.ok()) return {false, generated.error().message()};
  std::string framed;
  for (const codegen::OutputFile& file : generated.value()) {
    append_length(framed, file.name.size());
    framed += file.name;
    append_length(framed, file.content.size());
    framed += file.content;
  }
  return {true, std::move(framed)};
}

}  // namespace
}  // namespace velto::abi

extern "C" velto_status velto_generate(const uint8_t* descriptor_set, size_t descriptor_set_len,
                                       const char* options, size_t options_len, char** output,
                                       size_t* output_len) {
  using namespace velto::abi;
  return guarded(
      [&] {
        return generate_framed(bytes_at(descriptor_set, descriptor_set_len),
                               bytes_at(options, options_len));
      },
      output, output_len);
}
