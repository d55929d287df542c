#include "codegen/attributes.h"

#include <string>
#include <vector>

namespace velto::codegen {

namespace {

void write_covering(RustWriter& out, const std::vector<PathValue>& options,
                    std::string_view full_name) {
  for (const std::string& attribute : values_covering(options, full_name))
    out.line(attribute);
}

}  // namespace

void write_item_attributes(RustWriter& out, const Options& options, ItemKind kind,
                           std::string_view full_name, bool deprecated) {
  if (deprecated) out.line("#[deprecated]");
  if (kind == ItemKind::Field) return write_covering(out, options.field_attributes, full_name);
  write_covering(out, options.type_attributes, full_name);
  if (kind == ItemKind::Message) return write_covering(out, options.message_attributes, full_name);
  write_covering(out, options.enum_attributes, full_name);
}

}  // namespace velto::codegen
