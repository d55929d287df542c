// `.proto` comments as the lines of Rust doc comments. rustdoc runs every Rust code block of a
// doc comment as a test, and a comment written for another language is no Rust: so code
// blocks become `text` blocks, fenced ones by their info string and indented ones by a fence
// put around them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velto::codegen {

// The lines of the doc comment for `comment`, each to follow `///` (a non-empty line starts
// with a space). The common indentation is removed, tabs become spaces, control characters
// and malformed UTF-8 become spaces and U+FFFD, and blank lines at both ends are dropped.
std::vector<std::string> doc_lines(std::string_view comment);

}  // namespace velto::codegen
