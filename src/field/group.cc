#include "field/group.h"

namespace velto::field::group {

Claim<Field> new_field(const std::vector<Meta>&, std::optional<std::uint32_t>) {
  return std::optional<Field>();
}

Claim<Field> new_oneof(const std::vector<Meta>& items) {
  return new_field(items, std::nullopt);
}

Result<TokenStream> encode(const Field&, const TokenStream&) {
  return kind_not_built("group");
}

Result<TokenStream> merge(const Field&, const TokenStream&) {
  return kind_not_built("group");
}

Result<TokenStream> encoded_len(const Field&, const TokenStream&) {
  return kind_not_built("group");
}

Result<TokenStream> clear(const Field&, const TokenStream&) {
  return kind_not_built("group");
}

}  // namespace velto::field::group
