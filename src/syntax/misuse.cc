/*
 * Reports a broken precondition, then ends the process.
 */
#include "syntax/misuse.h"

#include <cstdio>
#include <cstdlib>

namespace velto::syntax {

void misuse(const char* what) noexcept {
  std::fprintf(stderr, "%s\nvelto: internal error\n", what);
  // Runs no destructors or atexit handlers.
  std::abort();
}

}  // namespace velto::syntax
