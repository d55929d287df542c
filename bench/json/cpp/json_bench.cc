// libprotobuf C++ on the JSON benchmark's workloads: util::MessageToJsonString and
// util::JsonStringToMessage, each run as many times as it takes to process BYTES bytes of JSON;
// prints the thread's CPU seconds and the JSON bytes done, as velto's side does.
//
//   cpp_json_bench prepare DATASET DESCRIPTOR_SET OUT_DIR
//       writes OUT_DIR/{message1,descriptor}.{bin,json}: the dataset's first payload and the
//       descriptor set, in the binary format and as this library's JSON (the reference text)
//   cpp_json_bench encode|decode message1|descriptor BINARY JSON BYTES
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/util/json_util.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "benchmark_message1_proto3.pb.h"
#include "benchmarks.pb.h"

namespace {

using google::protobuf::Message;
using google::protobuf::util::JsonStringToMessage;
using google::protobuf::util::MessageToJsonString;

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path);
    std::exit(1);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

double thread_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void write_workload(const std::string& dir, const char* name, const Message& message) {
  std::string json;
  if (!MessageToJsonString(message, &json).ok()) std::exit(1);
  write_file(dir + "/" + name + ".bin", message.SerializeAsString());
  write_file(dir + "/" + name + ".json", json);
}

int prepare(const char* dataset_path, const char* descriptor_path, const std::string& dir) {
  benchmarks::BenchmarkDataset dataset;
  if (!dataset.ParseFromString(read_file(dataset_path)) || dataset.payload_size() == 0) return 1;
  benchmarks::proto3::GoogleMessage1 message1;
  if (!message1.ParseFromString(dataset.payload(0))) return 1;
  google::protobuf::FileDescriptorSet descriptor;
  if (!descriptor.ParseFromString(read_file(descriptor_path))) return 1;
  write_workload(dir, "message1", message1);
  write_workload(dir, "descriptor", descriptor);
  return 0;
}

template <class M>
int run(const std::string& op, const std::string& binary, const std::string& json,
        unsigned long long bytes) {
  M message;
  if (!message.ParseFromString(binary)) return 1;
  M read;
  if (!JsonStringToMessage(json, &read).ok()) return 1;
  unsigned long long passes = (bytes + json.size() - 1) / json.size();
  double start = thread_cpu_seconds();
  for (unsigned long long i = 0; i < passes; ++i) {
    if (op == "encode") {
      std::string out;
      if (!MessageToJsonString(message, &out).ok()) return 1;
    } else {
      M parsed;
      if (!JsonStringToMessage(json, &parsed).ok()) return 1;
    }
  }
  std::printf("%.9f %llu\n", thread_cpu_seconds() - start, passes * json.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "prepare") return prepare(argv[2], argv[3], argv[4]);
  if (argc != 6) {
    std::fprintf(stderr, "usage: cpp_json_bench encode|decode message1|descriptor BIN JSON BYTES\n");
    return 2;
  }
  std::string op = argv[1], kind = argv[2];
  std::string binary = read_file(argv[3]), json = read_file(argv[4]);
  unsigned long long bytes = std::strtoull(argv[5], nullptr, 10);
  if (kind == "message1") return run<benchmarks::proto3::GoogleMessage1>(op, binary, json, bytes);
  return run<google::protobuf::FileDescriptorSet>(op, binary, json, bytes);
}
