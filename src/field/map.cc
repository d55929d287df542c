/*
 * Declines every field and variant whatever its items; the oneof form forwards without a tag.
 */
#include "field/map.h"

namespace velto::field::map {

Claim new_field(const std::vector<Meta>&, std::optional<std::uint32_t>) {
  return decline();
}

Claim new_oneof(const std::vector<Meta>& items) {
  return new_field(items, std::nullopt);
}

}  // namespace velto::field::map
