#include "syntax/number.h"

#include <cstdlib>
#include <limits>
#include <string>

#include "syntax/chars.h"

namespace velto::syntax {

namespace {

constexpr const char* kEmptyInteger = "cannot parse integer from empty string";
constexpr const char* kInvalidDigit = "invalid digit found in string";
constexpr const char* kTooLarge = "number too large to fit in target type";
constexpr const char* kTooSmall = "number too small to fit in target type";
constexpr const char* kOutOfRange = "out of range integral type conversion attempted";
constexpr const char* kEmptyFloat = "cannot parse float from empty string";
constexpr const char* kInvalidFloat = "invalid float literal";

// The text of an integer split into its sign and its digits, by the standard rule: a sign
// alone is an invalid digit, and `-` counts as a sign only for signed targets.
struct SignedDigits {
  bool negative = false;
  std::string_view digits;
};

Result<SignedDigits> split_sign(std::string_view text, bool is_signed) {
  if (text.empty()) return Error(kEmptyInteger);
  SignedDigits out{false, text};
  const char first = text[0];
  if (first != '+' && !(first == '-' && is_signed)) return out;
  if (text.size() == 1) return Error(kInvalidDigit);
  out.negative = first == '-';
  out.digits = text.substr(1);
  return out;
}

// Reads the digits left to right into a magnitude no larger than `limit`; the first digit
// that is not a digit, or that takes the value past the limit, decides the error.
Result<std::uint64_t> read_magnitude(std::string_view digits, std::uint64_t limit,
                                     const char* overflow_message) {
  std::uint64_t value = 0;
  for (char c : digits) {
    if (!is_dec_digit(c)) return Error(kInvalidDigit);
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (limit - digit) / 10) return Error(overflow_message);
    value = value * 10 + digit;
  }
  return value;
}

Result<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t limit) {
  VELTO_TRY(split, split_sign(text, false));
  return read_magnitude(split.digits, limit, kTooLarge);
}

// Reads a signed value of at most `max` (the magnitude of the smallest value is `max + 1`).
Result<std::int64_t> parse_signed(std::string_view text, std::uint64_t max) {
  VELTO_TRY(split, split_sign(text, true));
  if (!split.negative) {
    VELTO_TRY(value, read_magnitude(split.digits, max, kTooLarge));
    return static_cast<std::int64_t>(value);
  }
  VELTO_TRY(magnitude, read_magnitude(split.digits, max + 1, kTooSmall));
  if (magnitude == 0) return std::int64_t{0};
  return -static_cast<std::int64_t>(magnitude - 1) - 1;
}

// A 128-bit magnitude as four 32-bit limbs, least significant first.
struct Limbs {
  std::uint32_t limb[4] = {0, 0, 0, 0};
};

// value = value * 10 + digit; false when the result needs more than 128 bits.
bool times_ten_plus(Limbs& value, std::uint32_t digit) {
  std::uint64_t carry = digit;
  for (std::uint32_t& limb : value.limb) {
    const std::uint64_t next = std::uint64_t{limb} * 10 + carry;
    limb = static_cast<std::uint32_t>(next);
    carry = next >> 32;
  }
  return carry == 0;
}

std::uint64_t high_of(const Limbs& value) {
  return (std::uint64_t{value.limb[3]} << 32) | value.limb[2];
}

std::uint64_t low_of(const Limbs& value) {
  return (std::uint64_t{value.limb[1]} << 32) | value.limb[0];
}

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;

// True when the magnitude fits a signed 128-bit value of that sign: below 2^127, or exactly
// 2^127 for a negative value.
bool fits_i128(const Limbs& value, bool negative) {
  const std::uint64_t high = high_of(value);
  if (high < kSignBit) return true;
  return negative && high == kSignBit && low_of(value) == 0;
}

bool is_ascii_case_insensitive(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}

std::size_t skip_digits(std::string_view text, std::size_t i) {
  while (i < text.size() && is_dec_digit(text[i]))
    ++i;
  return i;
}

// The standard float grammar without the sign: digits with an optional fraction (at least one
// digit on either side of the point), then an optional exponent with at least one digit.
bool is_decimal_float(std::string_view text) {
  std::size_t i = skip_digits(text, 0);
  std::size_t digits = i;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction_start = i + 1;
    i = skip_digits(text, fraction_start);
    digits += i - fraction_start;
  }
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t exponent_start = i;
  i = skip_digits(text, exponent_start);
  return i > exponent_start && i == text.size();
}

// A float read by the standard rule into `T` (float or double), converting with `convert`
// once the grammar is known to hold, so that the C library never sees a form that the
// standard rule refuses (hexadecimal, white space, `nan(...)`).
template <typename T>
Result<T> parse_float(std::string_view text, T (*convert)(const char*, char**)) {
  if (text.empty()) return Error(kEmptyFloat);
  const bool negative = text[0] == '-';
  const std::string_view body = (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
  const T sign = negative ? T(-1) : T(1);
  if (is_ascii_case_insensitive(body, "inf") || is_ascii_case_insensitive(body, "infinity")) {
    return sign * std::numeric_limits<T>::infinity();
  }
  if (is_ascii_case_insensitive(body, "nan")) {
    // Negation flips only the sign bit, so "-nan" keeps its sign as the standard rule does.
    const T nan = std::numeric_limits<T>::quiet_NaN();
    return negative ? -nan : nan;
  }
  if (!is_decimal_float(body)) return Error(kInvalidFloat);
  const std::string terminated(text);
  return convert(terminated.c_str(), nullptr);
}

float to_float(const char* text, char** end) {
  return std::strtof(text, end);
}
double to_double(const char* text, char** end) {
  return std::strtod(text, end);
}

}  // namespace

Result<std::uint32_t> parse_u32(std::string_view text) {
  VELTO_TRY(value, parse_unsigned(text, std::numeric_limits<std::uint32_t>::max()));
  return static_cast<std::uint32_t>(value);
}

Result<std::uint64_t> parse_u64(std::string_view text) {
  return parse_unsigned(text, std::numeric_limits<std::uint64_t>::max());
}

Result<std::int32_t> parse_i32(std::string_view text) {
  VELTO_TRY(value, parse_signed(text, std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(value);
}

Result<std::int64_t> parse_i64(std::string_view text) {
  return parse_signed(text, std::numeric_limits<std::int64_t>::max());
}

Result<Int128> parse_i128(std::string_view text) {
  VELTO_TRY(split, split_sign(text, true));
  Limbs magnitude;
  for (char c : split.digits) {
    if (!is_dec_digit(c)) return Error(kInvalidDigit);
    if (!times_ten_plus(magnitude, static_cast<std::uint32_t>(c - '0')) ||
        !fits_i128(magnitude, split.negative)) {
      return Error(split.negative ? kTooSmall : kTooLarge);
    }
  }
  Int128 out;
  out.high = high_of(magnitude);
  out.low = low_of(magnitude);
  out.negative = split.negative && (out.high != 0 || out.low != 0);
  return out;
}

Result<float> parse_f32(std::string_view text) {
  return parse_float<float>(text, to_float);
}

Result<double> parse_f64(std::string_view text) {
  return parse_float<double>(text, to_double);
}

Result<std::int32_t> narrow_i32(std::int64_t value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return Error(kOutOfRange);
  }
  return static_cast<std::int32_t>(value);
}

Result<std::int64_t> narrow_i64(const Int128& value) {
  if (value.high != 0) return Error(kOutOfRange);
  if (!value.negative) {
    if (value.low >= kSignBit) return Error(kOutOfRange);
    return static_cast<std::int64_t>(value.low);
  }
  if (value.low > kSignBit) return Error(kOutOfRange);
  if (value.low == 0) return std::int64_t{0};
  return -static_cast<std::int64_t>(value.low - 1) - 1;
}

Int128 negate(const Int128& value) {
  Int128 out = value;
  out.negative = !value.negative && (value.high != 0 || value.low != 0);
  return out;
}

}  // namespace velto::syntax
