// Errors are values. An `Error` carries a message and at most one cause, itself an error, and
// renders itself in the form in which a failed derive reports it. `Result<T>` holds either a
// value or an error; fallible functions answer one and never throw.
#pragma once

#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "syntax/misuse.h"
#include "syntax/token.h"

namespace velto::syntax {

class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Error cause);
  // Defined out of line: every fallible call copies, moves or destroys an error on its failure
  // path, and one shared definition keeps that code out of each of them.
  Error(const Error& other);
  Error(Error&& other) noexcept;
  Error& operator=(const Error& other);
  Error& operator=(Error&& other) noexcept;
  ~Error();

  // An error that ends the derive with exactly `text` as its panic text, without the prefix
  // that the entry frame puts before an ordinary error's rendering.
  static Error stop(std::string text);

  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_; }
  bool is_stop() const { return stop_; }

  // The input tokens that the error is about: the place given to `at`, else the cause's, else
  // none.
  Place place() const;
  // Places an error that has no place yet at `place`, so that the innermost code that knows
  // better keeps its word.
  Error& at(Place place) &;
  Error&& at(Place place) &&;

  // The message; then, for each cause in turn, an empty line, the line "Caused by:" and the
  // cause's message. The first cause's "Caused by:" starts its line and its message has every
  // line indented by four spaces; each deeper cause is indented four spaces more than the one
  // it explains:
  //
  //   invalid message field Point.x
  //
  //   Caused by:
  //       invalid tag attribute
  //
  //       Caused by:
  //           invalid digit found in string
  std::string render() const;

 private:
  std::string message_;
  // Owned; a copy of the error copies its causes, which only failures do.
  const Error* cause_ = nullptr;
  bool stop_ = false;
  Place place_;
};

// The empty value of a fallible operation that answers nothing but success.
struct Unit {};

// The error of a failed result, handed on to the result of the function that returns it, in
// place of an error moved out first: one move where a temporary error took two and a
// destruction.
struct Failure {
  Error& error;
};

// A value or an error, in one storage. Reading the value of an error, or the error of a value,
// is a bug in the caller, stopped by `misuse` in every build.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { new (&value_) T(std::move(value)); }  // NOLINT: implicit
  Result(Error error) : ok_(false) {                                  // NOLINT: implicit
    new (&error_) Error(std::move(error));
  }
  Result(Failure failure) : ok_(false) {  // NOLINT: implicit
    new (&error_) Error(std::move(failure.error));
  }
  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(other.value_);
    } else {
      new (&error_) Error(other.error_);
    }
  }
  Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
    take_from(std::move(other));
  }
  // Takes `other` by value, so that a copy that fails leaves this result as it was.
  Result& operator=(Result other) noexcept {
    static_assert(std::is_nothrow_move_constructible_v<T>, "assignment moves the value");
    destroy();
    take_from(std::move(other));
    return *this;
  }
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  T& value() {
    if (!ok_) misuse("value() of a failed Result");
    return value_;
  }
  const T& value() const {
    if (!ok_) misuse("value() of a failed Result");
    return value_;
  }
  const Error& error() const {
    if (ok_) misuse("error() of a successful Result");
    return error_;
  }
  Error take_error() {
    if (ok_) misuse("take_error() of a successful Result");
    return std::move(error_);
  }
  // The error, to be moved into the caller's result.
  Failure failure() {
    if (ok_) misuse("failure() of a successful Result");
    return Failure{error_};
  }

 private:
  // Moves the value or error of `other` into this result, which holds neither.
  void take_from(Result&& other) {
    ok_ = other.ok_;
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) Error(std::move(other.error_));
    }
  }
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~Error();
    }
  }

  union {
    T value_;
    Error error_;
  };
  bool ok_;
};

using Status = Result<Unit>;

// `result`, its error placed at `place` unless it has a place already.
template <typename T>
Result<T> at(Result<T> result, Place place) {
  if (result.ok()) return result;
  return result.take_error().at(place);
}

inline Status success() {
  return Unit{};
}

}  // namespace velto::syntax

// Evaluates `expr` (a Result); on error returns the error from the enclosing function,
// otherwise declares `name`, a reference to the value inside the result, which lives to the end
// of the enclosing block. A reference rather than a moved copy: one object fewer to construct
// and destroy at each of the core's many fallible calls. Returning `name` therefore needs
// `std::move(name)`, since a reference is not moved from implicitly.
#define VELTO_TRY(name, expr)                                \
  auto name##_result_ = (expr);                              \
  if (!name##_result_.ok()) return name##_result_.failure(); \
  auto& name = name##_result_.value()

// Evaluates `expr` (a Result) for its success only; on error returns the error.
#define VELTO_CHECK(expr)                                                \
  do {                                                                   \
    auto velto_check_result_ = (expr);                                   \
    if (!velto_check_result_.ok()) return velto_check_result_.failure(); \
  } while (false)
