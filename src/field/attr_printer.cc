/*
 * Builds the text inside `#[velto(...)]` as a comma-separated list of items. `print_attr` starts
 * from the type item and appends the others through `add`, which writes the separators and drops
 * empty items. Names for JSON go through `literal`, which escapes them, while type texts, paths
 * and numbers are merely put in quotes.
 */
#include "field/attr_printer.h"

#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field {

namespace attr_printer {

// Nothing is escaped, so `text` must hold no quote or backslash.
std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// `text` as a Rust string literal, escaped where it must be.
std::string literal(std::string_view text) {
  return syntax::print(syntax::string_literal(text));
}

std::string type_item(const PrintedField& field) {
  switch (field.type) {
    case TypeItem::Word:
      return field.type_text;
    case TypeItem::SharedBytes:
      return "bytes = \"bytes\"";
    case TypeItem::Enumeration:
      return "enumeration = " + quoted(field.type_text);
    case TypeItem::Message:
      return "message";
    case TypeItem::Group:
      return "group";
    case TypeItem::HashMap:
      return "map = " + quoted(field.type_text);
    case TypeItem::BTreeMap:
      return "btree_map = " + quoted(field.type_text);
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return field.type_text;
}

const char* label_word(LabelItem label) {
  // Indexed by the value of `LabelItem`, so the order must match the enum: `None` is 0 and gives
  // the empty word that `add` drops, `Repeated` is 3.
  constexpr const char* kWords[] = {"", "optional", "required", "repeated"};
  return kWords[static_cast<int>(label)];
}

void add(std::string& out, std::string_view item) {
  if (item.empty()) return;
  if (!out.empty()) out += ", ";
  out += item;
}

}  // namespace attr_printer

std::string print_attr(const PrintedField& field) {
  std::string out = attr_printer::type_item(field);
  attr_printer::add(out, attr_printer::label_word(field.label));
  if (field.boxed) attr_printer::add(out, "boxed");
  if (field.unpacked) attr_printer::add(out, "packed = \"false\"");
  if (field.closed) attr_printer::add(out, "closed");
  if (field.utf8_unchecked) attr_printer::add(out, "utf8_unchecked");
  // Written as it stands, without quotes, so a string default must arrive already quoted and
  // escaped.
  if (!field.default_literal.empty()) attr_printer::add(out, "default = " + field.default_literal);
  // An optional `int32` with tag 5 and no flags prints as `int32, optional, tag = "5"`.
  attr_printer::add(out, "tag = " + attr_printer::quoted(std::to_string(field.tag)));
  return out;
}

std::string print_json_names(std::string_view json_name, std::string_view proto_name) {
  std::string out;
  if (!json_name.empty()) attr_printer::add(out, "json_name = " + attr_printer::literal(json_name));
  if (!proto_name.empty()) {
    attr_printer::add(out, "proto_name = " + attr_printer::literal(proto_name));
  }
  return out;
}

std::string print_oneof_attr(std::string_view path, const std::vector<std::uint32_t>& tags) {
  std::string numbers;
  // Tags 1 and 2 become `1, 2`; an empty list leaves `tags = ""`.
  for (std::uint32_t tag : tags)
    attr_printer::add(numbers, std::to_string(tag));
  return "oneof = " + attr_printer::quoted(path) + ", tags = " + attr_printer::quoted(numbers);
}

std::string print_unknown_fields_attr() {
  return "unknown_fields";
}

std::string print_tag_list_attr() {
  return "tag_list";
}

}  // namespace velto::field
