// Generic parameters and where-clauses, split into the three pieces that implementation heads
// need: `<'a, T: Bound, const N: usize>` (defaults removed), `<'a, T, N>` and `where ...`.
// Attributes on parameters are left out of the pieces.
#include "syntax/parser_internal.h"

namespace velto::syntax {

namespace {

// One parameter in its two forms: as written without its default, and by name only.
struct GenericParam {
  TokenStream with_bounds;
  TokenStream name;
};

constexpr unsigned kParamEnd = kStopAtComma | kStopAtCloseAngle;

// `'a` or `'a: 'b + 'c`.
Result<GenericParam> parse_lifetime_param(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  cursor.advance();
  VELTO_CHECK(expect_ident(cursor));
  GenericParam param;
  param.name = cursor.tokens_from(begin);
  if (cursor.eat_punct(':')) VELTO_CHECK(take_until(cursor, kParamEnd));
  param.with_bounds = cursor.tokens_from(begin);
  return param;
}

// Moves past `= default` when written.
Status skip_default(Cursor& cursor, const char* missing) {
  if (!cursor.eat_punct('=')) return success();
  VELTO_TRY(value, take_until(cursor, kParamEnd));
  if (value.empty()) return Error(missing);
  return success();
}

// `const N: usize` or `const N: usize = 3`.
Result<GenericParam> parse_const_param(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  cursor.advance();
  VELTO_TRY(name, expect_ident(cursor));
  if (!cursor.eat_punct(':')) return Error("expected `:`");
  VELTO_TRY(ty, take_until(cursor, kParamEnd | kStopAtEquals));
  if (ty.empty()) return Error("expected type");
  GenericParam param{cursor.tokens_from(begin), {name}};
  VELTO_CHECK(skip_default(cursor, "expected expression"));
  return param;
}

// `T`, `T: Bound + ?Sized`, `T = Default`.
Result<GenericParam> parse_type_param(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  VELTO_TRY(name, expect_ident(cursor));
  if (cursor.eat_punct(':')) VELTO_CHECK(take_until(cursor, kParamEnd | kStopAtEquals));
  GenericParam param{cursor.tokens_from(begin), {name}};
  VELTO_CHECK(skip_default(cursor, "expected type"));
  return param;
}

Result<GenericParam> parse_param(Cursor& cursor) {
  VELTO_CHECK(parse_outer_attributes(cursor));
  if (cursor.peek_punct('\'')) return parse_lifetime_param(cursor);
  if (cursor.peek_ident("const")) return parse_const_param(cursor);
  if (cursor.peek() != nullptr && cursor.peek()->is_ident()) return parse_type_param(cursor);
  return Error("expected generic parameter");
}

// `<` followed by `params` joined by commas, then `>`.
TokenStream angle_list(const std::vector<TokenStream>& params) {
  TokenStream out;
  out.push_back(TokenTree::punct('<'));
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out.push_back(TokenTree::punct(','));
    append(out, params[i]);
  }
  out.push_back(TokenTree::punct('>'));
  return out;
}

}  // namespace

Status parse_generic_params(Cursor& cursor, Generics& generics) {
  if (!cursor.eat_punct('<')) return success();
  std::vector<TokenStream> with_bounds;
  std::vector<TokenStream> names;
  while (!cursor.eat_punct('>')) {
    if (cursor.at_end()) return Error("expected `>`");
    VELTO_TRY(param, parse_param(cursor));
    with_bounds.push_back(std::move(param.with_bounds));
    names.push_back(std::move(param.name));
    if (!cursor.eat_punct(',') && !cursor.peek_punct('>')) return Error("expected `>`");
  }
  if (names.empty()) return success();
  generics.impl_generics = angle_list(with_bounds);
  generics.type_generics = angle_list(names);
  return success();
}

Status parse_where_clause(Cursor& cursor, Generics& generics) {
  if (!cursor.peek_ident("where")) return success();
  const std::size_t begin = cursor.position();
  cursor.advance();
  VELTO_CHECK(take_until(cursor, kStopAtBody));
  generics.where_clause = cursor.tokens_from(begin);
  return success();
}

}  // namespace velto::syntax
