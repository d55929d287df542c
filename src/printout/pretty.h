// Laying out generated code for people: one statement, item or attribute a line, braces
// opening indented blocks. The tokens are unchanged; only the white space differs from what
// the derive hands the compiler.
#pragma once

#include <string>
#include <string_view>

namespace velto::printout {

// `code` laid out; code that does not lex is answered as it is.
std::string pretty(std::string_view code);

}  // namespace velto::printout
