// The C interface's entry for compiling .proto files: velto_compile_protos.
#include <cstdint>
#include <string>

#include "c_interface/entry_guard.h"
#include "derive/derives.h"
#include "proto/compiler.h"

namespace velto::proto::compile_entry {
namespace {

// Reads the request's items, as velto.h describes them, into `request`; false when the
// framing is broken.
bool read_request(std::string_view bytes, CompileRequest& request) {
  // An item is one kind byte, eight length bytes and then the content. `F`, the bytes 7, 0, 0, 0,
  // 0, 0, 0, 0 and `a.proto` make one file item.
  while (!bytes.empty()) {
    if (bytes.size() < 9) return false;
    char kind = bytes[0];
    std::uint64_t length = 0;
    for (int i = 0; i < 8; ++i) {
      // The lowest byte comes first: 0x2C, 0x01 and six zeros give 300. The cast to `unsigned
      // char` keeps a byte of 0x80 or more from being sign-extended over the higher bits.
      length |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[1 + i])) << (8 * i);
    }
    bytes.remove_prefix(9);
    // Compared as 64-bit values before the casts to `size_t` below, so those cannot cut the length
    // short.
    if (length > bytes.size()) return false;
    std::string item(bytes.substr(0, static_cast<std::size_t>(length)));
    bytes.remove_prefix(static_cast<std::size_t>(length));
    if (kind == 'I') {
      request.include_paths.push_back(std::move(item));
    } else if (kind == 'F') {
      request.files.push_back(std::move(item));
    } else {
      return false;
    }
  }
  return true;
}

// An empty request is well formed and compiles to an empty set.
Expansion compile_request(std::string_view bytes) {
  CompileRequest request;
  if (!read_request(bytes, request)) return {false, "malformed compile request"};
  auto set = compile(request);
  if (!set.ok()) return {false, set.error().message()};
  return {true, std::move(set.value())};
}

}  // namespace
}  // namespace velto::proto::compile_entry

extern "C" velto_status velto_compile_protos(const char* request, size_t request_len, char** output,
                                             size_t* output_len) {
  using velto::abi::caller_text;
  return velto::abi::guarded(output, output_len, [&] {
    velto::Expansion answer =
        velto::proto::compile_entry::compile_request(caller_text(request, request_len));
    return velto::abi::answer(answer.ok ? VELTO_STATUS_OK : VELTO_STATUS_ERROR, answer.text, {},
                              output, output_len);
  });
}
