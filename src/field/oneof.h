// The oneof field kind. It claims no field yet: every field is declined, and the fragment
// operations answer an internal error.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "field/attrs.h"
#include "field/kind.h"
#include "syntax/token.h"

namespace velto::field::oneof {

using syntax::TokenStream;

// The oneof field record.
struct Field {
  std::vector<std::uint32_t> tags;
};

// Claims the field whose items make it a oneof field, declines it, or fails.
Claim<Field> new_field(const std::vector<Meta>& items);

// Statements that write the field at `place` to `buf`.
Result<TokenStream> encode(const Field& field, const TokenStream& place);
// An expression that merges one occurrence from `buf` into the storage `place` refers to.
Result<TokenStream> merge(const Field& field, const TokenStream& place);
// An expression: the number of bytes that `encode` writes.
Result<TokenStream> encoded_len(const Field& field, const TokenStream& place);
// An expression that resets the storage at `place`.
Result<TokenStream> clear(const Field& field, const TokenStream& place);

}  // namespace velto::field::oneof
