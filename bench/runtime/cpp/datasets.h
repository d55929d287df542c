// The benchmark datasets as the C++ peer reads them: each file's payloads and the message
// type they hold.
#pragma once

#include <google/protobuf/descriptor.pb.h>

#include <cstddef>
#include <string>
#include <vector>

#include "benchmark_message1_proto2.pb.h"
#include "benchmark_message1_proto3.pb.h"
#include "benchmark_message2.pb.h"
#include "workloads.pb.h"

// The message types that the datasets hold.
enum class PayloadType {
  kMessage1Proto2,
  kMessage1Proto3,
  kMessage2,
  kFileDescriptorSet,
  kPackedInt64s,
  kPackedDoubles,
  kShortStrings,
  kLargeBytes,
  kMapHeavy,
  kChain,
};

struct Dataset {
  std::string name;  // the file's name without "dataset." and ".pb"
  PayloadType type = PayloadType::kMessage1Proto2;
  std::vector<std::string> payloads;
  std::size_t wire_bytes = 0;  // all payloads together
};

// Reads a dataset file; exits with a message when it cannot be read or names an unknown type.
Dataset load_dataset(const std::string& path);

// Stands for the message type M in a call of a generic lambda.
template <class M>
struct MessageType {
  using Type = M;
};

// Calls `f(MessageType<M>{})` with the generated class M of `type`, and returns its result.
template <class F>
auto with_message_type(PayloadType type, F&& f) {
  namespace workloads = benchmarks::workloads;
  switch (type) {
    case PayloadType::kMessage1Proto2:
      return f(MessageType<benchmarks::proto2::GoogleMessage1>{});
    case PayloadType::kMessage1Proto3:
      return f(MessageType<benchmarks::proto3::GoogleMessage1>{});
    case PayloadType::kMessage2:
      return f(MessageType<benchmarks::proto2::GoogleMessage2>{});
    case PayloadType::kFileDescriptorSet:
      return f(MessageType<google::protobuf::FileDescriptorSet>{});
    case PayloadType::kPackedInt64s:
      return f(MessageType<workloads::PackedInt64s>{});
    case PayloadType::kPackedDoubles:
      return f(MessageType<workloads::PackedDoubles>{});
    case PayloadType::kShortStrings:
      return f(MessageType<workloads::ShortStrings>{});
    case PayloadType::kLargeBytes:
      return f(MessageType<workloads::LargeBytes>{});
    case PayloadType::kMapHeavy:
      return f(MessageType<workloads::MapHeavy>{});
    case PayloadType::kChain:
      break;
  }
  return f(MessageType<workloads::Chain>{});
}
