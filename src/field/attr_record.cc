#include "field/attr_record.h"

#include <utility>

#include "field/map/types.h"
#include "field/scalar/default_value.h"

namespace velto::field {

namespace attr_record {

// What an item that the record does not read itself is, by its form and path.
ItemKind kind_of_other(const Meta& item) {
  if (word_attr("message", item)) return ItemKind::Message;
  if (word_attr("group", item)) return ItemKind::Group;
  if (word_attr("boxed", item)) return ItemKind::Boxed;
  if (map::MapTy::from_path(item.path)) return ItemKind::MapType;
  if (item.path.is_ident("oneof")) return ItemKind::Oneof;
  if (item.path.is_ident("tags")) return ItemKind::Tags;
  return ItemKind::Unknown;
}

}  // namespace attr_record

Result<AttrRecord> AttrRecord::read(std::vector<Meta> items) {
  AttrRecord record;
  record.kinds_.reserve(items.size());
  for (const Meta& item : items) {
    VELTO_TRY(kind, syntax::at(record.read_item(item), place_of(item)));
    record.kinds_.push_back(kind);
  }
  record.items_ = std::move(items);
  return record;
}

// Offers `item` to the readers in turn; the first that knows it keeps it.
Result<ItemKind> AttrRecord::read_item(const Meta& item) {
  VELTO_TRY(type, scalar::Ty::from_attr(item));
  if (type) {
    VELTO_CHECK(ty_.set(std::move(*type)));
    return ItemKind::Type;
  }
  VELTO_TRY(flag, bool_attr("packed", item));
  if (flag) {
    VELTO_CHECK(packed_.set(*flag));
    return ItemKind::Packed;
  }
  VELTO_TRY(closed, bool_attr("closed", item));
  if (closed) {
    VELTO_CHECK(closed_.set(*closed));
    return ItemKind::Closed;
  }
  VELTO_TRY(unchecked, bool_attr("utf8_unchecked", item));
  if (unchecked) {
    VELTO_CHECK(utf8_unchecked_.set(*unchecked));
    return ItemKind::Utf8Unchecked;
  }
  VELTO_TRY(number, tag_attr(item));
  if (number) {
    VELTO_CHECK(tag_.set(*number));
    return ItemKind::Tag;
  }
  if (Maybe<Label> word = Label::from_attr(item)) {
    VELTO_CHECK(label_.set(*word));
    return ItemKind::Label;
  }
  VELTO_TRY(lit, scalar::DefaultValue::from_attr(item));
  if (lit) {
    VELTO_CHECK(default_lit_.set(std::move(*lit)));
    return ItemKind::Default;
  }
  VELTO_TRY(json_name, string_attr("json_name", item));
  if (json_name) {
    VELTO_CHECK(json_name_.set(std::move(*json_name)));
    return ItemKind::JsonName;
  }
  VELTO_TRY(proto_name, string_attr("proto_name", item));
  if (proto_name) {
    VELTO_CHECK(proto_name_.set(std::move(*proto_name)));
    return ItemKind::ProtoName;
  }
  return attr_record::kind_of_other(item);
}

std::vector<Meta> AttrRecord::items_except(std::initializer_list<ItemKind> known) const {
  std::vector<Meta> others;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    bool is_known = kinds_[i] == ItemKind::JsonName || kinds_[i] == ItemKind::ProtoName;
    for (ItemKind kind : known)
      is_known = is_known || kinds_[i] == kind;
    if (!is_known) others.push_back(items_[i]);
  }
  return others;
}

bool AttrRecord::has(ItemKind kind) const {
  for (ItemKind each : kinds_) {
    if (each == kind) return true;
  }
  return false;
}

}  // namespace velto::field
