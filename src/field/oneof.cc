#include "field/oneof.h"

namespace velto::field::oneof {

Claim new_field(const std::vector<Meta>&) {
  return decline();
}

}  // namespace velto::field::oneof
