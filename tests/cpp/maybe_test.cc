// `Maybe`: a value or nothing through copies, moves, assignments and resets; a value that owns
// memory, so that a value destroyed twice or never shows under the sanitizers.
#include "syntax/maybe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velto::syntax {
namespace {

// Long enough that the string owns heap memory.
const std::string kLong = "a value longer than any short-string buffer";

Maybe<std::string> text_or_nothing(bool some) {
  if (some) return kLong;
  return std::nullopt;
}

TEST(Maybe, HoldsAValueOrNothingThroughCopiesMovesAndAssignments) {
  Maybe<std::string> some = text_or_nothing(true);
  Maybe<std::string> none = text_or_nothing(false);
  ASSERT_TRUE(some.has_value());
  EXPECT_FALSE(none.has_value());
  EXPECT_FALSE(static_cast<bool>(none));
  EXPECT_EQ(*some, kLong);
  EXPECT_EQ(some->size(), kLong.size());

  Maybe<std::string> copy = some;
  Maybe<std::string> moved = std::move(copy);
  EXPECT_EQ(moved, some);
  EXPECT_FALSE(moved == none);

  moved = none;
  EXPECT_FALSE(moved.has_value());
  moved = std::string("again");
  EXPECT_EQ(moved, std::string("again"));
  none = some;
  EXPECT_EQ(none, kLong);
}

TEST(Maybe, ResetEmptiesAndValueOrFallsBack) {
  Maybe<std::string> some = kLong;
  EXPECT_EQ(some.value_or("fallback"), kLong);
  some.reset();
  EXPECT_FALSE(some.has_value());
  EXPECT_EQ(some.value_or("fallback"), "fallback");
  some.reset();
  EXPECT_FALSE(some.has_value());
}

TEST(Maybe, ComparesWithAValueOfAnotherType) {
  struct Label {
    int value;
    bool operator==(int other) const { return value == other; }
  };
  const Maybe<Label> two = Label{2};
  EXPECT_TRUE(two == 2);
  EXPECT_FALSE(two == 3);
  EXPECT_FALSE(Maybe<Label>() == 2);
}

TEST(MaybeDeathTest, ReadingNothingIsCaught) {
  const Maybe<std::string> nothing;
  EXPECT_DEATH((void)nothing.value(), "value\\(\\) of an empty Maybe\nvelto: internal error");
  EXPECT_DEATH((void)*Maybe<int>(), "value\\(\\) of an empty Maybe");
}

}  // namespace
}  // namespace velto::syntax
