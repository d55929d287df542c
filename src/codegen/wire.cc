/*
 * Reads and writes Protocol Buffers fields by hand. The reader's only state is `rest_`, the unread
 * tail of the input, and a successful read drops what it consumed from the front. So order
 * matters: take a key first, then read its value or pass that key to `skip`, before asking for the
 * next key. The writing functions append to the caller's string, and `WireWriter` wraps two of
 * them around a string of its own.
 */
#include "codegen/wire.h"

#include <vector>

namespace velto::codegen {

using syntax::Error;

namespace {

// Ten groups of 7 bits cover 64 bits; nine would reach only 63.
constexpr std::size_t kMaxVarintBytes = 10;

bool known_wire_type(std::uint64_t value) {
  return value <= static_cast<std::uint64_t>(WireType::Fixed32);
}

}  // namespace

// Low groups come first: AC 02 gives 0x2c | 2 << 7 = 300. `rest_` moves only once the last byte is
// found, so a failed read consumes nothing.
Result<std::uint64_t> WireReader::varint() {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < kMaxVarintBytes; ++i) {
    if (i == rest_.size()) return Error("truncated varint");
    auto byte = static_cast<std::uint8_t>(rest_[i]);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << (7 * i);
    if ((byte & 0x80) == 0) {
      rest_.remove_prefix(i + 1);
      return value;
    }
  }
  return Error("varint longer than 10 bytes");
}

Result<FieldKey> WireReader::key() {
  VELTO_TRY(raw, varint());
  std::uint64_t number = raw >> 3;
  // Checked while still 64 bits wide, since narrowing first could turn an oversized number into a
  // valid one.
  if (number == 0 || number > 0x1fffffff) {
    return Error("invalid field number " + std::to_string(number));
  }
  if (!known_wire_type(raw & 7)) {
    return Error("invalid wire type " + std::to_string(raw & 7));
  }
  return FieldKey{static_cast<std::uint32_t>(number), static_cast<WireType>(raw & 7)};
}

Result<std::string_view> WireReader::bytes() {
  VELTO_TRY(length, varint());
  // Comparing before the cast keeps a huge length from being cut down to a plausible one.
  if (length > rest_.size()) return Error("length past the end of the input");
  // A view into the input, not a copy, so it is valid only as long as those bytes are.
  std::string_view payload = rest_.substr(0, static_cast<std::size_t>(length));
  rest_.remove_prefix(payload.size());
  return payload;
}

Status WireReader::skip_fixed(std::size_t size) {
  if (size > rest_.size()) return Error("truncated fixed-size value");
  rest_.remove_prefix(size);
  return syntax::success();
}

Status WireReader::skip(FieldKey key) {
  switch (key.wire_type) {
    case WireType::Varint: {
      VELTO_CHECK(varint());
      return syntax::success();
    }
    case WireType::Fixed64:
      return skip_fixed(8);
    case WireType::LengthDelimited: {
      VELTO_CHECK(bytes());
      return syntax::success();
    }
    case WireType::StartGroup:
      return skip_group(key.number);
    // `skip_group` consumes the ends of the groups it opened, so an end arriving here has no
    // start.
    case WireType::EndGroup:
      return Error("end of group " + std::to_string(key.number) + " without its start");
    case WireType::Fixed32:
      return skip_fixed(4);
  }
  return Error("invalid wire type");
}

// Groups nest without a length, so skipping one reads through every field inside it. The
// open groups are kept in a list rather than recursed into, so that no input can exhaust the
// stack; an end must match the innermost open group.
Status WireReader::skip_group(std::uint32_t number) {
  std::vector<std::uint32_t> open{number};
  while (!open.empty()) {
    if (done()) return Error("group " + std::to_string(open.back()) + " without its end");
    VELTO_TRY(inner, key());
    if (inner.wire_type == WireType::StartGroup) {
      open.push_back(inner.number);
    } else if (inner.wire_type == WireType::EndGroup) {
      if (inner.number != open.back()) {
        return Error("end of group " + std::to_string(inner.number) + " inside group " +
                     std::to_string(open.back()));
      }
      open.pop_back();
    } else {
      // Group starts and ends are handled above, so this call never comes back into `skip_group`.
      VELTO_CHECK(skip(inner));
    }
  }
  return syntax::success();
}

void put_varint(std::string& out, std::uint64_t value) {
  // 300 becomes AC 02; zero skips the loop and still writes one byte.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

void put_key(std::string& out, std::uint32_t number, WireType wire_type) {
  put_varint(out, static_cast<std::uint64_t>(number) << 3 | static_cast<std::uint64_t>(wire_type));
}

// `bytes` must not exceed 8, as a shift by 64 or more is undefined.
void put_fixed(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_len(std::string& out, std::uint32_t number, std::string_view payload) {
  put_key(out, number, WireType::LengthDelimited);
  put_varint(out, payload.size());
  out.append(payload.data(), payload.size());
}

void put_varint_field(std::string& out, std::uint32_t number, std::uint64_t value) {
  put_key(out, number, WireType::Varint);
  put_varint(out, value);
}

void WireWriter::varint_field(std::uint32_t number, std::uint64_t value) {
  put_varint_field(out_, number, value);
}

void WireWriter::bytes_field(std::uint32_t number, std::string_view value) {
  put_len(out_, number, value);
}

}  // namespace velto::codegen
