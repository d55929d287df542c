// Protocol Buffers bytes written field by field, for the generator's tests.
#pragma once

#include <cstdint>
#include <string>

#include "codegen/wire.h"

namespace velto::test {

class Proto {
 public:
  Proto& text(std::uint32_t number, const std::string& value) {
    out_.bytes_field(number, value);
    return *this;
  }
  Proto& message(std::uint32_t number, const Proto& value) { return text(number, value.bytes()); }
  Proto& number(std::uint32_t number, std::uint64_t value) {
    out_.varint_field(number, value);
    return *this;
  }
  std::string bytes() const { return out_.bytes(); }

 private:
  codegen::WireWriter out_;
};

}  // namespace velto::test
