// The linker: the symbols of every file of a pool, each name resolved as protoc resolves it,
// and protoc's checks of numbers, names, reserved ranges, proto3 rules and default values;
// then the options interpreted (options.h).
#pragma once

#include <vector>

#include "proto/pool.h"

namespace velto::proto {

// Adds the symbols of `pool.files[file]` to the pool; a name defined twice is an error.
void add_symbols(Pool& pool, int file, std::vector<Diagnostic>& errors);

// Resolves every name of `pool.files[file]` (types, extendees, method types), checks the
// file and fills in what protoc derives: field types, JSON names, default texts.
void link_file(Pool& pool, int file, std::vector<Diagnostic>& errors);

}  // namespace velto::proto
