// One libprotobuf C++ operation on one dataset in a loop, for instruction counters and CPU time,
// as the Rust side's profile_op does for velto:
//
//   cpp_profile_op OPERATION DATASET_FILE PASSES
//
// OPERATION is decode, decode_arena (on an arena with a 64 MiB initial block, reset after each
// payload, which keeps the block), decode_arena_no_block (an arena without an initial block,
// reset after each payload, so that each payload allocates its blocks anew), encode, encoded_len,
// decode_encode or decode_encode_arena. Each pass works through every payload of the dataset; the
// operation is chosen once, before the timed loop.
//
// Before the loop each payload's re-encoding is checked, and the verdict goes to standard error
// as "check: identical", "check: reordered" (as long, and parsing to an equal message) or
// "check: differs: N of M bytes". Standard output gets the thread's CPU nanoseconds per pass.
#include <google/protobuf/arena.h>
#include <google/protobuf/util/message_differencer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "datasets.h"

namespace {

using google::protobuf::Arena;
using google::protobuf::ArenaOptions;

// Keeps the compiler from dropping work whose result nothing reads.
volatile std::size_t sink;

enum class Operation {
  kDecode,
  kDecodeArena,
  kDecodeArenaNoBlock,
  kEncode,
  kEncodedLen,
  kDecodeEncode,
  kDecodeEncodeArena,
};

bool operation_named(const std::string& name, Operation& operation) {
  static const std::pair<const char*, Operation> kOperations[] = {
      {"decode", Operation::kDecode},
      {"decode_arena", Operation::kDecodeArena},
      {"decode_arena_no_block", Operation::kDecodeArenaNoBlock},
      {"encode", Operation::kEncode},
      {"encoded_len", Operation::kEncodedLen},
      {"decode_encode", Operation::kDecodeEncode},
      {"decode_encode_arena", Operation::kDecodeEncodeArena},
  };
  for (const auto& [operation_name, value] : kOperations) {
    if (name == operation_name) {
      operation = value;
      return true;
    }
  }
  return false;
}

// The arena's initial block: large enough for any payload here, so that decoding never
// allocates from the heap.
constexpr std::size_t kInitialBlock = std::size_t{64} << 20;

long long cpu_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

template <class M>
std::string check(const Dataset& dataset, const std::vector<M>& messages) {
  std::size_t kept = 0, total = 0;
  bool reordered = false;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string& payload = dataset.payloads[i];
    const std::string encoded = messages[i].SerializeAsString();
    kept += encoded.size();
    total += payload.size();
    if (encoded == payload) continue;
    M again;
    if (encoded.size() != payload.size() || !again.ParseFromString(encoded) ||
        !google::protobuf::util::MessageDifferencer::Equals(again, messages[i]))
      return "differs: " + std::to_string(kept) + " of " + std::to_string(total) + " bytes";
    reordered = true;
  }
  return reordered ? "reordered" : "identical";
}

template <class M>
void decode(const Dataset& dataset, long passes) {
  for (long pass = 0; pass < passes; ++pass) {
    for (const std::string& payload : dataset.payloads) {
      M message;
      sink = message.ParseFromString(payload);
    }
  }
}

template <class M>
void decode_arena(const Dataset& dataset, long passes, Arena& arena) {
  for (long pass = 0; pass < passes; ++pass) {
    for (const std::string& payload : dataset.payloads) {
      sink = Arena::CreateMessage<M>(&arena)->ParseFromString(payload);
      arena.Reset();
    }
  }
}

template <class M>
void encode(const std::vector<M>& messages, long passes, std::vector<char>& buffer) {
  const int capacity = static_cast<int>(buffer.size());
  for (long pass = 0; pass < passes; ++pass) {
    for (const M& message : messages)
      sink = message.SerializeToArray(buffer.data(), capacity);
  }
}

template <class M>
void encoded_len(const std::vector<M>& messages, long passes) {
  for (long pass = 0; pass < passes; ++pass) {
    for (const M& message : messages)
      sink = message.ByteSizeLong();
  }
}

template <class M>
void decode_encode(const Dataset& dataset, long passes, std::vector<char>& buffer) {
  const int capacity = static_cast<int>(buffer.size());
  for (long pass = 0; pass < passes; ++pass) {
    for (const std::string& payload : dataset.payloads) {
      M message;
      sink = message.ParseFromString(payload) && message.SerializeToArray(buffer.data(), capacity);
    }
  }
}

template <class M>
void decode_encode_arena(const Dataset& dataset, long passes, std::vector<char>& buffer,
                         Arena& arena) {
  const int capacity = static_cast<int>(buffer.size());
  for (long pass = 0; pass < passes; ++pass) {
    for (const std::string& payload : dataset.payloads) {
      M* message = Arena::CreateMessage<M>(&arena);
      sink =
          message->ParseFromString(payload) && message->SerializeToArray(buffer.data(), capacity);
      arena.Reset();
    }
  }
}

template <class M>
void run(Operation operation, const Dataset& dataset, long passes) {
  std::vector<M> messages(dataset.payloads.size());
  std::size_t largest = 0;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    messages[i].ParseFromString(dataset.payloads[i]);
    largest = std::max(largest, messages[i].ByteSizeLong());
  }
  std::fprintf(stderr, "check: %s\n", check(dataset, messages).c_str());
  std::vector<char> buffer(largest);
  std::vector<char> block(kInitialBlock);
  ArenaOptions options;
  options.initial_block = block.data();
  options.initial_block_size = block.size();
  Arena arena_with_block(options);
  Arena arena_without_block;
  const long long start = cpu_nanoseconds();
  switch (operation) {
    case Operation::kDecode:
      decode<M>(dataset, passes);
      break;
    case Operation::kDecodeArena:
      decode_arena<M>(dataset, passes, arena_with_block);
      break;
    case Operation::kDecodeArenaNoBlock:
      decode_arena<M>(dataset, passes, arena_without_block);
      break;
    case Operation::kEncode:
      encode(messages, passes, buffer);
      break;
    case Operation::kEncodedLen:
      encoded_len(messages, passes);
      break;
    case Operation::kDecodeEncode:
      decode_encode<M>(dataset, passes, buffer);
      break;
    case Operation::kDecodeEncodeArena:
      decode_encode_arena<M>(dataset, passes, buffer, arena_with_block);
      break;
  }
  const long long elapsed = cpu_nanoseconds() - start;
  std::printf("%lld\n", elapsed / std::max(passes, 1L));
}

}  // namespace

int main(int argc, char** argv) {
  Operation operation{};
  if (argc != 4 || !operation_named(argv[1], operation)) {
    std::fprintf(stderr, "usage: cpp_profile_op OPERATION DATASET_FILE PASSES\n");
    return 2;
  }
  const Dataset dataset = load_dataset(argv[2]);
  const long passes = std::strtol(argv[3], nullptr, 10);
  with_message_type(dataset.type, [&](auto type) {
    run<typename decltype(type)::Type>(operation, dataset, passes);
  });
  return 0;
}
