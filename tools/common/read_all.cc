/*
 * Drains a stream into a string by chunks.
 */
#include "common/read_all.h"

namespace velto::tools {

bool read_all(std::FILE* in, std::string& out) {
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    out.append(chunk, n);
  // A zero fread means end or error.
  return std::ferror(in) == 0;
}

}  // namespace velto::tools
