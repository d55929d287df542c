// Error values: the rendering of nested causes, and the one storage of `Result`.
#include "syntax/error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velto::syntax {
namespace {

TEST(ErrorRender, EveryLevelOfCausesIsShown) {
  struct Case {
    Error error;
    std::string rendered;
  };
  // Each level adds four spaces, so `d` at the third level of causes is indented by twelve. The
  // separating line before a nested `Caused by:` stays wholly empty, while an empty line inside a
  // message receives the indentation.
  const std::vector<Case> cases = {
      {Error("alone"), "alone"},
      {Error("outer", Error("inner")), "outer\n\nCaused by:\n    inner"},
      // Every line of a cause's message is indented, empty ones too.
      {Error("outer", Error("two\nlines\n\nand more")),
       "outer\n\nCaused by:\n    two\n    lines\n    \n    and more"},
      {Error("outer", Error("middle", Error("inner"))),
       "outer\n\nCaused by:\n    middle\n\n    Caused by:\n        inner"},
      {Error("a", Error("b\nb2", Error("c", Error("d\nd2")))),
       "a\n\nCaused by:\n    b\n    b2\n\n    Caused by:\n        c\n\n        Caused by:\n"
       "            d\n            d2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.render(), c.rendered);
  }
}

TEST(ErrorCopies, CarryTheirOwnCausesAndTheStopMark) {
  Error original("outer", Error("middle", Error("inner")));
  Error copy = original;
  // Replacing the original after the copy shows that the copy does not depend on the original's
  // causes.
  original = Error("replaced");
  EXPECT_EQ(copy.render(), "outer\n\nCaused by:\n    middle\n\n    Caused by:\n        inner");
  EXPECT_EQ(original.cause(), nullptr);

  // The reference hides the self-assignment from compilers that warn about a plain `copy = copy`.
  const Error& same = copy;
  copy = same;  // assigning an error to itself keeps its causes
  ASSERT_NE(copy.cause(), nullptr);
  EXPECT_EQ(copy.cause()->message(), "middle");

  // `copy` is in a moved-from state after this and is not read until the assignment below gives it
  // a full chain again.
  Error moved = std::move(copy);
  EXPECT_EQ(moved.cause()->cause()->message(), "inner");
  copy = moved;
  EXPECT_EQ(copy.render(), moved.render());

  Error stop = Error::stop("exact text");
  Error stop_copy = stop;
  EXPECT_TRUE(stop_copy.is_stop());
}

// Supplies a Result in either state. Both returns convert implicitly, and the error carries a
// cause so that the tests can see whether the chain survives.
Result<std::string> text_or_error(bool ok) {
  if (ok) return std::string("value");
  return Error("failure", Error("cause"));
}

TEST(Result, HoldsAValueOrAnErrorThroughCopiesMovesAndAssignments) {
  Result<std::string> value = text_or_error(true);
  Result<std::string> error = text_or_error(false);
  ASSERT_TRUE(value.ok());
  ASSERT_FALSE(error.ok());

  Result<std::string> copied_value = value;
  Result<std::string> copied_error = error;
  EXPECT_EQ(copied_value.value(), "value");
  EXPECT_EQ(copied_error.error().render(), "failure\n\nCaused by:\n    cause");

  // Assignments across the two states replace what was held (ASan reports a leak or a double
  // destruction if they do not).
  copied_value = error;
  // The moved-from `value` is not read again below. The states are asserted first because asking a
  // failed Result for its value aborts in debug builds.
  copied_error = std::move(value);
  ASSERT_FALSE(copied_value.ok());
  ASSERT_TRUE(copied_error.ok());
  EXPECT_EQ(copied_value.error().message(), "failure");
  EXPECT_EQ(copied_error.value(), "value");
  const Result<std::string>& same = copied_error;
  copied_error = same;  // assigning a result to itself keeps what it holds
  EXPECT_EQ(copied_error.value(), "value");

  Error taken = error.take_error();
  EXPECT_EQ(taken.message(), "failure");
  ASSERT_NE(taken.cause(), nullptr);
  EXPECT_EQ(taken.cause()->message(), "cause");
}

Status checked(bool ok, std::string& seen) {
  // On success the macro makes the value available as `text`. On failure it returns the error from
  // `checked` at once, so `seen` is never written.
  VELTO_TRY(text, text_or_error(ok));
  seen = text;
  return success();
}

TEST(Result, TryPassesTheErrorOnOrTheValueIn) {
  std::string seen;
  EXPECT_TRUE(checked(true, seen).ok());
  EXPECT_EQ(seen, "value");
  seen.clear();
  Status failed = checked(false, seen);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message(), "failure");
  EXPECT_EQ(seen, "");
}

// The checks hold whether or not NDEBUG is defined.
TEST(ResultDeathTest, MisuseIsCaught) {
  Result<std::string> value = text_or_error(true);
  Result<std::string> error = text_or_error(false);
  EXPECT_DEATH((void)error.value(), "value\\(\\) of a failed Result\nvelto: internal error");
  EXPECT_DEATH((void)value.error(), "error\\(\\) of a successful Result");
  EXPECT_DEATH((void)value.take_error(), "take_error\\(\\) of a successful Result");
  EXPECT_DEATH((void)value.failure(), "failure\\(\\) of a successful Result");
}

}  // namespace
}  // namespace velto::syntax
