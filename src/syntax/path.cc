// Paths and identifiers: `a::b::C`, `::x::Y`, `Vec::<T>`, and identifier lists.
#include <string>
#include <utility>

#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "syntax/parser_internal.h"

namespace velto::syntax {

namespace {

// Moves past generic arguments, from their `<` to the matching `>`.
Status skip_angle_arguments(Cursor& cursor) {
  cursor.advance();
  // Running out of tokens is caught by the `>` check below. The skipped tokens are not kept here:
  // the caller copies them out by position.
  VELTO_CHECK(take_until(cursor, kStopAtCloseAngle));
  if (!cursor.eat_punct('>')) return Error("expected `>`");
  return success();
}

// The two colons are separate tokens, so in `::<T>` the `<` sits at offset 2.
bool at_turbofish(const Cursor& cursor) {
  const TokenTree* after = cursor.peek(2);
  return cursor.at_path_separator() && after != nullptr && after->is_punct('<');
}

Result<PathSegment> parse_segment(Cursor& cursor) {
  VELTO_TRY(ident, expect_ident(cursor));
  PathSegment segment{std::move(ident), {}};
  if (cursor.peek_punct('<') || at_turbofish(cursor)) {
    // Taken before the colons, so the arguments of `Vec::<T>` keep them: `::<T>`, not `<T>`.
    const std::size_t begin = cursor.position();
    // Skips the colons of a turbofish, as skip_angle_arguments drops the current token as the `<`
    // without checking it.
    if (!cursor.peek_punct('<')) {
      cursor.advance();
      cursor.advance();
    }
    VELTO_CHECK(skip_angle_arguments(cursor));
    segment.arguments = cursor.tokens_from(begin);
  }
  return segment;
}

Status expect_end(const Cursor& cursor) {
  if (!cursor.at_end()) return unexpected_token(*cursor.peek());
  return success();
}

}  // namespace

Result<TokenTree> expect_ident(Cursor& cursor) {
  const TokenTree* ident = cursor.peek();
  if (ident == nullptr || !ident->is_ident()) return Error("expected identifier");
  cursor.advance();
  return *ident;
}

Result<Path> parse_path_at(Cursor& cursor) {
  Path path;
  if (cursor.at_path_separator()) {
    path.leading_colon = true;
    cursor.advance();
    cursor.advance();
  }
  while (true) {
    VELTO_TRY(segment, parse_segment(cursor));
    path.segments.push_back(std::move(segment));
    // parse_segment has already taken any `::<`, so a separator here must lead to another
    // identifier: `a::` fails with "expected identifier".
    if (!cursor.at_path_separator()) return path;
    cursor.advance();
    cursor.advance();
  }
}

Result<Path> parse_path(const TokenStream& tokens) {
  Cursor cursor(tokens);
  VELTO_TRY(path, parse_path_at(cursor));
  // parse_path_at stops at the first token that cannot continue the path, so the `c` of `a::b c`
  // is refused only here.
  VELTO_CHECK(expect_end(cursor));
  return std::move(path);
}

Result<Path> parse_path_str(std::string_view text) {
  VELTO_TRY(tokens, lex(text));
  return parse_path(tokens);
}

Result<TokenTree> parse_ident(const TokenStream& tokens) {
  Cursor cursor(tokens);
  VELTO_TRY(ident, expect_ident(cursor));
  VELTO_CHECK(expect_end(cursor));
  return std::move(ident);
}

Result<std::vector<TokenTree>> parse_ident_list(const TokenStream& tokens) {
  std::vector<TokenTree> idents;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    VELTO_TRY(ident, expect_ident(cursor));
    idents.push_back(std::move(ident));
    // After `a,` the loop simply ends, which admits the trailing comma; `a b` fails here, and
    // `a,,b` fails in expect_ident on the next round.
    if (!cursor.at_end() && !cursor.eat_punct(',')) return Error("expected `,`");
  }
  return idents;
}

}  // namespace velto::syntax
