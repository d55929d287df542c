/*
 * Checks the readers that turn text into 32-, 64- and 128-bit integers and into floats, and the
 * steps that negate and narrow integers already read. The tables give for each text either the
 * exact value or the exact error message, in the wording of Rust's standard parsers. A shared
 * helper runs a table through one reader. The 128-bit table has its own loop, because its result
 * is a sign with a magnitude in two halves. The narrowing checks build their 128-bit inputs with
 * that same reader, so a fault there shows up in them too.
 */
#include "syntax/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velto::syntax {
namespace {

// Only a text with no characters counts as empty. A sign on its own, such as `+`, is an invalid
// digit instead.
constexpr const char* kEmpty = "cannot parse integer from empty string";
constexpr const char* kDigit = "invalid digit found in string";
constexpr const char* kLarge = "number too large to fit in target type";
constexpr const char* kSmall = "number too small to fit in target type";
// Comes from narrowing a number that was already read; the readers report overflow with the two
// messages above.
constexpr const char* kRange = "out of range integral type conversion attempted";
constexpr const char* kFloat = "invalid float literal";
// For floats too, only the text without characters gets this message; `.` and `+` are invalid
// literals.
constexpr const char* kEmptyFloat = "cannot parse float from empty string";

// One reading: the text, and either the value or the exact error message.
template <typename T>
struct Case {
  std::string text;
  // Compared only when no error is expected, so the failing rows just carry 0.
  T value;
  // Left empty in rows that must succeed.
  std::string error;
};

// Values are compared with ==, so float rows demand the exactly rounded result. NaN can't be a
// row, since it never equals itself. The ASSERTs leave this helper at the first row that succeeds
// or fails against expectation, while a wrong value or message lets the later rows run.
template <typename T>
void expect_cases(Result<T> (*read)(std::string_view), const std::vector<Case<T>>& cases) {
  for (const Case<T>& c : cases) {
    Result<T> got = read(c.text);
    if (c.error.empty()) {
      // The quotes make an empty text or a stray space, as in `5 `, visible in the failure output.
      ASSERT_TRUE(got.ok()) << '"' << c.text << "\": " << got.error().message();
      EXPECT_EQ(got.value(), c.value) << '"' << c.text << '"';
    } else {
      ASSERT_FALSE(got.ok()) << '"' << c.text << "\" gave " << got.value();
      EXPECT_EQ(got.error().message(), c.error) << '"' << c.text << '"';
    }
  }
}

// A leading plus is allowed once, a minus not at all, even for `-0`. In `99999999999x` the first
// ten digits already exceed 4294967295, so the overflow is reported before `x` is reached; in
// `1x99999999999` the `x` comes first and wins.
TEST(NumberTest, U32) {
  expect_cases<std::uint32_t>(parse_u32, {
                                             {"0", 0, ""},
                                             {"5", 5, ""},
                                             {"+5", 5, ""},
                                             {"007", 7, ""},
                                             {"4294967295", 4294967295u, ""},
                                             {"4294967296", 0, kLarge},
                                             {"99999999999999999999999", 0, kLarge},
                                             {"", 0, kEmpty},
                                             {"+", 0, kDigit},
                                             {"-", 0, kDigit},
                                             {"-5", 0, kDigit},
                                             {"-0", 0, kDigit},
                                             {" 5", 0, kDigit},
                                             {"5 ", 0, kDigit},
                                             {"1_000", 0, kDigit},
                                             {"0x5", 0, kDigit},
                                             {"++5", 0, kDigit},
                                             // The first faulty character decides the error.
                                             {"1x99999999999", 0, kDigit},
                                             {"99999999999x", 0, kLarge},
                                         });
}

// The limit is 2^64 - 1. The row 4294967296, one above the 32-bit limit, would fail if the value
// passed through 32 bits on its way.
TEST(NumberTest, U64) {
  expect_cases<std::uint64_t>(parse_u64, {
                                             {"18446744073709551615", UINT64_MAX, ""},
                                             {"18446744073709551616", 0, kLarge},
                                             {"4294967296", 4294967296u, ""},
                                             {"", 0, kEmpty},
                                             {"-1", 0, kDigit},
                                         });
}

// The negative side reaches one further: 2147483648 is too large, yet -2147483648 is read. Reading
// the digits as a positive value and negating afterwards would reject it. The sign also chooses
// the message, too large or too small.
TEST(NumberTest, I32) {
  expect_cases<std::int32_t>(parse_i32, {
                                            {"-5", -5, ""},
                                            {"+5", 5, ""},
                                            {"-0", 0, ""},
                                            {"2147483647", INT32_MAX, ""},
                                            {"-2147483648", INT32_MIN, ""},
                                            {"2147483648", 0, kLarge},
                                            {"-2147483649", 0, kSmall},
                                            {"", 0, kEmpty},
                                            {"-", 0, kDigit},
                                            {"+", 0, kDigit},
                                            {"--5", 0, kDigit},
                                            {"-5x", 0, kDigit},
                                        });
}

// The same uneven limits as for 32 bits, now at 2^63.
TEST(NumberTest, I64) {
  expect_cases<std::int64_t>(parse_i64, {
                                            {"9223372036854775807", INT64_MAX, ""},
                                            {"-9223372036854775808", INT64_MIN, ""},
                                            {"9223372036854775808", 0, kLarge},
                                            {"-9223372036854775809", 0, kSmall},
                                            {"", 0, kEmpty},
                                        });
}

// The value is high * 2^64 + low with the sign kept apart, not two's complement: -7 is negative
// with high 0 and low 7. Zero is never negative, even when written `-0`.
struct I128Case {
  std::string text;
  bool negative;
  std::uint64_t high;
  std::uint64_t low;
  std::string error;
};

TEST(NumberTest, I128) {
  // As the high half, 2^63 stands for 2^127, the largest magnitude a negative number may have. The
  // largest positive one is one less, which gives top - 1 in the high half and all ones in the low
  // half.
  const std::uint64_t top = std::uint64_t{1} << 63;
  const std::vector<I128Case> cases = {
      {"0", false, 0, 0, ""},
      {"-0", false, 0, 0, ""},
      {"-7", true, 0, 7, ""},
      {"18446744073709551616", false, 1, 0, ""},
      {"170141183460469231731687303715884105727", false, top - 1, UINT64_MAX, ""},
      {"-170141183460469231731687303715884105728", true, top, 0, ""},
      {"170141183460469231731687303715884105728", false, 0, 0, kLarge},
      {"-170141183460469231731687303715884105729", false, 0, 0, kSmall},
      {"1000000000000000000000000000000000000000000", false, 0, 0, kLarge},
      {"", false, 0, 0, kEmpty},
      {"-", false, 0, 0, kDigit},
      {"12a", false, 0, 0, kDigit},
  };
  for (const I128Case& c : cases) {
    Result<Int128> got = parse_i128(c.text);
    if (!c.error.empty()) {
      ASSERT_FALSE(got.ok()) << c.text;
      EXPECT_EQ(got.error().message(), c.error) << c.text;
      // A failed reading has no number to compare, and the number columns of its row are only
      // filler.
      continue;
    }
    ASSERT_TRUE(got.ok()) << c.text << ": " << got.error().message();
    EXPECT_EQ(got.value().negative, c.negative) << c.text;
    EXPECT_EQ(got.value().high, c.high) << c.text;
    EXPECT_EQ(got.value().low, c.low) << c.text;
  }
}

TEST(NumberTest, NarrowAndNegate) {
  EXPECT_EQ(narrow_i32(INT32_MIN).value(), INT32_MIN);
  EXPECT_EQ(narrow_i32(INT32_MAX).value(), INT32_MAX);
  // Widened to 64 bits before the addition, because INT32_MAX + 1 in plain int would overflow,
  // which is undefined behaviour.
  EXPECT_EQ(narrow_i32(std::int64_t{INT32_MAX} + 1).error().message(), kRange);
  EXPECT_EQ(narrow_i32(std::int64_t{INT32_MIN} - 1).error().message(), kRange);

  // C++ has no literals for 128-bit numbers, so the inputs are read from text. The lambda unwraps
  // at once and therefore needs text that parses.
  const auto i128 = [](std::string_view text) { return parse_i128(text).value(); };
  // The magnitude 2^63 fits only together with the negative sign; the same digits without it are
  // out of range below.
  EXPECT_EQ(narrow_i64(i128("-9223372036854775808")).value(), INT64_MIN);
  EXPECT_EQ(narrow_i64(i128("9223372036854775807")).value(), INT64_MAX);
  EXPECT_EQ(narrow_i64(i128("-42")).value(), -42);
  EXPECT_EQ(narrow_i64(i128("9223372036854775808")).error().message(), kRange);
  EXPECT_EQ(narrow_i64(i128("-9223372036854775809")).error().message(), kRange);
  // This is 2^64, with high 1 and low 0. A narrowing that looked at the low half alone would
  // answer 0 instead of failing.
  EXPECT_EQ(narrow_i64(i128("18446744073709551616")).error().message(), kRange);

  // Negating the largest magnitude, 2^63, reaches exactly the smallest 64-bit value.
  EXPECT_EQ(narrow_i64(negate(i128("9223372036854775808"))).value(), INT64_MIN);
  EXPECT_EQ(narrow_i64(negate(i128("-5"))).value(), 5);
  // Zero has a single form, so negating it must not set the sign.
  EXPECT_FALSE(negate(i128("0")).negative);
}

// The whole text must be a plain decimal literal: C's strtod would also take the hexadecimal
// `0x1p3`, the leading space and `nan(1)`, or stop after `inf` in `infin`. One digit on either
// side of the point is enough, but `.` alone has none. A value beyond the range, such as 1e400,
// becomes infinity and not an error.
TEST(NumberTest, F64) {
  expect_cases<double>(
      parse_f64, {
                     {"1.5", 1.5, ""},        {"-1.5", -1.5, ""},    {"+2", 2.0, ""},
                     {"1.", 1.0, ""},         {".5", 0.5, ""},       {"2.5e3", 2500.0, ""},
                     {"2.5E-3", 0.0025, ""},  {"1e+2", 100.0, ""},   {"0.1", 0.1, ""},
                     {"1e400", HUGE_VAL, ""}, {"inf", HUGE_VAL, ""}, {"-Infinity", -HUGE_VAL, ""},
                     {"INF", HUGE_VAL, ""},   {"", 0, kEmptyFloat},  {".", 0, kFloat},
                     {"+", 0, kFloat},        {"-", 0, kFloat},      {"e5", 0, kFloat},
                     {"1e", 0, kFloat},       {"1e+", 0, kFloat},    {"1_000.0", 0, kFloat},
                     {"0x1p3", 0, kFloat},    {" 1.5", 0, kFloat},   {"1.5 ", 0, kFloat},
                     {"1.5f64", 0, kFloat},   {"infin", 0, kFloat},  {"nan(1)", 0, kFloat},
                     {"--1", 0, kFloat},      {"1..2", 0, kFloat},
                 });
  // NaN is checked outside the table, and its sign through signbit, because no comparison can show
  // either.
  EXPECT_TRUE(std::isnan(parse_f64("NaN").value()));
  EXPECT_FALSE(std::signbit(parse_f64("NaN").value()));
  EXPECT_TRUE(std::isnan(parse_f64("-nan").value()));
  EXPECT_TRUE(std::signbit(parse_f64("-nan").value()));
  // The minus has to survive in single precision as well.
  EXPECT_TRUE(std::signbit(parse_f32("-nan").value()));
}

// The text 3.4028235e38 must round to the largest finite float, while 1e39 lies beyond it and
// gives infinity. The suffix in `1.5f32` is not part of the number, so it is rejected.
TEST(NumberTest, F32) {
  expect_cases<float>(parse_f32, {
                                     {"1.5", 1.5f, ""},
                                     {"-0.25", -0.25f, ""},
                                     {"3", 3.0f, ""},
                                     {"3.4028235e38", std::numeric_limits<float>::max(), ""},
                                     {"1e39", HUGE_VALF, ""},
                                     {"-1e39", -HUGE_VALF, ""},
                                     {"infinity", HUGE_VALF, ""},
                                     {"", 0, kEmptyFloat},
                                     {"1.5f32", 0, kFloat},
                                 });
  // Just above the midpoint between 1 and the next float: read straight into single precision
  // it rounds up, while a detour through double would round to the midpoint and then to 1.
  EXPECT_EQ(parse_f32("1.000000059604644775390625001").value(), 1.00000011920928955078125f);
  EXPECT_TRUE(std::isnan(parse_f32("nan").value()));
}

}  // namespace
}  // namespace velto::syntax
