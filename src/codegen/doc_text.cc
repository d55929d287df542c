#include "codegen/doc_text.h"

namespace velto::codegen {

namespace {

std::size_t run_length(std::string_view text, std::size_t at, char c) {
  std::size_t n = 0;
  while (at + n < text.size() && text[at + n] == c) ++n;
  return n;
}

// The end of the code span whose opening backticks start at `at`, or 0 when they close none.
std::size_t code_span_end(std::string_view line, std::size_t at) {
  std::size_t ticks = run_length(line, at, '`');
  for (std::size_t i = at + ticks; i < line.size();) {
    std::size_t n = run_length(line, i, '`');
    if (n == ticks) return i + n;
    i += n == 0 ? 1 : n;
  }
  return 0;
}

// True when the `[` at `at` is closed on its line by a `]` that no `(` follows: rustdoc would
// read it as a link to an item. One that the line leaves open may be the text of a link that
// ends on a later line, and stays.
bool opens_item_link(std::string_view line, std::size_t at) {
  int depth = 0;
  for (std::size_t i = at; i < line.size(); ++i) {
    if (line[i] == '\\') {
      ++i;
    } else if (line[i] == '[') {
      ++depth;
    } else if (line[i] == ']' && --depth == 0) {
      return i + 1 == line.size() || line[i + 1] != '(';
    }
  }
  return false;
}

bool starts_url(std::string_view line, std::size_t at) {
  std::string_view rest = line.substr(at);
  bool scheme = rest.compare(0, 7, "http://") == 0 || rest.compare(0, 8, "https://") == 0;
  if (!scheme) return false;
  char before = at == 0 ? ' ' : line[at - 1];
  return before != '<' && before != '(' && before != '"' && before != '\'' && before != '=';
}

// The end of the URL at `at`: before white space, quotes or angle brackets, and without the
// punctuation that ends a sentence.
std::size_t url_end(std::string_view line, std::size_t at) {
  constexpr std::string_view kStops = " \t<>\"'`";
  constexpr std::string_view kSentenceEnds = ".,;:!?)";
  std::size_t end = at;
  while (end < line.size() && kStops.find(line[end]) == std::string_view::npos) ++end;
  while (end > at && kSentenceEnds.find(line[end - 1]) != std::string_view::npos) --end;
  return end;
}

}  // namespace

std::string escape_doc_text(std::string_view line) {
  std::string out;
  out.reserve(line.size() + 8);
  for (std::size_t i = 0; i < line.size();) {
    char c = line[i];
    std::size_t span = c == '`' ? code_span_end(line, i) : 0;
    if (span != 0) {
      out.append(line.substr(i, span - i));
      i = span;
    } else if (c == '`') {
      std::size_t n = run_length(line, i, '`');
      out.append(n, '`');
      i += n;
    } else if (c == '\\' && i + 1 < line.size()) {
      out.append(line.substr(i, 2));
      i += 2;
    } else if (c == '[' && opens_item_link(line, i)) {
      out += "\\[";
      ++i;
    } else if (c == 'h' && starts_url(line, i)) {
      std::size_t end = url_end(line, i);
      out += "<" + std::string(line.substr(i, end - i)) + ">";
      i = end;
    } else {
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace velto::codegen
