/*
 * Builds indented Rust text in one string, tracking the depth and whether a blank line is still
 * due; each `open` needs its own `close`.
 */
#include "codegen/rust_writer.h"

#include <vector>

#include "codegen/doc.h"

namespace velto::codegen {

void RustWriter::line(std::string_view text) {
  // Blank lines get no indentation, so they carry no trailing spaces.
  if (!text.empty()) out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
  out_.append(text.data(), text.size());
  out_.push_back('\n');
  block_start_ = false;
}

void RustWriter::open(std::string_view head) {
  line(std::string(head) + " {");
  ++depth_;
  block_start_ = true;
}

void RustWriter::close() {
  --depth_;
  line("}");
}

void RustWriter::separate() {
  if (!block_start_) line("");
  // Setting the flag again keeps a second call in a row from adding another blank line.
  block_start_ = true;
}

void RustWriter::doc(std::string_view comment) {
  for (const std::string& text : doc_lines(comment)) line("///" + text);
}

}  // namespace velto::codegen
