// The map field kind. It claims no field yet: every field is declined, and the fragment
// operations answer an internal error.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "field/attrs.h"
#include "field/kind.h"
#include "syntax/token.h"

namespace velto::field::map {

using syntax::TokenStream;

// The map field record.
struct Field {
  std::uint32_t tag = 0;
};

// Claims the field whose items make it a map field, declines it, or fails.
Claim<Field> new_field(const std::vector<Meta>& items, std::optional<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag.
Claim<Field> new_oneof(const std::vector<Meta>& items);

// Statements that write the field at `place` to `buf`.
Result<TokenStream> encode(const Field& field, const TokenStream& place);
// An expression that merges one occurrence from `buf` into the storage `place` refers to.
Result<TokenStream> merge(const Field& field, const TokenStream& place);
// An expression: the number of bytes that `encode` writes.
Result<TokenStream> encoded_len(const Field& field, const TokenStream& place);
// An expression that resets the storage at `place`.
Result<TokenStream> clear(const Field& field, const TokenStream& place);

// Items that define `wrapper` so that `wrapper(&value)` prints the field through Debug.
Result<TokenStream> debug(const Field& field, const TokenStream& wrapper);
// Accessor methods for the field named by `access`, or nothing.
Result<std::optional<TokenStream>> methods(const Field& field, const TokenStream& access);

}  // namespace velto::field::map
