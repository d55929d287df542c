// entry-calls: calls one expand entry of the velto core's C interface COUNT times on one
// captured item, as the derive crate calls it, for counting the instructions of one call.
//
//   entry-calls plain|diagnostics DERIVE FILE COUNT
//
// DERIVE is Message, Enumeration or Oneof; FILE holds the item's text as the compiler hands it
// to the derive. Exits 1 unless every call answers generated code, and 3 when asked for the
// diagnostics entry of a core older than it (built against another checkout's header).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "velto.h"

namespace {

using Entry = velto_status (*)(uint32_t, const char*, size_t, char**, size_t*);

bool read_file(const char* path, std::string& out) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    out.append(chunk, n);
  bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

bool derive_of(const std::string& name, uint32_t& derive) {
  if (name == "Message") {
    derive = VELTO_DERIVE_MESSAGE;
  } else if (name == "Enumeration") {
    derive = VELTO_DERIVE_ENUMERATION;
  } else if (name == "Oneof") {
    derive = VELTO_DERIVE_ONEOF;
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t derive = 0;
  std::string input;
  const std::string entry_name = argc == 5 ? argv[1] : "";
  if ((entry_name != "plain" && entry_name != "diagnostics") || !derive_of(argv[2], derive) ||
      !read_file(argv[3], input)) {
    std::fprintf(stderr, "usage: entry-calls plain|diagnostics DERIVE FILE COUNT\n");
    return 2;
  }
  Entry entry = velto_expand;
  if (entry_name == "diagnostics") {
#ifdef VELTO_NO_POSITION
    entry = velto_expand_diagnostics;
#else
    std::fprintf(stderr, "entry-calls: this core has no diagnostics entry\n");
    return 3;
#endif
  }
  const long count = std::strtol(argv[4], nullptr, 10);
  for (long i = 0; i < count; ++i) {
    char* out = nullptr;
    size_t out_len = 0;
    velto_status status = entry(derive, input.data(), input.size(), &out, &out_len);
    velto_free(out);
    if (status != VELTO_STATUS_OK) {
      std::fprintf(stderr, "entry-calls: %s does not expand\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
