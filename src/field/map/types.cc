#include "field/map/types.h"

#include <utility>

#include "field/attrs.h"
#include "field/map/map.h"
#include "field/type_fit.h"

namespace velto::field::map {

Maybe<MapTy> MapTy::from_str(std::string_view word) {
  if (word == "map" || word == "hash_map") return MapTy(HashMap);
  if (word == "btree_map") return MapTy(BTreeMap);
  return std::nullopt;
}

Maybe<MapTy> MapTy::from_path(const syntax::Path& path) {
  for (const char* word : {"map", "hash_map", "btree_map"}) {
    if (path.is_ident(word)) return from_str(word);
  }
  return std::nullopt;
}

const char* MapTy::module() const {
  return value_ == HashMap ? "hash_map" : "btree_map";
}

const char* MapTy::type_name() const {
  return value_ == HashMap ? "HashMap" : "BTreeMap";
}

const char* MapTy::lib() const {
  return value_ == HashMap ? "std" : "velto::alloc";
}

Result<Ty> key_ty_from_str(std::string_view text) {
  VELTO_TRY(ty, Ty::from_str(text));
  if (!ty.is_map_key()) return syntax::Error("invalid map key type: " + std::string(text));
  return std::move(ty);
}

Result<ValueTy> ValueTy::from_str(std::string_view text) {
  // The scalar error is dropped, so a text that is neither a scalar type nor `message` fails with
  // the map's own wording.
  Result<Ty> ty = Ty::from_str(text);
  if (ty.ok()) return ValueTy::scalar(std::move(ty.value()));
  // The string form is split at its comma untrimmed: `string, message` gives ` message` here,
  // which would not match without the trim.
  if (trim(text) == "message") return ValueTy::message();
  return syntax::Error("invalid map value type: " + std::string(text));
}

std::string debug_form(const MapType& map_type) {
  std::string out = "(";
  out += map_type.map_ty.type_name();
  out += ", ";
  out += map_type.key_ty.as_str();
  out += ", ";
  if (map_type.value_ty.is_message()) {
    out += "Message";
  } else {
    out += "Scalar(";
    out += map_type.value_ty.scalar_ty().as_str();
    out += ")";
  }
  return out + ")";
}

ExpectedType Field::expected_type() const {
  const std::string value =
      value_ty.is_message() ? "_" : short_type(value_ty.scalar_ty().rust_type());
  return {map_ty.module(), std::string(map_ty.type_name()) + "<" + short_type(key_ty.rust_type()) +
                               ", " + value + ">"};
}

}  // namespace velto::field::map
