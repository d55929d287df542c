// One libprotobuf C++ operation on one dataset in a loop, for profilers and instruction
// counters, as the Rust side's profile_op does for velto:
//
//   cpp_profile_op OPERATION DATASET_FILE PASSES
//
// OPERATION is decode, decode_arena, encode, encoded_len or decode_encode; each pass works through
// every payload of the dataset, as one iteration of the benchmark does.
#include <google/protobuf/arena.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmark_message1_proto2.pb.h"
#include "benchmark_message1_proto3.pb.h"
#include "benchmark_message2.pb.h"
#include "datasets.h"

namespace {

// Keeps the compiler from dropping work whose result nothing reads.
volatile std::size_t sink;

template <class M>
bool run(const std::string& operation, const Dataset& dataset, long passes) {
  std::vector<M> messages(dataset.payloads.size());
  std::size_t largest = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    messages[i].ParseFromString(dataset.payloads[i]);
    largest = std::max(largest, messages[i].ByteSizeLong());
  }
  std::vector<char> buffer(largest);
  const int capacity = static_cast<int>(buffer.size());
  google::protobuf::Arena arena;
  for (long pass = 0; pass < passes; ++pass) {
    if (operation == "decode") {
      for (const std::string& payload : dataset.payloads) {
        M message;
        sink = message.ParseFromString(payload);
      }
    } else if (operation == "decode_arena") {
      for (const std::string& payload : dataset.payloads) {
        sink = google::protobuf::Arena::CreateMessage<M>(&arena)->ParseFromString(payload);
        arena.Reset();
      }
    } else if (operation == "encode") {
      for (const M& message : messages)
        sink = message.SerializeToArray(buffer.data(), capacity);
    } else if (operation == "encoded_len") {
      for (const M& message : messages)
        sink = message.ByteSizeLong();
    } else if (operation == "decode_encode") {
      for (const std::string& payload : dataset.payloads) {
        M message;
        sink =
            message.ParseFromString(payload) && message.SerializeToArray(buffer.data(), capacity);
      }
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cpp_profile_op OPERATION DATASET_FILE PASSES\n");
    return 2;
  }
  const std::string operation = argv[1];
  const Dataset dataset = load_dataset(argv[2]);
  const long passes = std::strtol(argv[3], nullptr, 10);
  bool known = false;
  if (dataset.type == PayloadType::kMessage1Proto2)
    known = run<benchmarks::proto2::GoogleMessage1>(operation, dataset, passes);
  else if (dataset.type == PayloadType::kMessage1Proto3)
    known = run<benchmarks::proto3::GoogleMessage1>(operation, dataset, passes);
  else
    known = run<benchmarks::proto2::GoogleMessage2>(operation, dataset, passes);
  if (!known) {
    std::fprintf(stderr, "cpp_profile_op: unknown operation %s\n", operation.c_str());
    return 2;
  }
  return 0;
}
