// Writing the Protocol Buffers wire format: keys, varints, fixed-width values and
// length-delimited records appended to a string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velto::proto {

enum class Wire : std::uint32_t {
  Varint = 0,
  Fixed64 = 1,
  Len = 2,
  StartGroup = 3,
  EndGroup = 4,
  Fixed32 = 5
};

inline void put_varint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

inline void put_key(std::string& out, std::int32_t number, Wire wire) {
  put_varint(out, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(number)) << 3) |
                      static_cast<std::uint64_t>(wire));
}

inline void put_fixed(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

inline void put_len(std::string& out, std::int32_t number, std::string_view payload) {
  put_key(out, number, Wire::Len);
  put_varint(out, payload.size());
  out.append(payload.data(), payload.size());
}

inline void put_varint_field(std::string& out, std::int32_t number, std::uint64_t value) {
  put_key(out, number, Wire::Varint);
  put_varint(out, value);
}

// An `int32` or enum number as protoc writes it: sign-extended to 64 bits.
inline std::uint64_t int32_varint(std::int32_t value) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace velto::proto
