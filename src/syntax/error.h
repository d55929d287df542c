// Errors are values. An `Error` carries a message and at most one cause, itself an error, and
// renders itself in the form in which a failed derive reports it. `Result<T>` holds either a
// value or an error; fallible functions answer one and never throw.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace velto::syntax {

class Error {
 public:
  explicit Error(std::string message) : message_(std::move(message)) {}
  Error(std::string message, Error cause)
      : message_(std::move(message)), cause_(std::make_shared<const Error>(std::move(cause))) {}

  // An error that ends the derive with exactly `text` as its panic text, without the prefix
  // that the entry frame puts before an ordinary error's rendering.
  static Error stop(std::string text);

  const std::string& message() const { return message_; }
  const Error* cause() const { return cause_.get(); }
  bool is_stop() const { return stop_; }

  // The message; then, when there is a cause, an empty line, the line "Caused by:" and the
  // cause's message with every line indented by four spaces.
  std::string render() const;

 private:
  std::string message_;
  std::shared_ptr<const Error> cause_;
  bool stop_ = false;
};

// The empty value of a fallible operation that answers nothing but success.
struct Unit {};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return value_.has_value(); }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  const Error& error() const { return *error_; }
  Error take_error() { return std::move(*error_); }

 private:
  std::optional<T> value_;
  std::optional<Error> error_;
};

using Status = Result<Unit>;

inline Status success() {
  return Unit{};
}

}  // namespace velto::syntax

// Evaluates `expr` (a Result); on error returns the error from the enclosing function,
// otherwise declares `name` holding the value.
#define VELTO_TRY(name, expr)                                   \
  auto name##_result_ = (expr);                                 \
  if (!name##_result_.ok()) return name##_result_.take_error(); \
  auto name = std::move(name##_result_.value())

// Evaluates `expr` (a Result) for its success only; on error returns the error.
#define VELTO_CHECK(expr)                                                   \
  do {                                                                      \
    auto velto_check_result_ = (expr);                                      \
    if (!velto_check_result_.ok()) return velto_check_result_.take_error(); \
  } while (false)
