/*
 * Finds symbols by full name, on its own or scope by scope, and tells which files may see them.
 * The symbol table is keyed without a leading dot, so lookup strips one before it calls find, on
 * which its scoped search is also built. Null means not found, and the symbols returned live in
 * the pool's own map.
 */
#include "proto/pool.h"

namespace velto::proto {

const Symbol* Pool::find(std::string_view full_name) const {
  auto found = symbols.find(std::string(full_name));
  return found == symbols.end() ? nullptr : &found->second;
}

const Symbol* Pool::lookup(std::string_view name, std::string_view relative_to, bool types_only,
                           std::string* unresolved) const {
  if (!name.empty() && name[0] == '.') return find(name.substr(1));
  std::size_t dot = name.find('.');
  std::string_view first = dot == std::string_view::npos ? name : name.substr(0, dot);
  std::string scope(relative_to);
  while (true) {
    std::size_t last = scope.rfind('.');
    if (last == std::string::npos) return find(name);
    scope.erase(last);
    std::size_t old_size = scope.size();
    scope += '.';
    scope += first;
    const Symbol* result = find(scope);
    if (result != nullptr) {
      if (first.size() < name.size()) {
        // Once the first part names something that can hold members, the search is settled here.
        // For `M.K` written in `a.b.F`, finding an aggregate `a.M` means `a.M.K` or failure, even
        // if a top-level `M.K` exists.
        if (result->is_aggregate()) {
          scope += name.substr(first.size());
          const Symbol* whole = find(scope);
          if (whole == nullptr && unresolved != nullptr) *unresolved = scope;
          return whole;
        }
      } else if (!types_only || result->is_type()) {
        return result;
      }
    }
    scope.erase(old_size);
  }
}

bool Pool::is_visible(int from_file, int symbol_file) const {
  // A file without a visibility list, such as -1, sees everything.
  if (from_file < 0 || static_cast<std::size_t>(from_file) >= visible.size()) return true;
  for (int file : visible[static_cast<std::size_t>(from_file)]) {
    if (file == symbol_file) return true;
  }
  return false;
}

Field* Pool::field_named(Message& message, std::string_view name) {
  for (Field& field : message.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

Field* Pool::field_numbered(Message& message, std::int32_t number) {
  for (Field& field : message.fields) {
    if (field.number == number) return &field;
  }
  return nullptr;
}

}  // namespace velto::proto
