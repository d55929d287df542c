/*
 * Reads a dataset file whole, parses it as a BenchmarkDataset and copies its payloads out still
 * encoded, beside the type its message name maps to. A file that cannot be opened or parsed, or an
 * unknown type, ends the process with status 2, so callers get no error to check.
 */
#include "datasets.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "benchmarks.pb.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "cpp bench: %s\n", what.c_str());
  std::exit(2);
}

// "data/dataset.small.pb" gives "small". Without a slash, npos + 1 wraps to 0 and the whole path
// is kept.
std::string base_name(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::string prefix = "dataset.";
  const std::string suffix = ".pb";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  // Strictly longer, so that a bare ".pb" stays rather than becoming empty.
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.erase(name.size() - suffix.size());
  return name;
}

PayloadType type_named(const std::string& name) {
  // A new type needs a row here and a case in with_message_type, which otherwise falls through to
  // Chain.
  static const std::pair<const char*, PayloadType> kTypes[] = {
      {"benchmarks.proto2.GoogleMessage1", PayloadType::kMessage1Proto2},
      {"benchmarks.proto3.GoogleMessage1", PayloadType::kMessage1Proto3},
      {"benchmarks.proto2.GoogleMessage2", PayloadType::kMessage2},
      {"google.protobuf.FileDescriptorSet", PayloadType::kFileDescriptorSet},
      {"benchmarks.workloads.PackedInt64s", PayloadType::kPackedInt64s},
      {"benchmarks.workloads.PackedDoubles", PayloadType::kPackedDoubles},
      {"benchmarks.workloads.ShortStrings", PayloadType::kShortStrings},
      {"benchmarks.workloads.LargeBytes", PayloadType::kLargeBytes},
      {"benchmarks.workloads.MapHeavy", PayloadType::kMapHeavy},
      {"benchmarks.workloads.Chain", PayloadType::kChain},
  };
  for (const auto& [type_name, type] : kTypes)
    if (name == type_name) return type;
  fail("unknown message type " + name);
}

}  // namespace

Dataset load_dataset(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  benchmarks::BenchmarkDataset file;
  if (!file.ParseFromString(bytes)) fail("not a BenchmarkDataset: " + path);
  Dataset dataset;
  dataset.name = base_name(path);
  dataset.type = type_named(file.message_name());
  for (const std::string& payload : file.payload()) {
    dataset.payloads.push_back(payload);
    // Excludes the file's own framing: payloads of 10 and 20 bytes give 30.
    dataset.wire_bytes += payload.size();
  }
  return dataset;
}
