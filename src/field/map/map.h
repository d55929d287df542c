// The map field kind: a field that holds a map from scalar keys to scalar, enumeration or
// message values, in a hash map or an ordered map. It claims a field whose items are one
// map-type item (`map = "string, int32"`, `btree_map(int64, message)`) and tag items, and
// `closed` for a map of closed enumeration values.
#pragma once

#include <cstdint>
#include <vector>

#include "field/attr_record.h"
#include "field/kind.h"
#include "field/map/types.h"
#include "syntax/maybe.h"

namespace velto::field::map {

// The map field record.
class Field : public Record {
 public:
  Field(MapTy map_ty, Ty key_ty, ValueTy value_ty, std::uint32_t tag, bool closed = false,
        bool utf8_unchecked = false)
      : map_ty(map_ty),
        key_ty(std::move(key_ty)),
        value_ty(std::move(value_ty)),
        tag(tag),
        closed(closed),
        utf8_unchecked(utf8_unchecked) {}

  std::vector<std::uint32_t> tags() const override { return {tag}; }
  // `Debug` is `{ WRAPPER_DEF MapWrapper(&PLACE) }`, printing the entries through the key's
  // and the value's Debug wrappers; `Default` is the field model's.
  Result<TokenStream> fragment(Operation operation, const TokenStream& place) const override;
  ExpectedType expected_type() const override;
  // `get_NAME` and `insert_NAME` for a map of enumeration values; nothing for others.
  Result<Maybe<TokenStream>> methods(const TokenStream& access) const override;
  // For a map of closed enumeration values: an entry whose value the enum's `is_valid`
  // refuses is kept whole in `unknown` (the container's `merge_closed`).
  Result<Maybe<TokenStream>> merge_keeping_unknown(const TokenStream& place,
                                                   const TokenStream& unknown) const override;

  // The item definitions of the wrapper `wrapper` that prints the whole map.
  Result<TokenStream> debug_definitions(const TokenStream& wrapper) const;

  MapTy map_ty;
  Ty key_ty;
  ValueTy value_ty;
  std::uint32_t tag;
  bool closed;  // `closed`: the values' enumeration is closed
  // `utf8_unchecked`: the bytes values are the text of strings whose UTF-8 is not checked.
  bool utf8_unchecked;

 private:
  // The `Debug` fragment: the wrapper's definitions and `MapWrapper(&PLACE)` in a block.
  Result<TokenStream> debug(const TokenStream& place) const;
};

// The identifier `name` as a stream of its own, for the map kind's templates.
TokenStream ident(const char* name);

// Claims the field whose record makes it a map field, declines it, or fails.
Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum, which has no inferred tag and takes no `closed`.
Claim new_oneof(const AttrRecord& record);

// For a field that no kind claimed: when it holds a map-type item beside items that a map
// field does not take, "unknown attribute(s) for map field: #[velto({items})]" naming them;
// otherwise nothing.
Maybe<syntax::Error> unclaimed_map_items(const AttrRecord& record);

}  // namespace velto::field::map
