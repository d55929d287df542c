// The pieces that the parsers of derive inputs, attribute items and paths share. Each reads
// from a cursor and leaves it after what it read.
#pragma once

#include <vector>

#include "syntax/ast.h"
#include "syntax/cursor.h"
#include "syntax/error.h"

namespace velto::syntax {

// An identifier, keywords included.
Result<TokenTree> expect_ident(Cursor& cursor);

// A path: optional leading `::`, then identifiers (keywords included) joined by `::`, each
// with its generic arguments (`<...>` or `::<...>`) where written.
Result<Path> parse_path_at(Cursor& cursor);

// True for a literal token and for the identifiers `true` and `false`.
bool is_literal_token(const TokenTree& token);

// Outer attributes `#[...]`, as many as there are (possibly none).
Result<std::vector<Attribute>> parse_outer_attributes(Cursor& cursor);

// The generic parameters after an item's identifier, when it has any: fills the impl and
// type pieces of `generics`.
Status parse_generic_params(Cursor& cursor, Generics& generics);

// A where-clause, when one starts here: fills the where piece of `generics`. The clause runs
// up to the item's brace group or `;`.
Status parse_where_clause(Cursor& cursor, Generics& generics);

}  // namespace velto::syntax
