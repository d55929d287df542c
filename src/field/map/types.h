// The types of a map field: its container (`MapTy`), its key type (a scalar type that the
// encoding rules allow as a key) and its value type (`ValueTy`: a scalar, bytes or
// enumeration type, or a nested message).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "field/scalar/ty.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"

namespace velto::field::map {

using scalar::Ty;
using syntax::Maybe;
using syntax::Result;

// The container that holds the entries.
class MapTy {
 public:
  enum Value : std::uint8_t { HashMap, BTreeMap };

  constexpr MapTy(Value value) : value_(value) {}  // NOLINT: implicit by design
  constexpr operator Value() const { return value_; }

  // "map" and "hash_map" give `HashMap`, "btree_map" gives `BTreeMap`; any other word nothing.
  static Maybe<MapTy> from_str(std::string_view word);
  // The container that a path of one of those words names; nothing for any other path.
  static Maybe<MapTy> from_path(const syntax::Path& path);
  // The runtime codec module: `hash_map` or `btree_map`.
  const char* module() const;
  // The container's type name: `HashMap` or `BTreeMap`.
  const char* type_name() const;
  // The crate path (after a leading `::`) whose `collections` module holds the container:
  // `std` or `velto::alloc`.
  const char* lib() const;

 private:
  Value value_;
};

// The key type of `text`: a scalar type word that may key a map. A text that names no type
// fails as `Ty::from_str` does; `double`, `float`, `bytes` and enumerations fail with
// "invalid map key type: {text}".
Result<Ty> key_ty_from_str(std::string_view text);

// A map's value type: a scalar type (enumerations and bytes included) or a nested message.
class ValueTy {
 public:
  static ValueTy scalar(Ty ty) { return ValueTy(std::move(ty)); }
  static ValueTy message() { return ValueTy(std::nullopt); }

  // A scalar type as `Ty::from_str` reads it, else `message` (white space around it
  // ignored); any other text fails with "invalid map value type: {text}".
  static Result<ValueTy> from_str(std::string_view text);

  bool is_message() const { return !scalar_; }
  // The scalar type of a value that is no message.
  const Ty& scalar_ty() const { return *scalar_; }
  bool is_enumeration() const { return scalar_ && scalar_->value() == Ty::Enumeration; }
  // Whether the values are `bytes`.
  bool is_bytes() const { return scalar_ && scalar_->value() == Ty::Bytes; }

 private:
  explicit ValueTy(Maybe<Ty> scalar) : scalar_(std::move(scalar)) {}
  Maybe<Ty> scalar_;
};

// The container, key type and value type of one map-type item, as the scan reads them.
struct MapType {
  MapTy map_ty;
  Ty key_ty;
  ValueTy value_ty;
};

// The form in which the duplicate message shows the three: `(HashMap, string, Scalar(int32))`.
std::string debug_form(const MapType& map_type);

}  // namespace velto::field::map
