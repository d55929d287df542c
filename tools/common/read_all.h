// Reading a whole stream, for the command-line tools.
#pragma once

#include <cstdio>
#include <string>

namespace velto::tools {

// Appends everything that `in` holds to `out`; false on a read error.
bool read_all(std::FILE* in, std::string& out);

}  // namespace velto::tools
