#include "codegen/doc.h"

#include "codegen/doc_text.h"
#include "syntax/utf8.h"

namespace velto::codegen {

namespace {

constexpr std::size_t kCodeIndent = 4;
constexpr std::string_view kReplacement = "\xef\xbf\xbd";

// One line as doc text: tabs to the next multiple of four columns, control characters as
// spaces, malformed UTF-8 as U+FFFD, no white space at the end.
std::string clean_line(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  std::size_t column = 0;
  while (!line.empty()) {
    char c = line.front();
    std::size_t length = syntax::decode_utf8(line).length;
    if (c == '\t') {
      do
        out.push_back(' ');
      while (++column % 4 != 0);
    } else if (length == 0) {
      out += kReplacement;
      ++column;
      length = 1;
    } else {
      bool control = length == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7f);
      if (control) {
        out.push_back(' ');
      } else {
        out.append(line.data(), length);
      }
      ++column;
    }
    line.remove_prefix(length == 0 ? 1 : length);
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

std::size_t indent_of(std::string_view line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == ' ')
    ++n;
  return n;
}

// The comment's lines, cleaned, without blank lines at both ends or common indentation.
std::vector<std::string> clean_lines(std::string_view comment) {
  std::vector<std::string> lines;
  while (true) {
    std::size_t end = comment.find('\n');
    lines.push_back(clean_line(comment.substr(0, end)));
    if (end == std::string_view::npos) break;
    comment.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty())
    ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  std::size_t common = std::string::npos;
  for (const std::string& line : lines) {
    if (!line.empty() && indent_of(line) < common) common = indent_of(line);
  }
  for (std::string& line : lines) {
    if (!line.empty()) line.erase(0, common);
  }
  return lines;
}

// A fence: a run of three or more backticks or tildes, indented by at most three spaces.
struct Fence {
  char marker = 0;
  std::size_t length = 0;
  std::size_t indent = 0;
};

// A run of backticks whose info string holds a backtick is no fence but a code span
// (```projects/{project}```).
Fence fence_of(std::string_view line) {
  std::size_t indent = indent_of(line);
  if (indent > 3 || indent == line.size()) return {};
  char marker = line[indent];
  if (marker != '`' && marker != '~') return {};
  std::size_t length = 0;
  while (indent + length < line.size() && line[indent + length] == marker)
    ++length;
  if (length < 3) return {};
  if (marker == '`' && line.find('`', indent + length) != std::string_view::npos) return {};
  return {marker, length, indent};
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The tag that ends the raw HTML block that `line` starts (`</pre>` for a line starting
// `<pre`, `<script`, `<style` or `<textarea`, indented by at most three spaces), or empty. Such
// a block holds raw text until the line with its end tag: no Markdown inside, and no list
// continues through it.
std::string_view raw_html_end(std::string_view line) {
  constexpr std::string_view kTags[][2] = {{"<pre", "</pre>"},
                                           {"<script", "</script>"},
                                           {"<style", "</style>"},
                                           {"<textarea", "</textarea>"}};
  std::size_t indent = indent_of(line);
  if (indent > 3) return {};
  std::string_view rest = line.substr(indent);
  for (const auto& [open, close] : kTags) {
    if (!starts_with_ignoring_case(rest, open)) continue;
    char next = rest.size() > open.size() ? rest[open.size()] : ' ';
    if (next == ' ' || next == '>') return close;
  }
  return {};
}

bool contains_ignoring_case(std::string_view text, std::string_view lower) {
  for (std::size_t at = 0; at + lower.size() <= text.size(); ++at) {
    if (starts_with_ignoring_case(text.substr(at), lower)) return true;
  }
  return false;
}

// The words of an info string that make rustdoc test a block: `rust` and its test attributes.
constexpr std::string_view kRustInfoWords[] = {
    "rust",         "ignore",       "should_panic",     "no_run",
    "compile_fail", "test_harness", "standalone_crate", "edition2015",
    "edition2018",  "edition2021",  "edition2024"};

bool rust_info_word(std::string_view word) {
  for (std::string_view rust : kRustInfoWords) {
    if (word == rust) return true;
  }
  return false;
}

// rustdoc tests a block whose info string is empty or holds a word of `kRustInfoWords`.
bool rust_info(std::string_view info) {
  bool empty = true;
  while (!info.empty()) {
    std::size_t end = info.find_first_of(", \t");
    std::string_view word = info.substr(0, end);
    if (!word.empty()) {
      empty = false;
      if (rust_info_word(word)) return true;
    }
    info = end == std::string_view::npos ? std::string_view() : info.substr(end + 1);
  }
  return empty;
}

// The column where the content of the list item on `line` starts (`- `, `* `, `+ `, `1. `,
// `1) `, indented by at most three spaces), or 0 when the line starts no list item.
std::size_t list_content_column(std::string_view line) {
  std::size_t at = indent_of(line);
  if (at > 3 || at == line.size()) return 0;
  if (line[at] == '-' || line[at] == '*' || line[at] == '+') {
    ++at;
  } else {
    std::size_t digits = 0;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9' && digits < 10) {
      ++at;
      ++digits;
    }
    if (digits == 0 || at == line.size() || (line[at] != '.' && line[at] != ')')) return 0;
    ++at;
  }
  if (at == line.size()) return at + 1;
  if (line[at] != ' ') return 0;
  std::size_t spaces = indent_of(line.substr(at));
  return at + (spaces > 4 || at + spaces == line.size() ? 1 : spaces);
}

// True for a line after which Markdown starts a new block although no blank line follows: a
// setext heading's underline (`-` or `=` alone, under a line of text), a thematic break
// (`***`, `- - -`) or an ATX heading (`## Title`). An indented line after it is code.
bool ends_block(std::string_view line, bool after_text) {
  std::size_t at = indent_of(line);
  if (at > 3 || at == line.size()) return false;
  std::string_view rest = line.substr(at);
  char first = rest.front();
  if (first == '#') {
    std::size_t hashes = rest.find_first_not_of('#');
    return hashes <= 6 && (hashes == std::string_view::npos || rest[hashes] == ' ');
  }
  bool underline =
      (first == '-' || first == '=') && rest.find_first_not_of(first) == std::string_view::npos;
  if (underline && after_text) return true;
  if (first != '-' && first != '*' && first != '_') return false;
  std::size_t marks = 0;
  for (char c : rest) {
    if (c == first) {
      ++marks;
    } else if (c != ' ') {
      return false;
    }
  }
  return marks >= 3;
}

bool starts_quote(std::string_view line) {
  std::size_t at = indent_of(line);
  return at <= 3 && at < line.size() && line[at] == '>';
}

// Lays out the cleaned lines with every code block made a `text` block, and with the lines
// that continue a list item or a quote without its indentation or `>` given them, as Markdown
// reads them anyway (and as clippy's `doc_lazy_continuation` asks).
class DocLayout {
 public:
  std::vector<std::string> take() {
    if (open_.marker != 0) emit(std::string(open_.length, open_.marker));
    if (indented_) emit("```");
    return std::move(out_);
  }

  void add(const std::string& line) {
    if (!html_end_.empty()) return in_raw_html(line);
    if (open_.marker != 0) return in_fence(line);
    if (indented_) return in_indented(line);
    normal(line);
  }

 private:
  void normal(const std::string& line) {
    Fence fence = fence_of(line);
    bool after_blank = out_.empty() || out_.back().empty() || block_ended_;
    block_ended_ = false;
    if (line.empty()) {
      list_column_ = 0;
      quote_ = false;
    }
    std::string_view html_end = raw_html_end(line);
    if (fence.marker != 0 || !html_end.empty()) {
      list_column_ = 0;
      quote_ = false;
    }
    if (!html_end.empty()) {
      html_end_ = html_end;
      return in_raw_html(line);
    }
    if (fence.marker != 0) {
      open_ = fence;
      std::string_view info = std::string_view(line).substr(fence.indent + fence.length);
      if (rust_info(info)) return emit(line.substr(0, fence.indent + fence.length) + "text");
      return emit(line);
    }
    if (after_blank && !line.empty() && indent_of(line) >= kCodeIndent) {
      indented_ = true;
      emit("```text");
      return emit(line.substr(kCodeIndent));
    }
    paragraph_line(line);
  }

  // A line of text, which may start or continue a list item or a quote.
  void paragraph_line(const std::string& line) {
    std::string text = escape_doc_text(line);
    if (line.empty()) return emit(text);
    if (ends_block(line, !out_.empty() && !out_.back().empty())) {
      block_ended_ = true;
      list_column_ = 0;
      quote_ = false;
      return emit(text);
    }
    if (std::size_t column = list_content_column(line)) {
      // An empty item (`-` alone) holds nothing that follows it unindented.
      list_column_ = column > line.size() ? 0 : column;
      return emit(text);
    }
    if (starts_quote(line)) {
      quote_ = true;
      return emit(text);
    }
    if (quote_) return emit("> " + text);
    std::size_t indent = indent_of(line);
    if (list_column_ > indent) return emit(std::string(list_column_ - indent, ' ') + text);
    emit(text);
  }

  void in_fence(const std::string& line) {
    emit(line);
    Fence fence = fence_of(line);
    bool closes = fence.marker == open_.marker && fence.length >= open_.length &&
                  line.find_first_not_of(fence.marker, fence.indent) == std::string::npos;
    if (closes) open_ = {};
  }

  void in_raw_html(const std::string& line) {
    emit(line);
    if (contains_ignoring_case(line, html_end_)) html_end_ = {};
  }

  void in_indented(const std::string& line) {
    if (line.empty()) {
      ++blanks_;
      return;
    }
    if (indent_of(line) >= kCodeIndent) {
      flush_blanks();
      return emit(line.substr(kCodeIndent));
    }
    indented_ = false;
    emit("```");
    flush_blanks();
    normal(line);
  }

  void flush_blanks() {
    for (; blanks_ > 0; --blanks_)
      emit("");
  }

  void emit(std::string line) { out_.push_back(std::move(line)); }

  std::vector<std::string> out_;
  Fence open_;
  std::string_view html_end_;  // the end tag of the raw HTML block being copied
  bool indented_ = false;
  std::size_t list_column_ = 0;  // the content column of the list item being continued
  bool block_ended_ = false;     // the line before ended a block: see `ends_block`
  bool quote_ = false;           // a quote is being continued
  std::size_t blanks_ = 0;
};

}  // namespace

std::vector<std::string> doc_lines(std::string_view comment) {
  DocLayout layout;
  for (const std::string& line : clean_lines(comment))
    layout.add(line);
  std::vector<std::string> lines = layout.take();
  for (std::string& line : lines) {
    if (!line.empty()) line.insert(line.begin(), ' ');
  }
  return lines;
}

}  // namespace velto::codegen
