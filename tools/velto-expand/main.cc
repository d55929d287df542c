// velto-expand: prints what the velto derives generate, without a compiler.
//
//   velto-expand FILE                  every item of FILE that derives Message, Enumeration
//                                      or Oneof, each expansion after a comment naming it
//   velto-expand --derive NAME [FILE]  the one item read from FILE or standard input
//
// Generated code goes to standard output; a failed derive's panic text goes to standard error
// and makes the exit status 1.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/read_all.h"
#include "printout/expand_file.h"
#include "syntax/maybe.h"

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

// Prints what the core laid out; answers the exit status.
int print(const velto::printout::Printout& printout) {
  std::fwrite(printout.out.data(), 1, printout.out.size(), stdout);
  std::fwrite(printout.err.data(), 1, printout.err.size(), stderr);
  return printout.ok ? 0 : 1;
}

int expand_one(std::string_view derive_name, const char* path) {
  velto::syntax::Maybe<std::uint32_t> derive = velto::printout::derive_named(derive_name);
  if (!derive) {
    std::fprintf(stderr, "velto-expand: unknown derive `%.*s`\n%s",
                 static_cast<int>(derive_name.size()), derive_name.data(), kUsage);
    return 2;
  }
  std::string source;
  if (!read_source(path, source)) {
    std::fprintf(stderr, "velto-expand: cannot read %s\n", path == nullptr ? "stdin" : path);
    return 2;
  }
  return print(velto::printout::expand_item(*derive, source));
}

int expand_file(const char* path) {
  std::string source;
  if (!read_source(path, source)) {
    std::fprintf(stderr, "velto-expand: cannot read %s\n", path);
    return 2;
  }
  return print(velto::printout::expand_items(path, source));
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
