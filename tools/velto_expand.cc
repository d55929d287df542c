// velto-expand: prints what the velto derives generate, without a compiler.
//
//   velto-expand FILE                  every item of FILE that derives Message, Enumeration
//                                      or Oneof, each expansion after a comment naming it
//   velto-expand --derive NAME [FILE]  the one item read from FILE or standard input
//
// Generated code goes to standard output; a failed derive's panic text goes to standard error
// and makes the exit status 1.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "lib.h"
#include "pretty.h"
#include "read_all.h"
#include "source_items.h"
#include "syntax/lexer.h"

namespace {

constexpr const char* kUsage =
    "usage: velto-expand FILE\n"
    "       velto-expand --derive Message|Enumeration|Oneof [FILE]\n";

bool read_source(const char* path, std::string& out) {
  if (path == nullptr) return velto::tools::read_all(stdin, out);
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  bool ok = velto::tools::read_all(in, out);
  std::fclose(in);
  return ok;
}

using Entry = velto::Expansion (*)(std::string_view);

Entry entry_for(std::string_view derive) {
  if (derive == "Message") return velto::message;
  if (derive == "Enumeration") return velto::enumeration;
  if (derive == "Oneof") return velto::oneof;
  return nullptr;
}

// Runs one derive; prints its code or its panic text. Answers whether it succeeded.
bool expand(Entry entry, std::string_view source) {
  velto::Expansion expansion = entry(source);
  if (!expansion.ok) {
    std::fprintf(stderr, "%s\n", expansion.text.c_str());
    return false;
  }
  std::string text = velto::tools::pretty(expansion.text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}

int expand_one(std::string_view derive, const char* path) {
  Entry entry = entry_for(derive);
  if (entry == nullptr) {
    std::fprintf(stderr, "velto-expand: unknown derive `%.*s`\n%s", static_cast<int>(derive.size()),
                 derive.data(), kUsage);
    return 2;
  }
  std::string source;
  if (!read_source(path, source)) {
    std::fprintf(stderr, "velto-expand: cannot read %s\n", path == nullptr ? "stdin" : path);
    return 2;
  }
  return expand(entry, source) ? 0 : 1;
}

int expand_file(const char* path) {
  std::string source;
  if (!read_source(path, source)) {
    std::fprintf(stderr, "velto-expand: cannot read %s\n", path);
    return 2;
  }
  velto::syntax::Result<std::vector<velto::tools::SourceItem>> items =
      velto::tools::derived_items(source);
  if (!items.ok()) {
    std::fprintf(stderr, "velto-expand: %s: %s\n", path, items.error().message().c_str());
    return 1;
  }
  bool all_ok = true;
  for (const velto::tools::SourceItem& item : items.value()) {
    for (const std::string& derive : item.derives) {
      std::printf("// #[derive(%s)] on %s\n", derive.c_str(), item.name.c_str());
      all_ok = expand(entry_for(derive), item.text) && all_ok;
    }
  }
  return all_ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] != "--derive" && args[0] != "--help") {
    return expand_file(argv[1]);
  }
  if ((args.size() == 2 || args.size() == 3) && args[0] == "--derive") {
    return expand_one(args[1], args.size() == 3 ? argv[3] : nullptr);
  }
  std::fputs(kUsage, args.size() == 1 ? stdout : stderr);
  return args.size() == 1 ? 0 : 2;
}
