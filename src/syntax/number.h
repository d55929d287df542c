// Reading numbers from text and narrowing integers, with the error texts of Rust's standard
// library, which reach the user unchanged: "cannot parse integer from empty string", "invalid
// digit found in string", "number too large to fit in target type", "number too small to fit
// in target type", "out of range integral type conversion attempted", "invalid float literal",
// "cannot parse float from empty string".
#pragma once

#include <cstdint>
#include <string_view>

#include "syntax/error.h"

namespace velto::syntax {

// A signed 128-bit integer as sign and magnitude (the magnitude of the smallest value,
// -2^127, is 2^127).
struct Int128 {
  bool negative = false;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// Decimal integers by the standard rule: an optional sign (`+`, or `-` for signed targets),
// then one or more ASCII digits and nothing else.
Result<std::uint32_t> parse_u32(std::string_view text);
Result<std::uint64_t> parse_u64(std::string_view text);
Result<std::int32_t> parse_i32(std::string_view text);
Result<std::int64_t> parse_i64(std::string_view text);
Result<Int128> parse_i128(std::string_view text);

// Floats by the standard rule: optional sign, digits with an optional fraction and exponent,
// or `inf`, `infinity`, `nan` in any case.
Result<float> parse_f32(std::string_view text);
Result<double> parse_f64(std::string_view text);

// Checked narrowing; out of range fails with "out of range integral type conversion
// attempted".
Result<std::int32_t> narrow_i32(std::int64_t value);
Result<std::int64_t> narrow_i64(const Int128& value);

// The negation of `value` (its magnitude is kept; -0 is 0).
Int128 negate(const Int128& value);

}  // namespace velto::syntax
