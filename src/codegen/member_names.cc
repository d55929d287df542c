/*
 * Gives one message's struct fields, oneof variants and oneof enums their Rust names. The fields
 * are walked in declaration order and take names from a `Namespace` for the struct and one per
 * oneof; the oneof enums then take theirs among the message's nested types. Of two members that
 * clash, the earlier keeps the plain name, so reordering fields can rename generated code. The
 * results are vectors parallel to the message's fields or oneofs.
 */
#include "codegen/member_names.h"

#include <algorithm>

#include "codegen/names.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;

namespace {

// The Rust names taken so far in one namespace, with the Protocol Buffers name of each.
class Namespace {
 public:
  explicit Namespace(const std::string& scope) : scope_(scope) {}

  bool taken(const std::string& ident) const { return owner(ident) != nullptr; }

  // Takes `ident` for the member `name`, or `ident` + `suffix` when `ident` is taken; an error
  // when that is taken too.
  Result<std::string> take(const std::string& ident, const std::string& suffix,
                           const std::string& name) {
    // With `foo_bar` and `foo_bar_2` both taken, a field `fooBar = 2` tries `foo_bar`, then
    // `foo_bar_2`, and ends in the error below.
    std::string chosen = taken(ident) ? ident + suffix : ident;
    if (const std::string* other = owner(chosen)) {
      return Error("members " + scope_ + "." + *other + " and " + scope_ + "." + name +
                   " would both be named " + chosen + " in Rust");
    }
    reserve(chosen, name);
    return chosen;
  }

  void reserve(const std::string& ident, const std::string& name) {
    taken_.emplace_back(ident, name);
  }

 private:
  // The pointer leads into `taken_`, so it is valid only until the next `reserve`.
  const std::string* owner(const std::string& ident) const {
    for (const auto& [taken, name] : taken_) {
      if (taken == ident) return &name;
    }
    return nullptr;
  }

  std::string scope_;
  std::vector<std::pair<std::string, std::string>> taken_;
};

// The index of the list in `members` that holds `field`, or -1. A proto3 `optional` field is in no
// list and so counts as an ordinary struct field.
std::ptrdiff_t real_oneof(const std::vector<std::vector<std::size_t>>& members, std::size_t field) {
  for (std::size_t oneof = 0; oneof < members.size(); ++oneof) {
    const std::vector<std::size_t>& list = members[oneof];
    if (std::find(list.begin(), list.end(), field) != list.end()) {
      return static_cast<std::ptrdiff_t>(oneof);
    }
  }
  return -1;
}

Result<std::vector<std::string>> oneof_enum_names(const MessageDesc& message,
                                                  const std::string& scope) {
  // The declared types are reserved first, so a clash always renames the oneof's enum and not a
  // type that the user named.
  Namespace types(scope);
  for (const MessageDesc& nested : message.nested)
    types.reserve(camel_ident(nested.name), nested.name);
  for (const EnumDesc& desc : message.enums)
    types.reserve(camel_ident(desc.name), desc.name);
  std::vector<std::string> names;
  for (const OneofDesc& oneof : message.oneofs) {
    std::string ident = camel_ident(oneof.name);
    // Ends because the identifier grows on each pass and the taken names are finitely many. With
    // `Locations` and `LocationsOneof` taken, the result is `LocationsOneofOneof`.
    while (types.taken(ident))
      ident += "Oneof";
    types.reserve(ident, oneof.name);
    names.push_back(ident);
  }
  return names;
}

}  // namespace

Result<MemberNames> member_names(const TypeEntry& entry,
                                 const std::vector<std::vector<std::size_t>>& members) {
  const MessageDesc& message = *entry.message;
  MemberNames names;
  // Sized up front, so entries that the loop does not fill stay empty strings.
  names.fields.resize(message.fields.size());
  names.variants.resize(message.fields.size());
  names.oneof_fields.resize(message.oneofs.size());
  Namespace struct_fields(entry.full_name);
  // One namespace per oneof: two oneofs may use the same variant name, since their enums are
  // separate types.
  std::vector<Namespace> variants(members.size(), Namespace(entry.full_name));
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    const FieldDesc& field = message.fields[i];
    std::string number = std::to_string(field.number);
    std::ptrdiff_t oneof = real_oneof(members, i);
    if (oneof < 0) {
      VELTO_TRY(ident, struct_fields.take(snake_ident(field.name), "_" + number, field.name));
      names.fields[i] = std::move(ident);
      continue;
    }
    auto index = static_cast<std::size_t>(oneof);
    VELTO_TRY(variant, variants[index].take(camel_ident(field.name), number, field.name));
    names.variants[i] = std::move(variant);
    // The oneof's own struct field is named at its first member, the place where the struct
    // declares it. A oneof without real members never gets here and keeps an empty name.
    if (members[index].front() != i) continue;
    const std::string& oneof_name = message.oneofs[index].name;
    VELTO_TRY(ident, struct_fields.take(snake_ident(oneof_name), "_oneof", oneof_name));
    names.oneof_fields[index] = std::move(ident);
  }
  VELTO_TRY(enums, oneof_enum_names(message, entry.full_name));
  names.oneof_enums = std::move(enums);
  return names;
}

}  // namespace velto::codegen
