#include "field/oneof.h"

namespace velto::field::oneof {

Claim<Field> new_field(const std::vector<Meta>&) {
  return std::optional<Field>();
}

Result<TokenStream> encode(const Field&, const TokenStream&) {
  return kind_not_built("oneof");
}

Result<TokenStream> merge(const Field&, const TokenStream&) {
  return kind_not_built("oneof");
}

Result<TokenStream> encoded_len(const Field&, const TokenStream&) {
  return kind_not_built("oneof");
}

Result<TokenStream> clear(const Field&, const TokenStream&) {
  return kind_not_built("oneof");
}

}  // namespace velto::field::oneof
