// What velto-expand prints: the expansions of a source file's derived items, or of one item,
// laid out for people, and the panic texts of the derives that fail.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "syntax/maybe.h"

namespace velto::printout {

struct Printout {
  bool ok = true;   // every derive succeeded, and the source was read
  std::string out;  // for standard output: the laid-out code
  std::string err;  // for standard error: each failed derive's panic text, or the lexer's error
};

// Every item of `source` that derives Message, Enumeration or Oneof, at the top level and in
// inline modules, each expansion after a comment `// #[derive(NAME)] on ITEM`. A source that
// does not lex is an error that names the file as `name`.
Printout expand_items(std::string_view name, std::string_view source);

// The derive `derive` (a `VELTO_DERIVE_` value) on the one item that `source` holds.
Printout expand_item(std::uint32_t derive, std::string_view source);

// The `VELTO_DERIVE_` value of the derive called `name` (`Message`, `Enumeration`, `Oneof`).
syntax::Maybe<std::uint32_t> derive_named(std::string_view name);

}  // namespace velto::printout
