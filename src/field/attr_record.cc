/*
 * Sorts the attribute items of a field by kind in one pass and keeps the values of those it
 * understands. `of_attrs` and `read` both go through `sort`, which calls `read_item` for each
 * item; items that no reader there knows fall to `kind_of_other`. Errors do not stop the pass:
 * `note` keeps the first, `read` checks it at once, and callers of `sort` or `of_attrs` must ask
 * `status()` themselves.
 */
#include "field/attr_record.h"

#include <utility>

#include "field/map/types.h"
#include "field/scalar/default_value.h"

namespace velto::field {

namespace attr_record {

// What an item that the record does not read itself is, by its form and path.
ItemKind kind_of_other(const Meta& item) {
  // These three count only as bare words, so `boxed = true` ends as `Unknown`. The items below are
  // matched by path in whatever form, so `tags(1)` and `tags = "1"` are both `Tags`.
  if (word_attr("message", item)) return ItemKind::Message;
  if (word_attr("group", item)) return ItemKind::Group;
  if (word_attr("boxed", item)) return ItemKind::Boxed;
  if (map::MapTy::from_path(item.path)) return ItemKind::MapType;
  if (item.path.is_ident("oneof")) return ItemKind::Oneof;
  if (item.path.is_ident("tags")) return ItemKind::Tags;
  if (item.path.is_ident("unknown_fields")) return ItemKind::UnknownFields;
  return ItemKind::Unknown;
}

}  // namespace attr_record

AttrRecord::AttrRecord(AttrRecord&& other) noexcept = default;
AttrRecord::~AttrRecord() = default;

Result<AttrRecord> AttrRecord::of_attrs(const std::vector<syntax::Attribute>& attrs) {
  VELTO_TRY(items, velto_attrs(attrs));
  return sort(std::move(items));
}

AttrRecord AttrRecord::sort(std::vector<Meta> items) {
  AttrRecord record;
  record.kinds_.reserve(items.size());
  for (const Meta& item : items)
    record.kinds_.push_back(record.read_item(item));
  // Moved only after the loop, which still reads `items`. From here on `kinds_[i]` describes
  // `items_[i]`, and `items_except` relies on that.
  record.items_ = std::move(items);
  return record;
}

Result<AttrRecord> AttrRecord::read(std::vector<Meta> items) {
  AttrRecord record = sort(std::move(items));
  VELTO_CHECK(record.status());
  return record;
}

Status AttrRecord::status() const {
  if (error_) return *error_;
  return syntax::success();
}

void AttrRecord::note(Status status, const Meta& item) {
  if (!status.ok() && !error_) error_ = status.take_error().at(place_of(item));
}

template <typename T>
bool AttrRecord::store(Result<Maybe<T>> read, Attr<T>& slot, const Meta& item) {
  // A reader has three answers: an empty value means the item is not its own and the next reader
  // is asked; a value is stored; an error still claims the item, so a malformed `tag` is sorted as
  // `Tag` and not as `Unknown`.
  if (read.ok() && !read.value()) return false;
  note(read.ok() ? slot.set(std::move(*read.value())) : Status(read.take_error()), item);
  return true;
}

// Offers `item` to the readers in turn; the first that knows it keeps it.
ItemKind AttrRecord::read_item(const Meta& item) {
  if (store(scalar::Ty::from_attr(item), ty_, item)) return ItemKind::Type;
  if (store(bool_attr("packed", item), packed_, item)) return ItemKind::Packed;
  if (store(bool_attr("closed", item), closed_, item)) return ItemKind::Closed;
  if (store(bool_attr("utf8_unchecked", item), utf8_unchecked_, item)) {
    return ItemKind::Utf8Unchecked;
  }
  if (store(tag_attr(item), tag_, item)) return ItemKind::Tag;
  // `Label::from_attr` cannot fail, so it bypasses `store`; a second label is still noted as an
  // error.
  if (Maybe<Label> word = Label::from_attr(item)) {
    note(label_.set(*word), item);
    return ItemKind::Label;
  }
  if (store(scalar::DefaultValue::from_attr(item), default_lit_, item)) return ItemKind::Default;
  if (store(string_attr("json_name", item), json_name_, item)) return ItemKind::JsonName;
  if (store(string_attr("proto_name", item), proto_name_, item)) return ItemKind::ProtoName;
  return attr_record::kind_of_other(item);
}

std::vector<Meta> AttrRecord::items_except(std::initializer_list<ItemKind> known) const {
  std::vector<Meta> others;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // With `known` holding only `Type`, the items `int32, json_name = "x", foo` leave just `foo`.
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
