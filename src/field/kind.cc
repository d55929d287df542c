#include "field/kind.h"

#include <string>

namespace velto::field {

syntax::Error kind_not_built(std::string_view kind) {
  return syntax::Error("internal error: " + std::string(kind) + " fields generate no code yet");
}

}  // namespace velto::field
