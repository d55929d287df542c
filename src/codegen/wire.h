// The Protocol Buffers wire format, as far as the generator needs it: a bounds-checked reader
// over one message's bytes, which answers every malformed input with an error value, and a
// writer for the plugin's response.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "syntax/error.h"

namespace velto::codegen {

using syntax::Result;
using syntax::Status;

enum class WireType : std::uint8_t {
  Varint = 0,
  Fixed64 = 1,
  LengthDelimited = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5,
};

// The key of one field occurrence.
struct FieldKey {
  std::uint32_t number = 0;
  WireType wire_type = WireType::Varint;
};

// Reads the fields of one message, front to back. Every read checks the bytes left.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : rest_(bytes) {}

  bool done() const { return rest_.empty(); }

  Result<FieldKey> key();
  Result<std::uint64_t> varint();
  // The payload of a length-delimited field.
  Result<std::string_view> bytes();
  // Skips the value of a field with `key`, a group with all its contents included.
  Status skip(FieldKey key);

 private:
  Status skip_group(std::uint32_t number);
  Status skip_fixed(std::size_t size);

  std::string_view rest_;
};

// Appending to a message's bytes piece by piece: a varint, a key, a fixed-width value of
// `bytes` bytes (little-endian), a length-delimited field, a varint field.
void put_varint(std::string& out, std::uint64_t value);
void put_key(std::string& out, std::uint32_t number, WireType wire_type);
void put_fixed(std::string& out, std::uint64_t value, int bytes);
void put_len(std::string& out, std::uint32_t number, std::string_view payload);
void put_varint_field(std::string& out, std::uint32_t number, std::uint64_t value);

// Appends fields to a message's bytes.
class WireWriter {
 public:
  void varint_field(std::uint32_t number, std::uint64_t value);
  void bytes_field(std::uint32_t number, std::string_view value);
  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace velto::codegen
