// A read position in one token stream, and the scans over runs of tokens that the parsers
// share. Groups are single tokens here, so no scan ever descends into one: the cost of a scan
// is linear in the tokens it passes and its depth does not depend on the input.
#pragma once

#include <cstddef>
#include <string_view>

#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::syntax {

class Cursor {
 public:
  // The stream must outlive the cursor.
  explicit Cursor(const TokenStream& tokens) : tokens_(tokens) {}

  bool at_end() const { return pos_ == tokens_.size(); }
  std::size_t position() const { return pos_; }
  // The token `ahead` places after the current one, or null past the end.
  const TokenTree* peek(std::size_t ahead = 0) const;
  // The token just before the current one, or null at the start.
  const TokenTree* previous() const;
  // Moves past the current token; the cursor must not be at the end.
  void advance() { ++pos_; }

  bool peek_punct(char c) const;
  bool eat_punct(char c);
  bool peek_ident(std::string_view name) const;
  bool eat_ident(std::string_view name);
  // True at `::`: a joint `:` followed by a `:`.
  bool at_path_separator() const;

  // Copies of the tokens from `begin` up to the current position.
  TokenStream tokens_from(std::size_t begin) const;

 private:
  const TokenStream& tokens_;
  std::size_t pos_ = 0;
};

// "unexpected token: `...`" quoting `token`.
Error unexpected_token(const TokenTree& token);

// Where `take_until` stops, at angle-bracket depth 0; the stop token is not taken.
enum StopAt : unsigned {
  kStopAtComma = 1,
  kStopAtCloseAngle = 2,  // a `>` that closes an enclosing `<`
  kStopAtEquals = 4,
  kStopAtBody = 8,  // a brace group or `;`
};

// Takes tokens up to the first stop token outside angle brackets, or to the end. `<` opens and
// `>` closes an angle bracket, except the `>` of `->`; `>>` arrives as two closers. A `>`
// that closes nothing is an error unless it is a stop, and so is an angle bracket still open
// at the end.
Result<TokenStream> take_until(Cursor& cursor, unsigned stops);

// Takes tokens up to the next `,` or to the end.
TokenStream take_until_comma(Cursor& cursor);

}  // namespace velto::syntax
