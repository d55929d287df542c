/*
 * Turns one descriptor field into the text of its attribute and the Rust type that stores it.
 * field_code checks name, number and label first, then hands a repeated field of a map entry type
 * to map_code; other fields go through value_code, default_item and labelled, and the value that
 * value_code finds steers the later two. The helpers share a Site, which only refers to the place
 * and the field and puts the field's full name into errors. Type names resolve through the
 * finished TypeIndex, whose components also decide which messages are boxed. Nothing is kept
 * between calls.
 */
#include "codegen/fields.h"

#include <string_view>
#include <utility>
#include <vector>

#include "codegen/literals.h"
#include "codegen/names.h"
#include "field/attr_printer.h"

namespace velto::codegen {

using field::LabelItem;
using field::PrintedField;
using field::TypeItem;
using syntax::Error;
using syntax::Result;

namespace {

// This is 2^29 - 1: a field's key is a 32-bit number on the wire, and its three low bits hold the
// wire type.
constexpr std::int32_t kMaxFieldNumber = 536870911;
constexpr std::string_view kString = "::velto::alloc::string::String";
constexpr std::string_view kVecBytes = "::velto::alloc::vec::Vec<u8>";
constexpr std::string_view kSharedBytes = "::velto::bytes::Bytes";

struct ScalarKind {
  FieldType type;
  std::string_view word;  // the type word of the attribute language
  std::string_view rust;
  bool numeric;  // may be packed
  bool map_key;
};

// The Rust type of a value: types.def leaves strings and bytes to the runtime's containers.
constexpr std::string_view stored(FieldType type, std::string_view rust) {
  // Strings and bytes ignore the type given in types.def; the rest keep it. It is constexpr so
  // that the table below can be built at compile time.
  if (type == FieldType::String) return kString;
  if (type == FieldType::Bytes) return kVecBytes;
  return rust;
}

// The macro makes one row of each types.def entry and drops its json argument. The flags for
// packing and map keys come from there, so a change of those rules belongs in types.def.
constexpr ScalarKind kScalars[] = {
#define VELTO_SCALAR_TYPE(Name, word, rust, numeric, map_key, json) \
  {FieldType::Name, word, stored(FieldType::Name, rust), numeric, map_key},
#include "field/scalar/types.def"
};

// Takes the raw number of the descriptor, which may match no FieldType; null then lets each caller
// report the error in its own words.
const ScalarKind* scalar_kind(std::int32_t type) {
  for (const ScalarKind& kind : kScalars) {
    if (static_cast<std::int32_t>(kind.type) == type) return &kind;
  }
  return nullptr;
}

// The enumerator is turned into a number, not the other way round, so an unknown type number
// simply compares unequal.
bool is_type(const FieldDesc& field, FieldType type) {
  return field.type == static_cast<std::int32_t>(type);
}

bool has_label(const FieldDesc& field, FieldLabel label) {
  return field.label == static_cast<std::int32_t>(label);
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string generic(std::string_view head, std::string_view argument) {
  return std::string(head) + "<" + std::string(argument) + ">";
}

// A field and its place, for the messages and paths that need its name.
struct Site {
  // Both members are references, so a Site must not outlive the place and the field it was made
  // from.
  const FieldPlace& place;
  const FieldDesc& field;

  // The message's name already starts with a dot: `.pkg.Outer` and field `id` give
  // `.pkg.Outer.id`. Options are matched against this same form.
  std::string full_name() const { return place.message.full_name + "." + field.name; }
  Error fail(const std::string& text) const { return Error("field " + full_name() + ": " + text); }

  // The message or enumeration that the field's type names.
  Result<const TypeEntry*> referenced(const FieldDesc& of, bool enumeration) const {
    // `of` may differ from the site's own field: map_code passes the entry's value field, while
    // the error still names the map field that the user wrote.
    const TypeEntry* entry = place.index.find(of.type_name);
    if (entry == nullptr) return fail("unknown type " + quoted(of.type_name));
    // One comparison catches both mix-ups, an enumeration where a message is wanted and the
    // reverse.
    if ((entry->enumeration != nullptr) != enumeration) {
      return fail(of.type_name + " is no " + (enumeration ? "enumeration" : "message"));
    }
    return entry;
  }
};

// One value of a field: the attribute item that gives its type, and its Rust type.
struct ValueCode {
  // With Word, type_text holds the scalar's word; with Enumeration, the enumeration's path.
  // Messages, groups and shared bytes leave type_text empty.
  TypeItem type_item = TypeItem::Word;
  std::string type_text;
  std::string rust;
  bool numeric = false;
  bool message = false;  // a message or group, which always has presence
  bool boxed = false;
  const TypeEntry* enumeration = nullptr;
};

// A message held directly by a message in its own cycle of such fields is boxed.
Result<ValueCode> message_value(const Site& site, TypeItem kind) {
  VELTO_TRY(entry, site.referenced(site.field, false));
  ValueCode value;
  value.type_item = kind;
  value.rust = relative_path(site.place.module, *entry);
  value.message = true;
  // A repeated field keeps its messages on the heap in a vector, so it needs no box even inside a
  // cycle. A oneof member that is not repeated counts as direct.
  bool direct = !has_label(site.field, FieldLabel::Repeated);
  // A message shares its own component, so `Node next` inside `Node` becomes `Box<Node>`. If A
  // holds B and B holds A, both fields are boxed; a message outside the cycle has another
  // component and stays inline.
  if (direct && entry->component == site.place.message.component) {
    value.boxed = true;
    value.rust = generic("::velto::alloc::boxed::Box", value.rust);
  }
  return value;
}

Result<ValueCode> value_code(const Site& site) {
  const FieldDesc& field = site.field;
  if (is_type(field, FieldType::Message)) return message_value(site, TypeItem::Message);
  if (is_type(field, FieldType::Group)) return message_value(site, TypeItem::Group);
  ValueCode value;
  // Holds for enumerations, which may be packed; scalars overwrite it below from their table row.
  value.numeric = true;
  if (is_type(field, FieldType::Enum)) {
    VELTO_TRY(entry, site.referenced(field, true));
    value.type_item = TypeItem::Enumeration;
    value.type_text = relative_path(site.place.module, *entry);
    // The Rust field stores the plain number; the enumeration's path appears only in the
    // attribute.
    value.rust = "i32";
    value.enumeration = entry;
    return value;
  }
  const ScalarKind* kind = scalar_kind(field.type);
  if (kind == nullptr) return site.fail("unknown type number " + std::to_string(field.type));
  value.numeric = kind->numeric;
  // Matching the option takes the field's full name, so one bytes field can use the shared type
  // while its neighbour keeps `Vec<u8>`.
  if (is_type(field, FieldType::Bytes) && covers(site.place.options.bytes, site.full_name())) {
    value.type_item = TypeItem::SharedBytes;
    value.rust = kSharedBytes;
    return value;
  }
  value.type_text = std::string(kind->word);
  value.rust = kind->rust;
  return value;
}

// The Rust variant that an enumeration default names.
Result<std::string> enum_default(const TypeEntry& entry, const std::string& name) {
  const std::vector<EnumValueDesc>& values = entry.enumeration->values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].name != name) continue;
    // Values may share a number, and the default then names the first variant with it. With A = 0,
    // B = 1, C = 1, the default `C` stops at first = 1 and gives the variant of B. The loop ends
    // at the latest at `first == i`, and `variants` must run parallel to `values`.
    for (std::size_t first = 0; first <= i; ++first) {
      if (values[first].number == values[i].number) return quoted(entry.variants[first]);
    }
  }
  return Error("default " + quoted(name) + " is no value of " + entry.full_name);
}

// A number as `descriptor.proto` writes it (`-5`, `1.5`, `1e+10`, `inf`, `nan`, `true`).
Result<std::string> number_default(const std::string& text) {
  // The text is put between quotes without escaping, so quotes, backslashes, spaces and an empty
  // text must be refused here.
  bool plain = !text.empty();
  for (char c : text) {
    bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    plain = plain && (alnum || c == '.' || c == '+' || c == '-');
  }
  if (!plain) return Error("invalid default " + quoted(text));
  return quoted(text);
}

// The literal of the `default = ...` item, or nothing.
Result<std::string> default_item(const Site& site, const ValueCode& value) {
  // An empty string stands for the absence of a default and leaves the attribute without that
  // item.
  if (!site.field.default_value) return std::string();
  const std::string& text = *site.field.default_value;
  Result<std::string> literal = std::string();
  if (value.message) return site.fail("a default on a message field");
  if (value.enumeration != nullptr) {
    literal = enum_default(*value.enumeration, text);
  } else if (is_type(site.field, FieldType::String)) {
    // Descriptors hold text defaults as they are but bytes defaults C-escaped, so the two need
    // different functions.
    literal = string_literal(text);
  } else if (is_type(site.field, FieldType::Bytes)) {
    literal = byte_string_literal(text);
  } else {
    literal = number_default(text);
  }
  // The literal helpers don't know the field; its name is added to their message here.
  if (!literal.ok()) return site.fail(literal.error().message());
  return std::move(literal.value());
}

// The key or value field of a map entry.
Result<const FieldDesc*> entry_field(const Site& site, const MessageDesc& entry,
                                     std::int32_t number) {
  // The result points into the entry's own fields and is valid as long as the descriptor is.
  for (const FieldDesc& field : entry.fields) {
    if (field.number == number) return &field;
  }
  return site.fail("map entry without field " + std::to_string(number));
}

Result<FieldCode> map_code(const Site& site, const MessageDesc& entry) {
  // Map entries follow the Protocol Buffers convention of key as field 1 and value as field 2.
  // They are found by number, so their order in the descriptor doesn't matter.
  VELTO_TRY(key, entry_field(site, entry, 1));
  VELTO_TRY(value, entry_field(site, entry, 2));
  const ScalarKind* key_kind = scalar_kind(key->type);
  // Covers both a type without a table row and a scalar that may not be a key.
  if (key_kind == nullptr || !key_kind->map_key) return site.fail("invalid map key type");
  std::string value_word, value_rust;
  bool closed = false;
  if (is_type(*value, FieldType::Message)) {
    VELTO_TRY(target, site.referenced(*value, false));
    value_word = "message";
    // No box is needed in a cycle, because the map itself keeps its values on the heap.
    value_rust = relative_path(site.place.module, *target);
  } else if (is_type(*value, FieldType::Enum)) {
    VELTO_TRY(target, site.referenced(*value, true));
    value_word = "enumeration(" + relative_path(site.place.module, *target) + ")";
    value_rust = "i32";
    closed = target->enumeration != nullptr && target->enumeration->closed;
  } else if (const ScalarKind* kind = scalar_kind(value->type)) {
    // Bytes values become `Vec<u8>` here whatever the bytes option says, since only value_code
    // consults it.
    value_word = std::string(kind->word);
    value_rust = std::string(kind->rust);
  } else {
    return site.fail("invalid map value type");
  }
  bool btree = covers(site.place.options.btree_map, site.full_name());
  std::string types = std::string(key_kind->rust) + ", " + value_rust;
  PrintedField attr;
  attr.type = btree ? TypeItem::BTreeMap : TypeItem::HashMap;
  attr.type_text = std::string(key_kind->word) + ", " + value_word;
  attr.closed = closed;
  attr.utf8_unchecked = value->utf8_unchecked;
  // The tag is that of the map field; the entry's numbers 1 and 2 don't appear in the attribute.
  attr.tag = static_cast<std::uint32_t>(site.field.number);
  FieldCode code;
  code.attribute = field::print_attr(attr);
  code.rust_type = generic(
      btree ? "::velto::alloc::collections::BTreeMap" : "::std::collections::HashMap", types);
  return code;
}

// The map entry message that a repeated message field names, or null.
const MessageDesc* map_entry_of(const Site& site) {
  if (!is_type(site.field, FieldType::Message) || !has_label(site.field, FieldLabel::Repeated)) {
    return nullptr;
  }
  // An unknown type name gives null, not an error: the field then goes on to value_code, where
  // `referenced` reports it.
  const TypeEntry* entry = site.place.index.find(site.field.type_name);
  return entry != nullptr && entry->message != nullptr && entry->message->map_entry ? entry->message
                                                                                    : nullptr;
}

// A field with presence is an `Option`: proto2 `optional` fields, proto3 `optional` fields,
// editions fields of explicit presence, and messages in every syntax.
bool has_presence(const FieldPlace& place, const FieldDesc& field, const ValueCode& value) {
  // When explicit_presence is set it overrides the syntax rule below, except that a message keeps
  // its presence even if it says false.
  if (field.explicit_presence) return *field.explicit_presence || value.message;
  return !place.proto3 || field.proto3_optional || value.message;
}

// The label item (none for a oneof member and a proto3 field without presence) and the
// Rust type that holds the field's values.
std::pair<LabelItem, std::string> labelled(const Site& site, const ValueCode& value) {
  const FieldDesc& field = site.field;
  // The order of these tests matters. A oneof member comes first because its variant already tells
  // whether it is set, so neither a label nor an `Option` is wanted, whatever label the descriptor
  // gives.
  if (site.place.in_oneof) return {LabelItem::None, value.rust};
  if (has_label(field, FieldLabel::Repeated)) {
    return {LabelItem::Repeated, generic("::velto::alloc::vec::Vec", value.rust)};
  }
  // Required must be tested before presence: a proto2 field passes has_presence too and would
  // become an `Option`.
  if (has_label(field, FieldLabel::Required)) return {LabelItem::Required, value.rust};
  if (has_presence(site.place, field, value)) return {LabelItem::Optional, option_of(value.rust)};
  return {LabelItem::None, value.rust};
}

// A field (or oneof member) of a closed enumeration says so.
bool closed_enumeration(const ValueCode& value) {
  return value.enumeration != nullptr && value.enumeration->enumeration != nullptr &&
         value.enumeration->enumeration->closed;
}

// Repeated numbers are packed by default in proto3 only; the field's option decides first.
bool unpacked(const Site& site, const ValueCode& value) {
  if (!value.numeric || !has_label(site.field, FieldLabel::Repeated)) return false;
  // Without a packed option, a repeated int32 gives false in proto3 and true in proto2; `packed =
  // false` in proto3 gives true.
  return !site.field.packed.value_or(site.place.proto3);
}

}  // namespace

std::string option_of(const std::string& rust_type) {
  return generic("::core::option::Option", rust_type);
}

Result<FieldCode> field_code(const FieldPlace& place, const FieldDesc& field) {
  Site site{place, field};
  // Tested before anything else, and reported without the site, as full_name would build on the
  // invalid name.
  if (!is_proto_ident(field.name)) return Error("invalid field name " + quoted(field.name));
  if (field.number < 1 || field.number > kMaxFieldNumber) {
    return site.fail("invalid field number " + std::to_string(field.number));
  }
  if (field.label < 1 || field.label > 3) {
    return site.fail("unknown label " + std::to_string(field.label));
  }
  // Must come before value_code, which would treat the field as an ordinary message and yield a
  // vector of entry messages.
  if (const MessageDesc* entry = map_entry_of(site)) return map_code(site, *entry);
  VELTO_TRY(value, value_code(site));
  // Comes before the move of `type_text` below; after that move only the other members of `value`
  // are read.
  VELTO_TRY(default_literal, default_item(site, value));
  auto [label, rust] = labelled(site, value);
  PrintedField attr;
  attr.type = value.type_item;
  attr.type_text = std::move(value.type_text);
  attr.label = label;
  attr.boxed = value.boxed;
  attr.unpacked = unpacked(site, value);
  attr.closed = closed_enumeration(value);
  attr.utf8_unchecked = field.utf8_unchecked;
  attr.default_literal = std::move(default_literal);
  attr.tag = static_cast<std::uint32_t>(field.number);
  // True for a repeated message as well, since message_value never boxes one.
  return FieldCode{field::print_attr(attr), rust, value.message && !value.boxed};
}

}  // namespace velto::codegen
