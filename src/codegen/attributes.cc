#include "codegen/attributes.h"

#include <string>
#include <vector>

namespace velto::codegen {

namespace item_attributes {

// Which of the options' attributes to write.
enum class Which { All, Outer, Helpers };

// Whether `attribute` is one of the derives' own, `#[velto(...)]`.
bool is_helper(std::string_view attribute) {
  std::size_t start = attribute.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  std::string_view rest = attribute.substr(start);
  return rest.size() > 7 && rest.compare(0, 7, "#[velto") == 0 &&
         (rest[7] == '(' || rest[7] == ' ' || rest[7] == ']' || rest[7] == '=');
}

void write_covering(RustWriter& out, const std::vector<PathValue>& options,
                    std::string_view full_name, Which which) {
  for (const std::string& attribute : values_covering(options, full_name)) {
    bool helper = is_helper(attribute);
    if (which == Which::All || helper == (which == Which::Helpers)) out.line(attribute);
  }
}

// Writes the attributes of the options for an item of `kind`.
void write_item_options(RustWriter& out, const Options& options, ItemKind kind,
                        std::string_view full_name, Which which) {
  write_covering(out, options.type_attributes, full_name, which);
  if (kind == ItemKind::Message) {
    return write_covering(out, options.message_attributes, full_name, which);
  }
  write_covering(out, options.enum_attributes, full_name, which);
}

}  // namespace item_attributes

using item_attributes::Which;

void write_item_attributes(RustWriter& out, const Options& options, ItemKind kind,
                           std::string_view full_name, bool deprecated) {
  if (deprecated) out.line("#[deprecated]");
  // A field stands inside its item, after the derive: its attributes keep their order.
  if (kind == ItemKind::Field) {
    return item_attributes::write_covering(out, options.field_attributes, full_name, Which::All);
  }
  item_attributes::write_item_options(out, options, kind, full_name, Which::Outer);
}

void write_helper_attributes(RustWriter& out, const Options& options, ItemKind kind,
                             std::string_view full_name) {
  if (kind == ItemKind::Field) return;
  item_attributes::write_item_options(out, options, kind, full_name, Which::Helpers);
}

}  // namespace velto::codegen
