// libprotobuf C++ on the benchmark datasets: decode (with and without an arena), encode into a
// pre-reserved buffer, the encoded length, and decode + encode. Every benchmark works through all
// payloads of one dataset per iteration and reports wire bytes per second.
//
//   cpp_bench DATASET_FILE... [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <google/protobuf/arena.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datasets.h"

namespace {

using google::protobuf::Arena;

// Message i comes from payload i, since the vector is sized before parsing. Callers run this ahead
// of their timed loop, so its parsing is not measured.
template <class M>
std::vector<M> decode_all(const Dataset& dataset) {
  std::vector<M> messages(dataset.payloads.size());
  for (std::size_t i = 0; i < messages.size(); ++i)
    messages[i].ParseFromString(dataset.payloads[i]);
  return messages;
}

// Sizes one buffer to fit every message in turn: encodings of 40, 120 and 75 bytes give 120. An
// empty vector gives 0.
template <class M>
std::size_t largest_encoding(const std::vector<M>& messages) {
  std::size_t largest = 0;
  for (const M& message : messages)
    largest = std::max(largest, message.ByteSizeLong());
  return largest;
}

// Call this after the timed loop, when iterations() holds the final count. With 1000 iterations
// over 2000 wire bytes it reports 2000000 bytes processed.
void report(benchmark::State& state, const Dataset& dataset) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dataset.wire_bytes));
  state.counters["wire_bytes"] = static_cast<double>(dataset.wire_bytes);
}

template <class M>
void decode(benchmark::State& state, const Dataset* dataset) {
  for (auto _ : state) {
    for (const std::string& payload : dataset->payloads) {
      // A fresh message per payload puts construction and destruction inside the measured time and
      // lets no parse reuse an earlier one's memory.
      M message;
      if (!message.ParseFromString(payload)) state.SkipWithError("decode failed");
      benchmark::DoNotOptimize(message);
    }
  }
  report(state, *dataset);
}

template <class M>
void decode_arena(benchmark::State& state, const Dataset* dataset) {
  Arena arena;
  for (auto _ : state) {
    for (const std::string& payload : dataset->payloads) {
      M* message = Arena::CreateMessage<M>(&arena);
      if (!message->ParseFromString(payload)) state.SkipWithError("decode failed");
      benchmark::DoNotOptimize(message);
      // Reset destroys the message just parsed, so it must follow the last use of the pointer.
      // Without it the arena would grow with every payload of every iteration.
      arena.Reset();
    }
  }
  report(state, *dataset);
}

template <class M>
void encode(benchmark::State& state, const Dataset* dataset) {
  const std::vector<M> messages = decode_all<M>(*dataset);
  std::vector<char> buffer(largest_encoding(messages));
  for (auto _ : state) {
    for (const M& message : messages) {
      if (!message.SerializeToArray(buffer.data(), static_cast<int>(buffer.size())))
        state.SkipWithError("encode failed");
      // Exposing the pointer and then clobbering memory makes the compiler treat the written bytes
      // as read; otherwise it could drop the stores.
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  report(state, *dataset);
}

template <class M>
void encoded_len(benchmark::State& state, const Dataset* dataset) {
  const std::vector<M> messages = decode_all<M>(*dataset);
  for (auto _ : state) {
    for (const M& message : messages)
      benchmark::DoNotOptimize(message.ByteSizeLong());
  }
  report(state, *dataset);
}

template <class M>
void decode_encode(benchmark::State& state, const Dataset* dataset) {
  // The size comes from the decoded messages, as a re-encoding may differ in length from its
  // payload. The messages themselves are gone once this statement ends.
  std::vector<char> buffer(largest_encoding(decode_all<M>(*dataset)));
  for (auto _ : state) {
    for (const std::string& payload : dataset->payloads) {
      M message;
      if (!message.ParseFromString(payload) ||
          !message.SerializeToArray(buffer.data(), static_cast<int>(buffer.size())))
        state.SkipWithError("decode + encode failed");
      benchmark::DoNotOptimize(buffer.data());
      benchmark::ClobberMemory();
    }
  }
  report(state, *dataset);
}

template <class M>
void register_all(const Dataset* dataset) {
  const std::string suffix = "/" + dataset->name;
  benchmark::RegisterBenchmark(("cpp/decode" + suffix).c_str(), decode<M>, dataset);
  benchmark::RegisterBenchmark(("cpp/decode_arena" + suffix).c_str(), decode_arena<M>, dataset);
  benchmark::RegisterBenchmark(("cpp/encode" + suffix).c_str(), encode<M>, dataset);
  benchmark::RegisterBenchmark(("cpp/encoded_len" + suffix).c_str(), encoded_len<M>, dataset);
  benchmark::RegisterBenchmark(("cpp/decode_encode" + suffix).c_str(), decode_encode<M>, dataset);
}

void register_dataset(const Dataset* dataset) {
  // The callback receives a tag value whose nested Type is the message class, which turns the
  // dataset's runtime type into a template argument.
  with_message_type(dataset->type,
                    [&](auto type) { register_all<typename decltype(type)::Type>(dataset); });
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the flags it recognizes from argv, so it must run before the loop below
  // takes what remains as dataset files.
  benchmark::Initialize(&argc, argv);
  // Registered benchmarks keep raw pointers to these datasets until they run. Holding each through
  // a unique_ptr keeps its address fixed when the vector grows.
  std::vector<std::unique_ptr<Dataset>> datasets;
  for (int i = 1; i < argc; ++i) {
    datasets.push_back(std::make_unique<Dataset>(load_dataset(argv[i])));
    register_dataset(datasets.back().get());
  }
  if (datasets.empty()) {
    std::fprintf(stderr, "usage: cpp_bench DATASET_FILE... [benchmark flags]\n");
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
