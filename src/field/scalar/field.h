// The scalar field kind: a field (or a oneof variant) whose value is a number, a boolean, a
// string, a byte sequence or an enumeration value held as `i32`. Its record holds the type,
// the kind (cardinality and presence, with the default) and the tag, and writes the field's
// fragments from the kind's table of templates (field/scalar/templates.h).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "field/attr_record.h"
#include "field/kind.h"
#include "field/scalar/kind.h"
#include "field/scalar/ty.h"
#include "syntax/maybe.h"

namespace velto::field::scalar {

class Field final : public Record {
 public:
  Field(Ty ty, Kind kind, std::uint32_t tag, bool closed = false, bool utf8_unchecked = false)
      : ty(std::move(ty)),
        kind(std::move(kind)),
        tag(tag),
        closed(closed),
        utf8_unchecked(utf8_unchecked) {}

  // The record of a struct field whose attribute record holds a scalar type; nothing when it
  // holds none (the field is of another kind); an error when an item is unknown, the tag is
  // missing, label, `packed` and `default` do not fit together, or `closed` is given to a type
  // that is no enumeration.
  static Result<Maybe<Field>> read(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
  // The same for a variant of a Oneof enum, which is always present when it is selected: it
  // takes no label, and a variant without one is `Required`.
  static Result<Maybe<Field>> read_oneof(const AttrRecord& record);

  std::vector<std::uint32_t> tags() const override { return {tag}; }
  // The kind's row of the table for `operation`. `Debug` is
  // `{ DEFINITIONS ScalarWrapper(&PLACE) }`, the definitions being `debug` of
  // field/scalar/debug.h under the name `ScalarWrapper`; `&PLACE` for a plain or required
  // value that is no enumeration, which prints as itself.
  Result<TokenStream> fragment(Operation operation, const TokenStream& place) const override;
  ExpectedType expected_type() const override;
  Result<Maybe<TokenStream>> methods(const TokenStream& access) const override;
  // For a closed enumeration field or oneof variant: its numbers through the enum's
  // `is_valid`, the others into `unknown` (`::velto::encoding::closed_enum`), on `place`, an
  // `&mut i32`, `&mut Option<i32>` or `&mut Vec<i32>` by the kind.
  Result<Maybe<TokenStream>> merge_keeping_unknown(const TokenStream& place,
                                                   const TokenStream& unknown) const override;

  Ty ty;
  Kind kind;
  std::uint32_t tag;
  bool closed;  // `closed`: the enumeration is closed
  // `utf8_unchecked`: the bytes are the text of a string whose UTF-8 decoding does not check,
  // which JSON writes and reads as a string.
  bool utf8_unchecked;
};

// The field model's entry points: a claim of the record that `Field::read` (or
// `Field::read_oneof`) answers, a decline for nothing, or its error.
Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
Claim new_oneof(const AttrRecord& record);

}  // namespace velto::field::scalar
