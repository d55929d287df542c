// velto-dump: expands captured derive inputs with the velto core, through its C interface as
// the derive crate calls it, and writes the expansions as a Rust table for the floor derive.
//
//   velto-dump OUT.rs DERIVE:NAME:FILE...
//
// Each argument names a derive (Message, Enumeration or Oneof), the item's name and a file
// holding the item's text as the compiler hands it to the derive. The table is sorted by key
// ("DERIVE:NAME"), so that the floor derive can look an item up by binary search.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "velto.h"

namespace {

// The type in which velto_expand takes the derive: the interface's constants have it.
using Derive = decltype(VELTO_DERIVE_MESSAGE);

bool read_file(const std::string& path, std::string& out) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return false;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    out.append(chunk, n);
  bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

bool derive_of(const std::string& name, Derive& derive) {
  if (name == "Message")
    derive = VELTO_DERIVE_MESSAGE;
  else if (name == "Enumeration")
    derive = VELTO_DERIVE_ENUMERATION;
  else if (name == "Oneof")
    derive = VELTO_DERIVE_ONEOF;
  else
    return false;
  return true;
}

// The expansion of one item, or an empty text with a message on standard error.
std::string expand(Derive derive, const std::string& key, const std::string& input) {
  char* out = nullptr;
  size_t out_len = 0;
  velto_status status = velto_expand(derive, input.data(), input.size(), &out, &out_len);
  std::string text(out == nullptr ? "" : out, out_len);
  velto_free(out);
  if (status != VELTO_STATUS_OK) {
    std::fprintf(stderr, "velto-dump: %s does not expand: %s\n", key.c_str(), text.c_str());
    return {};
  }
  return text;
}

// A raw string literal with enough hashes that `text` cannot end it.
std::string raw_literal(const std::string& text) {
  std::string hashes = "#";
  while (text.find("\"" + hashes) != std::string::npos)
    hashes += '#';
  return "r" + hashes + "\"" + text + "\"" + hashes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: velto-dump OUT.rs DERIVE:NAME:FILE...\n", stderr);
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> table;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    std::size_t first = arg.find(':');
    std::size_t second = first == std::string::npos ? first : arg.find(':', first + 1);
    Derive derive;
    std::string input;
    if (second == std::string::npos || !derive_of(arg.substr(0, first), derive) ||
        !read_file(arg.substr(second + 1), input)) {
      std::fprintf(stderr, "velto-dump: bad argument or unreadable file: %s\n", argv[i]);
      return 2;
    }
    std::string key = arg.substr(0, second);
    std::string text = expand(derive, key, input);
    if (text.empty()) return 1;
    table.emplace_back(std::move(key), std::move(text));
  }
  std::sort(table.begin(), table.end());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "velto-dump: cannot write %s\n", argv[1]);
    return 2;
  }
  std::fputs("// Written by velto-dump: velto's expansion of every benchmark item.\n", out);
  std::fputs("pub static EXPANSIONS: &[(&str, &str)] = &[\n", out);
  for (const auto& [key, text] : table)
    std::fprintf(out, "    (\"%s\", %s),\n", key.c_str(), raw_literal(text).c_str());
  std::fputs("];\n", out);
  return std::fclose(out) == 0 ? 0 : 2;
}
