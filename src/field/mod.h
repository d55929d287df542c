// The field model: the record of one message field or oneof variant, built by asking the field
// kinds in a fixed order, and the one way in which the derives reach a kind's code fragments.
// It also supplies what most kinds leave to it: the default value, the Debug wrapping, and the
// absence of accessor methods.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "field/attrs.h"
#include "field/group.h"
#include "field/map.h"
#include "field/message.h"
#include "field/oneof.h"
#include "field/scalar.h"
#include "syntax/ast.h"
#include "syntax/token.h"

namespace velto::field {

using syntax::TokenStream;

// The kinds, in the order in which they are asked to claim a field.
enum class Kind : std::uint8_t { Scalar, Message, Map, Oneof, Group };

class Field {
 public:
  // The record of a struct field from all of its attributes, offering `inferred_tag` to the
  // kinds that take one. Fails with "no type attribute" when no kind claims the field.
  static Result<Field> new_field(const std::vector<syntax::Attribute>& attrs,
                                 std::uint32_t inferred_tag);
  // The record of a Oneof variant; fails with "no type attribute for oneof field" when no
  // kind claims it.
  static Result<Field> new_oneof(const std::vector<syntax::Attribute>& attrs);

  // The field's tags: a oneof field's list as written, every other field's one tag.
  std::vector<std::uint32_t> tags() const;

  Result<TokenStream> encode(const TokenStream& place) const;
  Result<TokenStream> merge(const TokenStream& place) const;
  Result<TokenStream> encoded_len(const TokenStream& place) const;
  Result<TokenStream> clear(const TokenStream& place) const;
  // An expression whose value is the field's initial value.
  Result<TokenStream> default_value() const;
  // An expression whose value prints the field at `place` through `::core::fmt::Debug`.
  Result<TokenStream> debug(const TokenStream& place) const;
  // Items for the struct's inherent implementation, or nothing.
  Result<std::optional<TokenStream>> methods(const TokenStream& access) const;

 private:
  explicit Field(Kind kind) : kind_(kind) {}

  // The field of `kind` whose record, in the member `slot`, is `record`.
  template <typename Record>
  static Field of(Kind kind, Record Field::*slot, Record record);

  Kind kind_;
  scalar::Field scalar_;
  message::Field message_;
  map::Field map_;
  oneof::Field oneof_;
  group::Field group_;
};

}  // namespace velto::field
