/* load-time: how long the dynamic loader takes to load a derive library into a process that
 * looks like the compiler's. The program is linked against the compiler's driver library (and
 * through it LLVM and the rest), as rustc is, so that every symbol the derive library and its
 * own dependencies look up searches the same objects. It is C, so that the C++ standard
 * library is not loaded before the derive library asks for it, as in rustc.
 *
 *   load-time DERIVE.so
 *
 * Prints the microseconds of one dlopen of DERIVE.so with the flags the compiler uses for
 * proc-macro libraries (RTLD_LAZY | RTLD_LOCAL). Run it in a fresh process for every sample:
 * a library, once loaded, stays loaded. */
#define _POSIX_C_SOURCE 199309L

#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: load-time DERIVE.so\n", stderr);
    return 2;
  }
  double start = now_us();
  void* derive = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
  double end = now_us();
  if (derive == NULL) {
    fprintf(stderr, "load-time: %s\n", dlerror());
    return 1;
  }
  printf("%.1f\n", end - start);
  return 0;
}
