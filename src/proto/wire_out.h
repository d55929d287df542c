// Writing the Protocol Buffers wire format for the compiler: the generator's writers
// (codegen/wire.h), and the encoding of an `int32` or enum number.
#pragma once

#include <cstdint>

#include "codegen/wire.h"

namespace velto::proto {

using codegen::put_fixed;
using codegen::put_key;
using codegen::put_len;
using codegen::put_varint;
using codegen::put_varint_field;
using codegen::WireType;

// An `int32` or enum number as protoc writes it: sign-extended to 64 bits.
inline std::uint64_t int32_varint(std::int32_t value) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

}  // namespace velto::proto
