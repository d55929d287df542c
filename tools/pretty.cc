/*
 * Lays source text out one statement, field or attribute per line, indented four spaces per brace
 * level. `pretty` lexes the text, `Layout::block` walks the token tree recursively and appends
 * finished lines to one shared string, and `take` moves that string out, so it must come last.
 */
#include "pretty.h"

#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace velto::tools {

using syntax::TokenStream;
using syntax::TokenTree;

namespace {

class Layout {
 public:
  std::string take() { return std::move(out_); }

  void block(const TokenStream& tokens, int depth) {
    TokenStream line;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& t = tokens[i];
      if (t.is_group(syntax::Delimiter::Brace) && !t.stream.empty()) {
        // An empty group stands in for the body, which is laid out separately; `emit_open` then
        // drops the final `}`, so `struct A {}` becomes `struct A {`.
        line.push_back(TokenTree::group(syntax::Delimiter::Brace, {}));
        emit_open(line, depth);
        block(t.stream, depth + 1);
        line.clear();
        std::size_t next = i + 1;
        // A separator right after the group joins the closing brace, as in `},`; moving `i` onto
        // it keeps it from being printed twice.
        if (next < tokens.size() && (tokens[next].is_punct(',') || tokens[next].is_punct(';'))) {
          line.push_back(tokens[next]);
          i = next;
        }
        emit_close(line, depth);
        line.clear();
        continue;
      }
      line.push_back(t);
      if (ends_line(tokens, i)) {
        emit(syntax::print(line), depth);
        line.clear();
      }
    }
    // Tokens after the last separator, such as a tail expression, still get their line.
    if (!line.empty())
      emit(syntax::print(line), depth);
  }

 private:
  // A `;`, a `,` that ends a match arm or field at block level, or an attribute.
  static bool ends_line(const TokenStream& tokens, std::size_t i) {
    const TokenTree& t = tokens[i];
    if (t.is_punct(';') || t.is_punct(','))
      return true;
    return t.is_group(syntax::Delimiter::Bracket) && i > 0 && tokens[i - 1].is_punct('#');
  }

  // The line before an opening brace, printed with an empty group in its place.
  void emit_open(const TokenStream& line, int depth) {
    std::string text = syntax::print(line);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "{}") == 0)
      text.pop_back();
    emit(text, depth);
  }

  void emit_close(const TokenStream& trailer, int depth) {
    emit("}" + syntax::print(trailer), depth);
  }

  void emit(const std::string& text, int depth) {
    out_.append(static_cast<std::size_t>(depth) * 4, ' ');
    out_ += text;
    out_ += '\n';
  }

  std::string out_;
};

}  // namespace

std::string pretty(std::string_view code) {
  syntax::Result<TokenStream> tokens = syntax::lex(code);
  // Text that does not lex comes back unformatted, with a newline added.
  if (!tokens.ok())
    return std::string(code) + "\n";
  Layout layout;
  layout.block(tokens.value(), 0);
  return layout.take();
}

}  // namespace velto::tools
