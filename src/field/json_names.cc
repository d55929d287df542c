/*
 * Converts field names between snake case and camel case, byte by byte and for ASCII letters only.
 */
#include "field/json_names.h"

namespace velto::field {

std::string lower_camel(std::string_view name) {
  std::string out;
  bool upper_next = false;
  for (char c : name) {
    if (c == '_') {
      upper_next = true;
      continue;
    }
    // A digit uses up the pending upper-casing unchanged; a leading `_` makes `_foo` into `Foo`.
    out += upper_next && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper_next = false;
  }
  return out;
}

std::string snake_case(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c < 'A' || c > 'Z') {
      out += c;
      continue;
    }
    // Each capital is split off by itself: `HTTPServer` gives `h_t_t_p_server`, while `Foo_Bar`
    // gives `foo_bar`.
    if (i > 0 && name[i - 1] != '_') out += '_';
    out += static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace velto::field
