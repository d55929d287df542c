// Generation speed: each descriptor set named on the command line generated whole through the
// C interface, as a build script calls it. bench/generate-speed.sh makes the sets with protoc.
//
//   velto_generate_bench [benchmark flags] SET...
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "velto.h"

namespace {

bool read_file(const char* path, std::string& out) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) out.append(chunk, n);
  bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

void generate(benchmark::State& state, const std::string& set) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    char* output = nullptr;
    std::size_t length = 0;
    velto_status status = velto_generate(reinterpret_cast<const std::uint8_t*>(set.data()),
                                         set.size(), "", 0, &output, &length);
    if (status != VELTO_STATUS_OK) {
      state.SkipWithError(output == nullptr ? "generation failed" : output);
      velto_free(output);
      break;
    }
    bytes = length;
    velto_free(output);
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    std::string set;
    if (!read_file(argv[i], set)) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    benchmark::RegisterBenchmark(name.c_str(), generate, set)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
