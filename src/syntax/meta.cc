// Attribute items (`int32`, `tag = "1"`, `tags(1, 2)`) and outer attributes `#[...]`.
#include "syntax/parser.h"
#include "syntax/parser_internal.h"

namespace velto::syntax {

namespace {

// True at the `=` of a name-value item: a `=` that does not begin `==` or `=>`.
bool at_lone_equals(const Cursor& cursor) {
  const TokenTree* next = cursor.peek(1);
  if (!cursor.peek_punct('=')) return false;
  if (cursor.peek()->spacing == Spacing::Alone || next == nullptr) return true;
  return !next->is_punct('=') && !next->is_punct('>');
}

// Tells a literal (`"1"`, `5`, `true`) and a negated number (`-1`, `-1.5`) from any other
// expression.
Result<Expr> classify_expression(TokenStream tokens) {
  Expr expr;
  expr.tokens = std::move(tokens);
  const TokenStream& t = expr.tokens;
  if (t.size() == 1 && is_literal_token(t[0])) {
    VELTO_TRY(lit, parse_lit(t[0]));
    expr.kind = Expr::Kind::Lit;
    expr.lit = std::move(lit);
  } else if (t.size() == 2 && t[0].is_punct('-') && t[1].is_literal()) {
    VELTO_TRY(lit, parse_lit(t[1]));
    if (lit.kind == Lit::Kind::Int || lit.kind == Lit::Kind::Float) {
      expr.kind = Expr::Kind::NegLit;
      expr.lit = std::move(lit);
    }
  }
  return expr;
}

Result<Meta> parse_meta_at(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  Meta meta;
  VELTO_TRY(path, parse_path_at(cursor));
  meta.path = std::move(path);
  const TokenTree* next = cursor.peek();
  if (next != nullptr && next->is_group() && next->delimiter != Delimiter::None) {
    meta.form = Meta::Form::List;
    meta.delimiter = next->delimiter;
    meta.args = next->stream;
    cursor.advance();
  } else if (at_lone_equals(cursor)) {
    cursor.advance();
    TokenStream value = take_until_comma(cursor);
    if (value.empty()) return Error("expected expression");
    meta.form = Meta::Form::NameValue;
    VELTO_TRY(expr, classify_expression(std::move(value)));
    meta.value = std::move(expr);
  }
  meta.tokens = cursor.tokens_from(begin);
  return meta;
}

// The contents of one attribute as an item; contents that are no item give a word with an
// empty path, so that no derive takes the attribute for one of its own.
Meta attribute_meta(const TokenStream& contents) {
  Result<Meta> meta = parse_meta(contents);
  if (meta.ok()) return std::move(meta.value());
  Meta unreadable;
  unreadable.tokens = contents;
  return unreadable;
}

}  // namespace

Result<Meta> parse_meta(const TokenStream& tokens) {
  Cursor cursor(tokens);
  VELTO_TRY(meta, parse_meta_at(cursor));
  if (!cursor.at_end()) return unexpected_token(*cursor.peek());
  return meta;
}

Result<std::vector<Meta>> parse_meta_list(const TokenStream& tokens) {
  std::vector<Meta> items;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    VELTO_TRY(meta, parse_meta_at(cursor));
    items.push_back(std::move(meta));
    if (!cursor.at_end() && !cursor.eat_punct(',')) return Error("expected `,`");
  }
  return items;
}

Result<std::vector<Attribute>> parse_outer_attributes(Cursor& cursor) {
  std::vector<Attribute> attrs;
  while (cursor.eat_punct('#')) {
    const TokenTree* contents = cursor.peek();
    if (contents == nullptr || !contents->is_group(Delimiter::Bracket)) {
      return Error("expected `[`");
    }
    attrs.push_back(Attribute{attribute_meta(contents->stream), contents->stream});
    cursor.advance();
  }
  return attrs;
}

}  // namespace velto::syntax
