// Writes Rust source laid out the way rustfmt would: four spaces an indentation level, one
// item, field or attribute a line, a blank line between items.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace velto::codegen {

class RustWriter {
 public:
  // One line at the current indentation.
  void line(std::string_view text);
  // `head {`, then indents.
  void open(std::string_view head);
  // Unindents, then `}`.
  void close();
  // A blank line before the next item, unless it is the first in its block.
  void separate();
  // `///` lines for `comment`; nothing for an empty one.
  void doc(std::string_view comment);

  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  int depth_ = 0;
  bool block_start_ = true;
};

}  // namespace velto::codegen
