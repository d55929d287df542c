// The item that a derive is applied to: a struct, enum or union with its attributes,
// visibility, identifier, generics and fields or variants. Field types and discriminants are
// kept as the tokens written.
#include <string>
#include <utility>

#include "syntax/parser.h"
#include "syntax/parser_internal.h"
#include "syntax/printer.h"

namespace velto::syntax {

namespace {

bool is_single_ident(const TokenStream& tokens, std::string_view name) {
  return tokens.size() == 1 && tokens[0].is_ident(name);
}

// `crate`, `self`, `super` or `in path`: the contents of a visibility restriction. Anything
// else in parentheses after `pub` is the type of a tuple field, as in `pub (u8, u16)`.
bool is_restriction(const TokenStream& contents) {
  if (is_single_ident(contents, "crate") || is_single_ident(contents, "self") ||
      is_single_ident(contents, "super")) {
    return true;
  }
  Cursor cursor(contents);
  if (!cursor.eat_ident("in")) return false;
  return parse_path_at(cursor).ok() && cursor.at_end();
}

// Moves past `pub`, `pub(crate)`, `pub(in path)` and the like, or nothing.
void skip_visibility(Cursor& cursor) {
  if (!cursor.eat_ident("pub")) return;
  const TokenTree* next = cursor.peek();
  if (next != nullptr && next->is_group(Delimiter::Parenthesis) && is_restriction(next->stream)) {
    cursor.advance();
  }
}

// The tokens of the visibility, or none.
TokenStream parse_visibility(Cursor& cursor) {
  const std::size_t begin = cursor.position();
  skip_visibility(cursor);
  return cursor.tokens_from(begin);
}

Result<DeriveInput::Kind> parse_item_kind(Cursor& cursor) {
  if (cursor.eat_ident("struct")) return DeriveInput::Kind::Struct;
  if (cursor.eat_ident("enum")) return DeriveInput::Kind::Enum;
  if (cursor.eat_ident("union")) return DeriveInput::Kind::Union;
  return Error("expected `struct`, `enum` or `union`");
}

Result<TokenStream> parse_type(Cursor& cursor) {
  VELTO_TRY(ty, take_until(cursor, kStopAtComma));
  if (ty.empty()) return Error("expected type");
  return std::move(ty);
}

// `name:` before a named field's type.
Status parse_field_name(Cursor& cursor, FieldDecl& field) {
  VELTO_TRY(ident, expect_ident(cursor));
  field.ident = std::move(ident);
  if (!cursor.eat_punct(':')) return Error("expected `:`");
  return success();
}

// `attrs vis name: Type, ...` inside braces (Named) or `attrs vis Type, ...` inside
// parentheses (Unnamed).
Result<std::vector<FieldDecl>> parse_field_list(const TokenStream& tokens, FieldForm form) {
  std::vector<FieldDecl> fields;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    FieldDecl& field = fields.emplace_back();
    VELTO_TRY(attrs, parse_outer_attributes(cursor));
    field.attrs = std::move(attrs);
    skip_visibility(cursor);
    if (form == FieldForm::Named) VELTO_CHECK(parse_field_name(cursor, field));
    VELTO_TRY(ty, parse_type(cursor));
    field.ty = std::move(ty);
    cursor.eat_punct(',');
  }
  return fields;
}

// The fields of a struct or variant when a brace or parenthesis group follows; otherwise the
// unit form with no fields.
Status parse_fields(Cursor& cursor, FieldForm& form, std::vector<FieldDecl>& fields) {
  const TokenTree* body = cursor.peek();
  if (body == nullptr) return success();
  const bool braces = body->is_group(Delimiter::Brace);
  if (!braces && !body->is_group(Delimiter::Parenthesis)) return success();
  const FieldForm body_form = braces ? FieldForm::Named : FieldForm::Unnamed;
  VELTO_TRY(parsed, parse_field_list(body->stream, body_form));
  form = body_form;
  fields = std::move(parsed);
  cursor.advance();
  return success();
}

// `{ ... }`, `( ... ) where ...;`, `;` or `where ...;` after a struct's generics.
Status parse_struct_body(Cursor& cursor, DeriveInput& input) {
  VELTO_CHECK(parse_where_clause(cursor, input.generics));
  const TokenTree* body = cursor.peek();
  const bool braces = body != nullptr && body->is_group(Delimiter::Brace);
  if (body == nullptr ||
      !(braces || body->is_group(Delimiter::Parenthesis) || body->is_punct(';'))) {
    return Error("expected `{`, `(` or `;`");
  }
  VELTO_CHECK(parse_fields(cursor, input.form, input.fields));
  if (braces) return success();
  if (input.form == FieldForm::Unnamed) VELTO_CHECK(parse_where_clause(cursor, input.generics));
  if (!cursor.eat_punct(';')) return Error("expected `;`");
  return success();
}

Result<Variant> parse_variant(Cursor& cursor) {
  Variant variant;
  VELTO_TRY(attrs, parse_outer_attributes(cursor));
  variant.attrs = std::move(attrs);
  VELTO_TRY(ident, expect_ident(cursor));
  variant.ident = std::move(ident);
  VELTO_CHECK(parse_fields(cursor, variant.form, variant.fields));
  if (cursor.eat_punct('=')) {
    TokenStream discriminant = take_until_comma(cursor);
    if (discriminant.empty()) return Error("expected expression");
    variant.discriminant = std::move(discriminant);
  }
  return variant;
}

Result<std::vector<Variant>> parse_variants(const TokenStream& tokens) {
  std::vector<Variant> variants;
  Cursor cursor(tokens);
  while (!cursor.at_end()) {
    VELTO_TRY(variant, parse_variant(cursor));
    variants.push_back(std::move(variant));
    if (!cursor.at_end() && !cursor.eat_punct(',')) return Error("expected `,`");
  }
  return variants;
}

// The brace group of an enum or union, after an optional where-clause.
Result<const TokenStream*> parse_braced_body(Cursor& cursor, Generics& generics) {
  VELTO_CHECK(parse_where_clause(cursor, generics));
  const TokenTree* body = cursor.peek();
  if (body == nullptr || !body->is_group(Delimiter::Brace)) return Error("expected `{`");
  cursor.advance();
  return &body->stream;
}

Status parse_body(Cursor& cursor, DeriveInput& input) {
  switch (input.kind) {
    case DeriveInput::Kind::Struct:
      return parse_struct_body(cursor, input);
    case DeriveInput::Kind::Enum: {
      VELTO_TRY(body, parse_braced_body(cursor, input.generics));
      VELTO_TRY(variants, parse_variants(*body));
      input.variants = std::move(variants);
      return success();
    }
    case DeriveInput::Kind::Union: {
      VELTO_TRY(body, parse_braced_body(cursor, input.generics));
      VELTO_TRY(fields, parse_field_list(*body, FieldForm::Named));
      input.form = FieldForm::Named;
      input.fields = std::move(fields);
      return success();
    }
  }
  return success();
}

}  // namespace

Result<DeriveInput> parse_derive_input(const TokenStream& tokens) {
  Cursor cursor(tokens);
  DeriveInput input;
  VELTO_TRY(attrs, parse_outer_attributes(cursor));
  input.attrs = std::move(attrs);
  input.visibility = parse_visibility(cursor);
  VELTO_TRY(kind, parse_item_kind(cursor));
  input.kind = kind;
  VELTO_TRY(ident, expect_ident(cursor));
  input.ident = std::move(ident);
  VELTO_CHECK(parse_generic_params(cursor, input.generics));
  VELTO_CHECK(parse_body(cursor, input));
  if (!cursor.at_end()) {
    return Error("unexpected token after the item: `" + print(*cursor.peek()) + "`");
  }
  return input;
}

}  // namespace velto::syntax
