// One cell of the format benchmark on libprotobuf's side:
//
//   cpp_format_op OPERATION DATASET PASSES [OUT]
//
// OPERATION is json_encode or text_print, over the messages of a dataset of binary payloads,
// or json_decode or text_parse, over a dataset whose payloads are texts of that format. The
// program loads the dataset, runs the operation over every payload PASSES times and prints the
// thread's CPU time per pass in nanoseconds and a checksum (the bytes written, or the decoded
// messages' encoded sizes). With 0 passes it only loads, for a count of instructions that
// subtracts loading. OUT, when given, receives what one more pass produced as a dataset of
// the same message type: the texts written, or the binary encodings of the messages read.
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/json_util.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "benchmark_message1_proto2.pb.h"
#include "benchmark_message1_proto3.pb.h"
#include "benchmarks.pb.h"

namespace {

using google::protobuf::Message;

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::unique_ptr<Message> new_message(const std::string& name) {
  if (name == "benchmarks.proto2.GoogleMessage1") {
    return std::make_unique<benchmarks::proto2::GoogleMessage1>();
  }
  if (name == "benchmarks.proto3.GoogleMessage1") {
    return std::make_unique<benchmarks::proto3::GoogleMessage1>();
  }
  if (name == "google.protobuf.FileDescriptorSet") {
    return std::make_unique<google::protobuf::FileDescriptorSet>();
  }
  return nullptr;
}

// One operation on one payload: writes the message as text into `out`, or reads `in` into the
// message. Answers false when libprotobuf reports a failure.
bool json_encode(Message& message, const std::string&, std::string& out) {
  out.clear();
  return google::protobuf::util::MessageToJsonString(message, &out).ok();
}

bool json_decode(Message& message, const std::string& in, std::string&) {
  return google::protobuf::util::JsonStringToMessage(in, &message).ok();
}

bool text_print(Message& message, const std::string&, std::string& out) {
  return google::protobuf::TextFormat::PrintToString(message, &out);
}

bool text_parse(Message& message, const std::string& in, std::string&) {
  return google::protobuf::TextFormat::ParseFromString(in, &message);
}

using Operation = bool (*)(Message&, const std::string&, std::string&);

struct Cell {
  Operation run;
  bool writes;  // whether the operation writes text from a message
};

struct NamedCell {
  const char* name;
  Cell cell;
};

constexpr NamedCell kCells[] = {
    {"json_encode", {json_encode, true}},
    {"json_decode", {json_decode, false}},
    {"text_print", {text_print, true}},
    {"text_parse", {text_parse, false}},
};

bool find_cell(const std::string& name, Cell& cell) {
  for (const NamedCell& named : kCells) {
    if (name == named.name) {
      cell = named.cell;
      return true;
    }
  }
  return false;
}

bool read_dataset(const char* path, benchmarks::BenchmarkDataset& dataset) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return file.good() || file.eof() ? dataset.ParseFromString(bytes) : false;
}

// The operation over every payload once; adds to `checksum` and keeps each result in `results`.
bool one_pass(const Cell& cell, const benchmarks::BenchmarkDataset& dataset,
              std::vector<std::unique_ptr<Message>>& messages, std::vector<std::string>& results,
              std::size_t& checksum) {
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (!cell.run(*messages[i], dataset.payload(static_cast<int>(i)), results[i])) return false;
    checksum += cell.writes ? results[i].size() : messages[i]->ByteSizeLong();
  }
  return true;
}

bool write_results(const char* path, const Cell& cell, benchmarks::BenchmarkDataset dataset,
                   const std::vector<std::unique_ptr<Message>>& messages,
                   const std::vector<std::string>& results) {
  dataset.clear_payload();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    *dataset.add_payload() = cell.writes ? results[i] : messages[i]->SerializeAsString();
  }
  std::ofstream file(path, std::ios::binary);
  return dataset.SerializeToOstream(&file);
}

}  // namespace

int main(int argc, char** argv) {
  Cell cell{};
  if ((argc != 4 && argc != 5) || !find_cell(argv[1], cell)) {
    std::fprintf(stderr,
                 "usage: cpp_format_op json_encode|json_decode|text_print|text_parse DATASET "
                 "PASSES [OUT]\n");
    return 2;
  }
  benchmarks::BenchmarkDataset dataset;
  if (!read_dataset(argv[2], dataset)) {
    std::fprintf(stderr, "cpp_format_op: %s is no readable dataset\n", argv[2]);
    return 1;
  }
  const long passes = std::atol(argv[3]);
  std::vector<std::unique_ptr<Message>> messages;
  for (const std::string& payload : dataset.payload()) {
    std::unique_ptr<Message> message = new_message(dataset.message_name());
    if (!message || (cell.writes && !message->ParseFromString(payload))) {
      std::fprintf(stderr, "cpp_format_op: a payload of %s does not load\n", argv[2]);
      return 1;
    }
    messages.push_back(std::move(message));
  }
  std::vector<std::string> results(messages.size());
  std::size_t checksum = 0;
  const double start = thread_seconds();
  for (long pass = 0; pass < passes; ++pass) {
    if (!one_pass(cell, dataset, messages, results, checksum)) {
      std::fprintf(stderr, "cpp_format_op: libprotobuf failed on a payload\n");
      return 1;
    }
  }
  const double seconds = thread_seconds() - start;
  if (argc == 5) {
    std::size_t ignored = 0;
    if (!one_pass(cell, dataset, messages, results, ignored) ||
        !write_results(argv[4], cell, dataset, messages, results)) {
      std::fprintf(stderr, "cpp_format_op: %s not written\n", argv[4]);
      return 1;
    }
  }
  std::printf("%.0f %zu\n", passes > 0 ? seconds * 1e9 / static_cast<double>(passes) : 0.0,
              checksum);
  return 0;
}
