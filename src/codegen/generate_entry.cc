// The C interface's entries for generating Rust from .proto files: velto_generate, and
// velto_plugin_respond for protoc's plugin protocol.
#include <cstdint>
#include <string>

#include "c_interface/entry_guard.h"
#include "codegen/descriptor.h"
#include "codegen/generator.h"
#include "codegen/options.h"
#include "codegen/plugin.h"
#include "derive/derives.h"

namespace velto::codegen::generate_entry {
namespace {

// Writes eight bytes, least significant first, whatever the machine's byte order: 258 becomes 02
// 01 and six zero bytes.
void append_length(std::string& out, std::size_t length) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
}

// The generated files framed as velto.h describes, or the error's text.
Expansion generate_framed(std::string_view descriptor_set, std::string_view option_text) {
  // Each stage stops at its first error. The prefix tells which input was at fault; errors of
  // `generate` itself pass on unchanged.
  auto files = read_descriptor_set(descriptor_set);
  if (!files.ok()) return {false, "malformed descriptor set: " + files.error().message()};
  auto options = parse_options(option_text);
  if (!options.ok()) return {false, "invalid options: " + options.error().message()};
  // The empty target list asks for every package in the set.
  auto generated = generate(files.value(), {}, options.value());
  if (!generated.ok()) return {false, generated.error().message()};
  std::string framed;
  // Each file is four parts: name length, name, content length, content. No count of files is
  // written, so a reader goes on until the output ends. Lengths are in bytes.
  for (const OutputFile& file : generated.value()) {
    append_length(framed, file.name.size());
    framed += file.name;
    append_length(framed, file.content.size());
    framed += file.content;
  }
  return {true, std::move(framed)};
}

// The response to a request that could be read: the files, or the error for protoc.
std::string respond(const PluginRequest& request) {
  // Errors from here on are encoded as a response, because protoc expects to read them from the
  // plugin's answer and show them itself.
  auto options = parse_options(request.parameter);
  if (!options.ok()) return write_plugin_error("invalid options: " + options.error().message());
  auto files = generate(request.files, request.files_to_generate, options.value());
  if (!files.ok()) return write_plugin_error(files.error().message());
  return write_plugin_response(files.value());
}

// The encoded response to the encoded `request`, or why the request cannot be read.
Expansion plugin_response(std::string_view request) {
  auto read = read_plugin_request(request);
  if (!read.ok()) return {false, "malformed request: " + read.error().message()};
  // Success means only that the request could be read; the response inside may still carry an
  // error.
  return {true, respond(read.value())};
}

}  // namespace
}  // namespace velto::codegen::generate_entry

// The error status is kept for a request that cannot be decoded, and the output is then plain
// text. Invalid options or a failed generation come back with the OK status, inside the encoded
// response.
extern "C" velto_status velto_plugin_respond(const uint8_t* request, size_t request_len,
                                             char** output, size_t* output_len) {
  using velto::abi::caller_text;
  return velto::abi::guarded(output, output_len, [&] {
    velto::Expansion response = velto::codegen::generate_entry::plugin_response(
        caller_text(reinterpret_cast<const char*>(request), request_len));
    return velto::abi::answer(response.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, response.text, {},
                              output, output_len);
  });
}

// Unlike the plugin entry, this one returns the error status for every failure that
// generate_framed reports, with the message as output; on success the output is the framed files.
extern "C" velto_status velto_generate(const uint8_t* descriptor_set, size_t descriptor_set_len,
                                       const char* options, size_t options_len, char** output,
                                       size_t* output_len) {
  using velto::abi::caller_text;
  return velto::abi::guarded(output, output_len, [&] {
    velto::Expansion framed = velto::codegen::generate_entry::generate_framed(
        caller_text(reinterpret_cast<const char*>(descriptor_set), descriptor_set_len),
        caller_text(options, options_len));
    return velto::abi::answer(framed.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, framed.text, {},
                              output, output_len);
  });
}
