// The kind of a scalar field: its cardinality and presence, chosen from the field's label and
// `packed` flag, with the default value that the three singular kinds carry.
#pragma once

#include <cstdint>
#include <utility>

#include "field/scalar/default_value.h"
#include "syntax/maybe.h"

namespace velto::field::scalar {

class Kind {
 public:
  enum Value : std::uint8_t {
    Plain,     // no label: the stored value, not written while it equals its default
    Optional,  // `optional`: an `Option` of the value
    Required,  // `required`: the stored value, always written
    Repeated,  // `repeated`: a `Vec`, one key per value
    Packed,    // `repeated`, packed: a `Vec` written as one length-delimited run
  };
  static constexpr std::size_t kCount = 5;

  static Kind plain(DefaultValue value) { return Kind(Plain, std::move(value)); }
  static Kind optional(DefaultValue value) { return Kind(Optional, std::move(value)); }
  static Kind required(DefaultValue value) { return Kind(Required, std::move(value)); }
  static Kind repeated() { return Kind(Repeated, std::nullopt); }
  static Kind packed() { return Kind(Packed, std::nullopt); }

  Value value() const { return value_; }
  // The default of a `Plain`, `Optional` or `Required` field; nullptr for the two repeated
  // kinds, which have none.
  const DefaultValue* default_value() const { return default_ ? &*default_ : nullptr; }

 private:
  Kind(Value value, Maybe<DefaultValue> default_value)
      : value_(value), default_(std::move(default_value)) {}

  Value value_;
  Maybe<DefaultValue> default_;
};

}  // namespace velto::field::scalar
