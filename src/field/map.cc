#include "field/map.h"

namespace velto::field::map {

Claim<Field> new_field(const std::vector<Meta>&, std::optional<std::uint32_t>) {
  return std::optional<Field>();
}

Claim<Field> new_oneof(const std::vector<Meta>& items) {
  return new_field(items, std::nullopt);
}

Result<TokenStream> encode(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

Result<TokenStream> merge(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

Result<TokenStream> encoded_len(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

Result<TokenStream> clear(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

Result<TokenStream> debug(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

Result<std::optional<TokenStream>> methods(const Field&, const TokenStream&) {
  return kind_not_built("map");
}

}  // namespace velto::field::map
