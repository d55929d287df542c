// The `#[velto(...)]` items of one field as generated code states them, and their printer: the
// one place that spells the attribute language for the generator. What it prints reads back
// through `AttrRecord` to the record it describes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto::field {

// The item that types a field's values.
enum class TypeItem : std::uint8_t {
  Word,         // a type word of field/scalar/types.def: `int32`, `bytes`
  SharedBytes,  // `bytes = "bytes"`
  Enumeration,  // `enumeration = "path"`
  Message,      // `message`
  Group,        // `group`
  HashMap,      // `map = "key, value"`
  BTreeMap,     // `btree_map = "key, value"`
};

// The label word of a field, or none.
enum class LabelItem : std::uint8_t { None, Optional, Required, Repeated };

// What the generator says of one field.
struct PrintedField {
  TypeItem type = TypeItem::Word;
  // The type word, the enumeration's path or the map's "key, value" type words; empty for
  // the other type items.
  std::string type_text;
  LabelItem label = LabelItem::None;
  bool boxed = false;
  bool unpacked = false;        // `packed = "false"`
  bool closed = false;          // `closed`: of a closed enumeration
  bool utf8_unchecked = false;  // `utf8_unchecked`: bytes that hold a string's text
  std::string default_literal;  // the Rust literal of `default = ...`; empty for none
  std::uint32_t tag = 0;
};

// The items inside `#[velto(...)]`: the type, the label, `boxed`, `packed`, `closed`,
// `utf8_unchecked`,
// `default`, the tag.
std::string print_attr(const PrintedField& field);

// The items that name a field or an enumeration value in JSON where the derive's defaults do not:
// `json_name = "..."` unless `json_name` is empty, then `proto_name = "..."` unless
// `proto_name` is empty; nothing when both are.
std::string print_json_names(std::string_view json_name, std::string_view proto_name);

// The items of a oneof field: `oneof = "path", tags = "1, 2"`.
std::string print_oneof_attr(std::string_view path, const std::vector<std::uint32_t>& tags);

// The item of the field that keeps what a message does not know: `unknown_fields`.
std::string print_unknown_fields_attr();

// The item of a Oneof enum that lists its variants' tags as `TAGS`, which a message that keeps
// unknown fields needs of its oneofs: `tag_list`. It is the enum's own item, not a field's,
// and the Oneof derive takes it only alone in its attribute.
std::string print_tag_list_attr();

}  // namespace velto::field
