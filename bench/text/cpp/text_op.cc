// One cell of the text-format benchmark on libprotobuf's side: `cpp_text_op DATASET OP PASSES`
// reads the dataset's payloads into messages, writes each as text once, then runs OP over all
// of them PASSES times and prints the thread's CPU time per pass in nanoseconds. OP is `print`
// (TextFormat::PrintToString of each message) or `parse` (TextFormat::ParseFromString of each
// text into a message kept from pass to pass). With 0 passes it only loads, for a count of
// instructions that subtracts loading.
#include <google/protobuf/text_format.h>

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

double thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::unique_ptr<google::protobuf::Message> new_message(const std::string& name) {
  if (name == "benchmarks.proto2.GoogleMessage1") {
    return std::make_unique<benchmarks::proto2::GoogleMessage1>();
  }
  if (name == "benchmarks.proto3.GoogleMessage1") {
    return std::make_unique<benchmarks::proto3::GoogleMessage1>();
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: cpp_text_op DATASET print|parse PASSES\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  benchmarks::BenchmarkDataset dataset;
  if (!dataset.ParseFromString(bytes)) return 1;
  const std::string op = argv[2];
  const long passes = std::atol(argv[3]);
  std::vector<std::unique_ptr<google::protobuf::Message>> messages;
  std::vector<std::string> texts;
  for (const std::string& payload : dataset.payload()) {
    std::unique_ptr<google::protobuf::Message> message = new_message(dataset.message_name());
    if (!message || !message->ParseFromString(payload)) return 1;
    std::string text;
    google::protobuf::TextFormat::PrintToString(*message, &text);
    texts.push_back(std::move(text));
    messages.push_back(std::move(message));
  }
  std::size_t checksum = 0;
  const double start = thread_seconds();
  for (long pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < messages.size(); ++i) {
      if (op == "print") {
        std::string text;
        google::protobuf::TextFormat::PrintToString(*messages[i], &text);
        checksum += text.size();
      } else {
        if (!google::protobuf::TextFormat::ParseFromString(texts[i], messages[i].get())) return 1;
        checksum += static_cast<std::size_t>(messages[i]->ByteSizeLong());
      }
    }
  }
  const double seconds = thread_seconds() - start;
  std::printf("%.0f %zu\n", passes > 0 ? seconds * 1e9 / static_cast<double>(passes) : 0.0,
              checksum);
  return 0;
}
