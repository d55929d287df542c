/*
 * Declines whatever it is offered: new_field returns an empty optional without reading its items,
 * and new_oneof goes through it with no inferred tag, so neither yields a record. The fragment
 * functions ignore their arguments as well and hand back what kind_not_built gives for the word
 * `scalar`.
 */
#include "field/scalar.h"

namespace velto::field::scalar {

Claim<Field> new_field(const std::vector<Meta>&, std::optional<std::uint32_t>) {
  return std::optional<Field>();
}

Claim<Field> new_oneof(const std::vector<Meta>& items) {
  return new_field(items, std::nullopt);
}

Result<TokenStream> encode(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<TokenStream> merge(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<TokenStream> encoded_len(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<TokenStream> clear(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<TokenStream> debug(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<std::optional<TokenStream>> methods(const Field&, const TokenStream&) {
  return kind_not_built("scalar");
}

Result<TokenStream> default_value(const Field&) {
  return kind_not_built("scalar");
}

}  // namespace velto::field::scalar
