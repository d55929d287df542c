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
// expression, filling `expr` in place.
Status classify_expression(TokenStream tokens, Expr& expr) {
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
  return success();
}

// Reads one item into `meta`, which starts out empty. The item is filled in place, as it is
// large and would otherwise be moved through every level of the parse.
Status read_meta(Cursor& cursor, Meta& meta) {
  const std::size_t begin = cursor.position();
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
    VELTO_CHECK(classify_expression(std::move(value), meta.value));
  }
  meta.tokens = cursor.tokens_from(begin);
  return success();
}

// Reads all of `tokens` as one item into `meta`, which starts out empty.
Status read_whole_meta(const TokenStream& tokens, Meta& meta) {
  Cursor cursor(tokens);
  VELTO_CHECK(read_meta(cursor, meta));
  if (!cursor.at_end()) return unexpected_token(*cursor.peek());
  return success();
}

// Whether `contents` start with the path `velto`, the one attribute that the derives read.
bool is_velto_attribute(const TokenStream& contents) {
  return !contents.empty() && contents[0].is_ident("velto") &&
         (contents.size() == 1 || !contents[1].is_punct(':'));
}

// Fills `attr` from the contents of one attribute. Only a `velto` attribute is read as an
// item: the derives read no other, and most others are doc comments, one per documented field
// or variant. The others, and contents that are no item, give a word with an empty path, so
// that no derive takes the attribute for one of its own.
void read_attribute(const TokenStream& contents, Attribute& attr) {
  if (!is_velto_attribute(contents) || !read_whole_meta(contents, attr.meta).ok()) {
    attr.meta = Meta{};
  }
  attr.tokens = contents;
}

// The number of `#[...]` pairs from the cursor on, so that their vector is allocated once.
std::size_t count_outer_attributes(const Cursor& cursor) {
  std::size_t count = 0;
  for (;;) {
    const TokenTree* hash = cursor.peek(2 * count);
    const TokenTree* contents = cursor.peek(2 * count + 1);
    if (hash == nullptr || !hash->is_punct('#') || contents == nullptr ||
        !contents->is_group(Delimiter::Bracket)) {
      return count;
    }
    ++count;
  }
}

}  // namespace

Result<Meta> parse_meta(const TokenStream& tokens) {
  Meta meta;
  VELTO_CHECK(read_whole_meta(tokens, meta));
  return meta;
}

Result<std::vector<Meta>> parse_meta_list(const TokenStream& tokens) {
  std::vector<Meta> items;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    VELTO_CHECK(read_meta(cursor, items.emplace_back()));
    if (!cursor.at_end() && !cursor.eat_punct(',')) return Error("expected `,`");
  }
  return items;
}

Result<std::vector<Attribute>> parse_outer_attributes(Cursor& cursor) {
  std::vector<Attribute> attrs;
  attrs.reserve(count_outer_attributes(cursor));
  while (cursor.eat_punct('#')) {
    const TokenTree* contents = cursor.peek();
    if (contents == nullptr || !contents->is_group(Delimiter::Bracket)) {
      return Error("expected `[`");
    }
    Attribute& attr = attrs.emplace_back();
    read_attribute(contents->stream, attr);
    attr.position = contents->position;
    cursor.advance();
  }
  return attrs;
}

}  // namespace velto::syntax
