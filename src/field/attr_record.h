// The attribute record of one field: its `#[velto(...)]` items read once, in source order,
// into what each of them is. The kinds claim a field from this record in the order that the
// field model defines, and each kind's checks are a short validation of it.
//
// The record reads the items that every field may carry itself: a type, `packed`, `closed`,
// `tag`, a label and `default` (their messages are the scalar kind's, which is asked first).
// Its status is the error of the first of them, in source order, that is malformed or
// repeated; every item is sorted all the same, so that what follows a bad item can still be
// told apart. The other items are sorted by what they are and left to the part that owns them:
// the claiming words `message` and `group`, `boxed`, the map-type items, `oneof` and `tags` to
// the kinds, `unknown_fields` to the message derive. Whatever is none of these is unknown.
// `utf8_unchecked` and the names of the field in JSON, `json_name` and `proto_name`, are read
// by the record too; no kind counts the JSON names unknown.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "field/attrs.h"
#include "field/kind.h"
#include "field/scalar/ty.h"
#include "syntax/ast.h"
#include "syntax/maybe.h"

namespace velto::field {

// What one item of a field is.
enum class ItemKind : std::uint8_t {
  Type,           // a scalar type: `int32`, `bytes = "vec"`, `enumeration = "Color"`
  Packed,         // `packed`, `packed = false`
  Closed,         // `closed`, `closed = false`
  Utf8Unchecked,  // `utf8_unchecked`: a `bytes` field that holds a string's unchecked text
  Tag,            // `tag = "5"`, `tag(5)`
  Label,          // `optional`, `required`, `repeated`
  Default,        // `default = 5`
  Message,        // the word `message`
  Group,          // the word `group`
  Boxed,          // the word `boxed`
  MapType,        // an item whose path is `map`, `hash_map` or `btree_map`
  Oneof,          // an item whose path is `oneof`
  Tags,           // an item whose path is `tags`
  JsonName,       // `json_name = "..."`: the field's name in JSON
  ProtoName,      // `proto_name = "..."`: the field's `.proto` name, also accepted in JSON
  UnknownFields,  // an item whose path is `unknown_fields`
  Unknown,        // anything else
};

class AttrRecord {
 public:
  // The record of the items of every `#[velto(...)]` attribute among `attrs` (see
  // `velto_attrs`); fails only when those items do not parse.
  static Result<AttrRecord> of_attrs(const std::vector<syntax::Attribute>& attrs);
  // The record of `items`, every item sorted, whatever its status.
  static AttrRecord sort(std::vector<Meta> items);
  // The record of `items`, or its status's error.
  static Result<AttrRecord> read(std::vector<Meta> items);

  // Defined out of line: the derives hold records in results, and one shared definition keeps
  // the code that moves and destroys every member out of each of them.
  AttrRecord(AttrRecord&& other) noexcept;
  ~AttrRecord();

  // Success, or the error of the first item, in source order, that is malformed or repeated
  // among those that the record reads itself, placed at that item.
  Status status() const;

  // The items in source order, and what each is, index for index.
  const std::vector<Meta>& items() const { return items_; }
  const std::vector<ItemKind>& kinds() const { return kinds_; }
  // The items whose kind is none of `known`, in source order: what a kind that knows only
  // `known` did not understand.
  std::vector<Meta> items_except(std::initializer_list<ItemKind> known) const;
  // True when some item is of `kind`.
  bool has(ItemKind kind) const;

  const Maybe<scalar::Ty>& ty() const { return ty_.get(); }
  const Maybe<bool>& packed() const { return packed_.get(); }
  const Maybe<bool>& closed() const { return closed_.get(); }
  const Maybe<bool>& utf8_unchecked() const { return utf8_unchecked_.get(); }
  const Maybe<std::uint32_t>& tag() const { return tag_.get(); }
  const Maybe<Label>& label() const { return label_.get(); }
  const Maybe<syntax::Lit>& default_lit() const { return default_lit_.get(); }
  const Maybe<std::string>& json_name() const { return json_name_.get(); }
  const Maybe<std::string>& proto_name() const { return proto_name_.get(); }

 private:
  AttrRecord() = default;
  // Stores what `item` says when the record reads it itself; answers its kind, which it knows
  // by the item's path when the item is malformed or repeated.
  ItemKind read_item(const Meta& item);
  // Whether the reader whose answer is `read` knew `item`: then its value is stored in `slot`,
  // and a malformed or repeated item noted.
  template <typename T>
  bool store(Result<Maybe<T>> read, Attr<T>& slot, const Meta& item);
  // Keeps `status`'s error when it is the first, placed at `item`.
  void note(Status status, const Meta& item);

  std::vector<Meta> items_;
  Maybe<syntax::Error> error_;
  std::vector<ItemKind> kinds_;
  Attr<scalar::Ty> ty_{"duplicate type attributes"};
  Attr<bool> packed_{"duplicate packed attributes"};
  Attr<bool> closed_{"duplicate closed attributes"};
  Attr<bool> utf8_unchecked_{"duplicate utf8_unchecked attributes"};
  Attr<std::uint32_t> tag_{"duplicate tag attributes"};
  Attr<Label> label_{"duplicate label attributes"};
  Attr<syntax::Lit> default_lit_{"duplicate default attributes"};
  Attr<std::string> json_name_{"duplicate json_name attributes"};
  Attr<std::string> proto_name_{"duplicate proto_name attributes"};
};

}  // namespace velto::field
