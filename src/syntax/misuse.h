// The check that stops a caller's misuse of the core's value holders (`Result`, `Maybe`):
// reading the value of an error or of nothing is a bug, and reading on would read the wrong
// member of a union.
#pragma once

namespace velto::syntax {

// Writes `what` and the line "velto: internal error" to standard error and aborts. Out of
// line and with one argument, so that each check inside the holders' accessors stays a compare
// and a branch, small enough for the compiler to expand in place.
[[noreturn]] void misuse(const char* what) noexcept;

}  // namespace velto::syntax
