// Rust literals for the default values that `descriptor.proto` records as text.
#pragma once

#include <string>
#include <string_view>

#include "syntax/error.h"

namespace velto::codegen {

// A Rust string literal holding `text`, which must be well-formed UTF-8.
syntax::Result<std::string> string_literal(std::string_view text);

// A Rust byte-string literal holding the bytes that the C-escaped `text` stands for, in the
// form that `descriptor.proto` gives a `bytes` default (`\n`, `\"`, `\101`, `\x41`).
syntax::Result<std::string> byte_string_literal(std::string_view text);

}  // namespace velto::codegen
