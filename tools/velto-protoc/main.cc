// velto-protoc: the core's .proto compiler on the command line, in protoc's terms.
//
//   velto-protoc [-IDIR | --proto_path=DIR]... --descriptor_set_out=FILE
//                [--include_imports] [--include_source_info] FILE.proto...
//
// writes the `FileDescriptorSet` of the files (and, with --include_imports, of everything
// they import) to FILE, as protoc does. Errors go to standard error, one
// `file:line:column: message` a line, and make the exit status 1.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "proto/compiler.h"

namespace {

constexpr const char* kUsage =
    "usage: velto-protoc [-IDIR]... --descriptor_set_out=FILE [--include_imports] "
    "[--include_source_info] FILE.proto...\n";

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  velto::proto::CompileRequest request;
  request.include_imports = false;
  request.source_info = false;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-I" && i + 1 < argc) {
      request.include_paths.emplace_back(argv[++i]);
    } else if (starts_with(arg, "-I")) {
      request.include_paths.emplace_back(arg.substr(2));
    } else if (starts_with(arg, "--proto_path=")) {
      request.include_paths.emplace_back(arg.substr(13));
    } else if (starts_with(arg, "--descriptor_set_out=")) {
      out = std::string(arg.substr(21));
    } else if (arg == "--include_imports") {
      request.include_imports = true;
    } else if (arg == "--include_source_info") {
      request.source_info = true;
    } else if (starts_with(arg, "-")) {
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      request.files.emplace_back(arg);
    }
  }
  if (out.empty() || request.files.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  auto set = velto::proto::compile(request);
  if (!set.ok()) {
    std::fputs(set.error().message().c_str(), stderr);
    return 1;
  }
  if (!write_file(out, set.value())) {
    std::fprintf(stderr, "velto-protoc: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
