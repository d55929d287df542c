// protoc-gen-velto: the protoc plugin over the velto generator.
//
//   protoc --plugin=protoc-gen-velto=PATH --velto_out=DIR [--velto_opt=OPTIONS] a.proto
//       reads a CodeGeneratorRequest on standard input and writes a CodeGeneratorResponse to
//       standard output: one `.rs` file per package of the requested files, or the
//       generator's error, which protoc reports.
//
//   protoc-gen-velto --descriptor-set FILE --out DIR [--options OPTIONS]
//       generates every package of a FileDescriptorSet (`protoc --include_imports
//       --descriptor_set_out=FILE`) through the C interface, as a build script does, and
//       writes the files into DIR.
//
// OPTIONS are the generator's (src/codegen/options.h), separated by commas. A request or
// descriptor set that cannot be read, or a file that cannot be written, makes the exit status
// 1; so does a failed generation in the second form.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/read_all.h"
#include "velto.h"

namespace {

constexpr const char* kUsage =
    "usage: protoc-gen-velto   (run by protoc, with a request on standard input)\n"
    "       protoc-gen-velto --descriptor-set FILE --out DIR [--options OPTIONS]\n";

int run_plugin() {
  std::string input;
  if (!velto::tools::read_all(stdin, input)) {
    std::fprintf(stderr, "protoc-gen-velto: cannot read the request from standard input\n");
    return 1;
  }
  char* output = nullptr;
  std::size_t length = 0;
  velto_status status = velto_plugin_respond(reinterpret_cast<const std::uint8_t*>(input.data()),
                                             input.size(), &output, &length);
  std::string_view answer(output == nullptr ? "" : output, length);
  bool ok = status == VELTO_STATUS_OK;
  if (ok) {
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
  } else {
    std::fprintf(stderr, "protoc-gen-velto: %.*s\n", static_cast<int>(answer.size()),
                 answer.data());
  }
  velto_free(output);
  return ok ? 0 : 1;
}

bool write_file(const std::filesystem::path& path, std::string_view content) {
  std::FILE* out = std::fopen(path.string().c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), out) == content.size();
  return std::fclose(out) == 0 && ok;
}

// Takes one length of the framing that velto.h describes off the front of `frames`.
bool take_length(std::string_view& frames, std::size_t& length) {
  if (frames.size() < 8) return false;
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(frames[i]);
  frames.remove_prefix(8);
  if (value > frames.size()) return false;
  length = static_cast<std::size_t>(value);
  return true;
}

// Writes every framed file into `dir`; false when the framing is broken or a write fails.
bool write_frames(std::string_view frames, const std::filesystem::path& dir) {
  while (!frames.empty()) {
    std::size_t name_length = 0, content_length = 0;
    bool framed = take_length(frames, name_length);
    std::string_view name = frames.substr(0, framed ? name_length : 0);
    frames.remove_prefix(name.size());
    if (!framed || !take_length(frames, content_length)) {
      std::fprintf(stderr, "protoc-gen-velto: velto_generate answered broken framing\n");
      return false;
    }
    if (!write_file(dir / std::string(name), frames.substr(0, content_length))) {
      std::fprintf(stderr, "protoc-gen-velto: cannot write %.*s\n", static_cast<int>(name.size()),
                   name.data());
      return false;
    }
    frames.remove_prefix(content_length);
  }
  return true;
}

int run_on_set(const char* set_path, const char* out_dir, std::string_view options) {
  std::string set;
  std::FILE* in = std::fopen(set_path, "rb");
  bool read = in != nullptr && velto::tools::read_all(in, set);
  if (in != nullptr) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "protoc-gen-velto: cannot read %s\n", set_path);
    return 1;
  }
  std::error_code made;
  std::filesystem::create_directories(out_dir, made);
  char* output = nullptr;
  std::size_t length = 0;
  velto_status status =
      velto_generate(reinterpret_cast<const std::uint8_t*>(set.data()), set.size(), options.data(),
                     options.size(), &output, &length);
  std::string_view answer(output == nullptr ? "" : output, length);
  bool ok = status == VELTO_STATUS_OK && write_frames(answer, out_dir);
  if (status != VELTO_STATUS_OK) {
    std::fprintf(stderr, "protoc-gen-velto: %.*s\n", static_cast<int>(answer.size()),
                 answer.data());
  }
  velto_free(output);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return run_plugin();
  const char* set = nullptr;
  const char* out = nullptr;
  std::string_view options;
  bool known = argc % 2 == 1;
  for (int i = 1; known && i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    if (flag == "--descriptor-set") {
      set = argv[i + 1];
    } else if (flag == "--out") {
      out = argv[i + 1];
    } else if (flag == "--options") {
      options = argv[i + 1];
    } else {
      known = false;
    }
  }
  if (!known || set == nullptr || out == nullptr) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return run_on_set(set, out, options);
}
