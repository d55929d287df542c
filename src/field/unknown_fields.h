// The unknown-fields field of a message: a struct field marked `#[velto(unknown_fields)]`, of
// type `::velto::UnknownFields`, that keeps every field whose tag the struct's other fields do
// not take, byte for byte, and writes them again after the known fields.
//
// It is not a field kind: it has no tag, takes no part in tag inference, field order or the
// duplicate-tag check, and the message derive places its fragments itself (last in
// `encode_raw`, `encoded_len` and `clear`, as the catch-all arm of `merge_field`). Its
// fragments call `::velto::UnknownFields` by path, so that a field of another type fails to
// compile at the field.
#pragma once

#include <vector>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::field {
class AttrRecord;
}  // namespace velto::field

namespace velto::field::unknown_fields {

using syntax::Result;
using syntax::TokenStream;

// Whether the field's attribute record marks it as the unknown-fields field: one of its items
// has the path `unknown_fields`. The field then carries the word `unknown_fields` and nothing
// else: every other item, a second `unknown_fields` and `unknown_fields` in another form
// included, fails with "unknown attribute(s) beside unknown_fields: #[velto({items})]", before
// any error of the record's own.
Result<bool> is_marked(const AttrRecord& record);

// The fragments for the place `self.FIELD`: statements that write the fields kept to `buf`;
// the catch-all merge expression that keeps the field of `tag`; the statement that adds the
// bytes written to `len`; the expression, without its `;`, that drops the fields kept.
Result<TokenStream> encode(const TokenStream& place);
Result<TokenStream> merge(const TokenStream& place);
Result<TokenStream> encoded_len(const TokenStream& place);
Result<TokenStream> clear(const TokenStream& place);
// A `bool` expression: whether no field is kept, for `Debug`, which shows the field only when
// it holds some.
Result<TokenStream> is_empty(const TokenStream& place);

}  // namespace velto::field::unknown_fields
