// The benchmark datasets as the C++ peer reads them: each file's payloads and the message
// type they hold.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The message types that the datasets hold.
enum class PayloadType { kMessage1Proto2, kMessage1Proto3, kMessage2 };

struct Dataset {
  std::string name;  // the file's name without "dataset." and ".pb"
  PayloadType type = PayloadType::kMessage1Proto2;
  std::vector<std::string> payloads;
  std::size_t wire_bytes = 0;  // all payloads together
};

// Reads a dataset file; exits with a message when it cannot be read or names an unknown type.
Dataset load_dataset(const std::string& path);
