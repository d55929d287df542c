// `Maybe<T>`: a value or nothing, in one storage, the way `Result<T>` holds a value or an
// error; `std::nullopt` is its empty value too. It stands in for the standard library's
// optional, whose layers of payload and base classes the compiler instantiates anew for every
// optional type in every translation unit that uses it, a cost that goes into each user's clean
// build (bench/RESULTS.md, "Why the build is shaped as it is"). The core needs only the plain
// operations, which keep the standard optional's names and meaning.
#pragma once

#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "syntax/misuse.h"

namespace velto::syntax {

template <typename T>
class Maybe {
 public:
  Maybe() noexcept : nothing_(), engaged_(false) {}
  // Implicit, as the standard optional's, so that `return std::nullopt;` answers nothing.
  Maybe(std::nullopt_t) noexcept : nothing_(), engaged_(false) {}         // NOLINT
  Maybe(T value) : engaged_(true) { new (&value_) T(std::move(value)); }  // NOLINT: implicit
  Maybe(const Maybe& other) : nothing_(), engaged_(other.engaged_) {
    if (engaged_) {
      new (&value_) T(other.value_);
    }
  }
  Maybe(Maybe&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
      : nothing_(), engaged_(other.engaged_) {
    if (engaged_) {
      new (&value_) T(std::move(other.value_));
    }
  }
  // Takes `other` by value, so that a copy that fails leaves this one as it was.
  Maybe& operator=(Maybe other) noexcept {
    static_assert(std::is_nothrow_move_constructible_v<T>, "assignment moves the value");
    reset();
    if (other.engaged_) {
      new (&value_) T(std::move(other.value_));
      engaged_ = true;
    }
    return *this;
  }
  ~Maybe() { reset(); }

  bool has_value() const { return engaged_; }
  explicit operator bool() const { return engaged_; }

  T& value() {
    if (!engaged_) misuse("value() of an empty Maybe");
    return value_;
  }
  const T& value() const {
    if (!engaged_) misuse("value() of an empty Maybe");
    return value_;
  }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  T value_or(T fallback) const { return engaged_ ? value_ : std::move(fallback); }

  void reset() {
    if (engaged_) {
      value_.~T();
      engaged_ = false;
    }
  }

 private:
  // `nothing_` is the member an empty Maybe holds, so that its storage is never read
  // uninitialised, which the optimiser would otherwise suspect of every copy.
  union {
    char nothing_;
    T value_;
  };
  bool engaged_;
};

template <typename T>
bool operator==(const Maybe<T>& left, const Maybe<T>& right) {
  return left.has_value() == right.has_value() && (!left.has_value() || *left == *right);
}
// A value that the Maybe holds.
template <typename T, typename U>
bool operator==(const Maybe<T>& left, const U& right) {
  return left.has_value() && *left == right;
}

}  // namespace velto::syntax
