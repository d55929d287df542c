// The generator's options, read from the text that protoc hands a plugin as its parameter
// (`--velto_opt=...`) and that the C interface takes: items separated by commas, each
// `key=value`:
//
//   btree_map=PATH     map fields under PATH become `BTreeMap` instead of `HashMap`
//   bytes=PATH         `bytes` fields under PATH become `Bytes` instead of `Vec<u8>`
//   include_file=NAME  also write NAME, which nests every package as `pub mod` modules
//
// A PATH is a fully qualified Protocol Buffers name (`.pkg.Message.field`, `.pkg`, or `.`
// for everything); it covers itself and everything declared inside it. Keys may repeat.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/error.h"

namespace velto::codegen {

struct Options {
  std::vector<std::string> btree_map;
  std::vector<std::string> bytes;
  std::string include_file;
};

syntax::Result<Options> parse_options(std::string_view text);

// True when one of `paths` covers the element named `full_name` (`.pkg.Message.field`).
bool covers(const std::vector<std::string>& paths, std::string_view full_name);

}  // namespace velto::codegen
