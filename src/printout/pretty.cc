#include "printout/pretty.h"

#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace velto::printout {

using syntax::TokenStream;
using syntax::TokenTree;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace pretty_layout {
namespace {

class Layout {
 public:
  std::string take() { return std::move(out_); }

  void block(const TokenStream& tokens, int depth) {
    TokenStream line;
    int angle_depth = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& t = tokens[i];
      if (t.is_group(syntax::Delimiter::Brace)) {
        i = brace_group(tokens, i, line, depth);
        line.clear();
        angle_depth = 0;
        continue;
      }
      angle_depth += angle_step(tokens, i);
      line.push_back(t);
      if (ends_line(tokens, i, angle_depth)) {
        emit(syntax::print(line), depth);
        line.clear();
      }
    }
    if (!line.empty()) emit(syntax::print(line), depth);
  }

 private:
  // Lays out the brace group at `i` that ends `line`, with a `,` or `;` that follows it;
  // answers the index of the last token consumed.
  std::size_t brace_group(const TokenStream& tokens, std::size_t i, TokenStream& line, int depth) {
    std::size_t next = i + 1;
    bool trailer =
        next < tokens.size() && (tokens[next].is_punct(',') || tokens[next].is_punct(';'));
    if (tokens[i].stream.empty()) {
      line.push_back(tokens[i]);
      if (trailer) line.push_back(tokens[next]);
      emit(syntax::print(line), depth);
      return trailer ? next : i;
    }
    line.push_back(TokenTree::group(syntax::Delimiter::Brace, {}));
    emit_open(line, depth);
    block(tokens[i].stream, depth + 1);
    TokenStream closing;
    if (trailer) closing.push_back(tokens[next]);
    emit_close(closing, depth);
    return trailer ? next : i;
  }

  // +1 for the `<` of generics, -1 for a `>` that is not part of `->` or `=>`.
  static int angle_step(const TokenStream& tokens, std::size_t i) {
    if (tokens[i].is_punct('<')) return 1;
    if (!tokens[i].is_punct('>')) return 0;
    bool arrow = i > 0 && (tokens[i - 1].is_punct('-') || tokens[i - 1].is_punct('='));
    return arrow ? 0 : -1;
  }

  // A `;`, a `,` outside angle brackets that no block follows (`where T: Copy, {` stays on
  // one line), or the end of an attribute.
  static bool ends_line(const TokenStream& tokens, std::size_t i, int angle_depth) {
    const TokenTree& t = tokens[i];
    if (t.is_punct(';')) return true;
    if (t.is_punct(',')) {
      bool block_follows =
          i + 1 < tokens.size() && tokens[i + 1].is_group(syntax::Delimiter::Brace);
      return angle_depth <= 0 && !block_follows;
    }
    return t.is_group(syntax::Delimiter::Bracket) && i > 0 && tokens[i - 1].is_punct('#');
  }

  // The line before an opening brace, printed with an empty group in its place.
  void emit_open(const TokenStream& line, int depth) {
    std::string text = syntax::print(line);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "{}") == 0) text.pop_back();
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
}  // namespace pretty_layout

std::string pretty(std::string_view code) {
  syntax::Result<TokenStream> tokens = syntax::lex(code);
  if (!tokens.ok()) return std::string(code) + "\n";
  pretty_layout::Layout layout;
  layout.block(tokens.value(), 0);
  return layout.take();
}

}  // namespace velto::printout
