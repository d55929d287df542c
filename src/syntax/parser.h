// Parsing token streams into the syntax tree: derive inputs, attribute items, literals, paths
// and identifiers. Each function reads the whole stream it is given; anything left over, or
// missing, is an error value with a message that says what was expected.
#pragma once

#include <string_view>
#include <vector>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::syntax {

// A struct, enum or union with its outer attributes, visibility, identifier, generics (split
// for implementation heads) and fields or variants.
Result<DeriveInput> parse_derive_input(const TokenStream& tokens);

// The contents of an attribute, `path`, `path = expr` or `path(...)`, as one item.
Result<Meta> parse_meta(const TokenStream& tokens);

// Attribute items separated by commas; a trailing comma and an empty list are accepted.
Result<std::vector<Meta>> parse_meta_list(const TokenStream& tokens);

// A literal token (or `true`/`false`) with its value read out.
Result<Lit> parse_lit(const TokenTree& token);

// Exactly one literal of the given kind; anything else fails with "expected integer
// literal", "expected boolean literal" and the like.
Result<Lit> parse_single_lit(const TokenStream& tokens, Lit::Kind kind);

// Literals of the given kind separated by commas; trailing comma and empty list accepted.
Result<std::vector<Lit>> parse_lit_list(const TokenStream& tokens, Lit::Kind kind);

// Exactly one identifier.
Result<TokenTree> parse_ident(const TokenStream& tokens);

// Identifiers separated by commas; a trailing comma is accepted.
Result<std::vector<TokenTree>> parse_ident_list(const TokenStream& tokens);

// Exactly one path (`a::b::C`, `::x::Y`, with generic arguments where written).
Result<Path> parse_path(const TokenStream& tokens);

// Lexes `text` and parses it as one path or one literal; the lexer's errors pass through.
Result<Path> parse_path_str(std::string_view text);
Result<Lit> parse_lit_str(std::string_view text);

}  // namespace velto::syntax
