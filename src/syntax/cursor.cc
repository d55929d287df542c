#include "syntax/cursor.h"

#include <string>

#include "syntax/printer.h"

namespace velto::syntax {

const TokenTree* Cursor::peek(std::size_t ahead) const {
  // With `pos_` at most the size, the subtraction cannot wrap, while `pos_ + ahead` could for a
  // huge `ahead`.
  if (ahead >= tokens_.size() - pos_) return nullptr;
  return &tokens_[pos_ + ahead];
}

const TokenTree* Cursor::previous() const {
  return pos_ == 0 ? nullptr : &tokens_[pos_ - 1];
}

bool Cursor::peek_punct(char c) const {
  return !at_end() && tokens_[pos_].is_punct(c);
}

bool Cursor::eat_punct(char c) {
  if (!peek_punct(c)) return false;
  advance();
  return true;
}

bool Cursor::peek_ident(std::string_view name) const {
  return !at_end() && tokens_[pos_].is_ident(name);
}

bool Cursor::eat_ident(std::string_view name) {
  if (!peek_ident(name)) return false;
  advance();
  return true;
}

bool Cursor::at_path_separator() const {
  const TokenTree* second = peek(1);
  return peek_punct(':') && tokens_[pos_].spacing == Spacing::Joint && second != nullptr &&
         second->is_punct(':');
}

TokenStream Cursor::tokens_from(std::size_t begin) const {
  return TokenStream(tokens_.begin() + static_cast<std::ptrdiff_t>(begin),
                     tokens_.begin() + static_cast<std::ptrdiff_t>(pos_));
}

Error unexpected_token(const TokenTree& token) {
  return Error("unexpected token: `" + print(token) + "`").at(place_of(token));
}

namespace {

bool is_arrow_head(const TokenTree* before) {
  return before != nullptr && before->is_punct('-') && before->spacing == Spacing::Joint;
}

bool is_closing_angle(const TokenTree& token, const TokenTree* before) {
  return token.is_punct('>') && !is_arrow_head(before);
}

bool is_stop(const TokenTree& token, const TokenTree* before, unsigned stops) {
  return ((stops & kStopAtComma) && token.is_punct(',')) ||
         ((stops & kStopAtCloseAngle) && is_closing_angle(token, before)) ||
         ((stops & kStopAtEquals) && token.is_punct('=')) ||
         ((stops & kStopAtBody) && (token.is_group(Delimiter::Brace) || token.is_punct(';')));
}

}  // namespace

Result<TokenStream> take_until(Cursor& cursor, unsigned stops) {
  const std::size_t begin = cursor.position();
  // Counts the open `<`. For `Map<K, V>, x` with a stop at commas, the first comma is passed at
  // depth 1, `>` brings the depth back to 0, and the second comma ends the run.
  std::size_t depth = 0;
  for (; !cursor.at_end(); cursor.advance()) {
    const TokenTree& token = *cursor.peek();
    const TokenTree* before = cursor.previous();
    // Tested before the depth is adjusted, so a `>` that is a stop ends the run instead of being
    // reported as unexpected.
    if (depth == 0 && is_stop(token, before, stops)) break;
    if (token.is_punct('<')) {
      ++depth;
    } else if (is_closing_angle(token, before)) {
      if (depth == 0) return unexpected_token(token);
      --depth;
    }
  }
  if (depth > 0) return Error("expected `>`");
  return cursor.tokens_from(begin);
}

// Angle brackets are not counted: in an expression such as `1 << 2` they are operators, which
// `take_until` would take for open brackets.
TokenStream take_until_comma(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  while (!cursor.at_end() && !cursor.peek_punct(','))
    cursor.advance();
  return cursor.tokens_from(begin);
}

}  // namespace velto::syntax
