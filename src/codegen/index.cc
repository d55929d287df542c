/*
 * Collects every message and enumeration of the files into one list sorted by full name, and turns
 * references between them into Rust paths. Building goes in a fixed order: add all entries, sort,
 * refuse duplicates, set external paths, then group messages that hold one another in a cycle.
 * Lookup is a binary search and components are stored by position, so both need the sorted list.
 * Entries point into the given descriptors, which must therefore outlive the index.
 */
#include "codegen/index.h"

#include <algorithm>
#include <utility>

#include "codegen/enums.h"
#include "codegen/names.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

Status check_ident(std::string_view name, std::string_view what) {
  if (is_proto_ident(name)) return syntax::success();
  return Error("invalid " + std::string(what) + " name \"" + std::string(name) + "\"");
}

Status add_enum(std::vector<TypeEntry>& entries, const EnumDesc& desc, const std::string& scope,
                const ModulePath& module) {
  VELTO_CHECK(check_ident(desc.name, "enumeration"));
  if (desc.values.empty()) return Error("enumeration " + desc.name + " has no values");
  for (const EnumValueDesc& value : desc.values)
    VELTO_CHECK(check_ident(value.name, "value"));
  TypeEntry entry;
  // The scope is empty without a package, so full names start with a dot in either case: `.Color`
  // or `.pkg.Color`.
  entry.full_name = scope + "." + desc.name;
  entry.module = module;
  entry.ident = camel_ident(desc.name);
  // A pointer to the caller's descriptor, not a copy.
  entry.enumeration = &desc;
  entry.variants = variant_idents(desc);
  entries.push_back(std::move(entry));
  return syntax::success();
}

// Adds `message` and, one module deeper, everything declared inside it. The depth is that of
// the descriptor, which the reader bounds.
Status add_message(std::vector<TypeEntry>& entries, const MessageDesc& message,
                   const std::string& scope, const ModulePath& module) {
  VELTO_CHECK(check_ident(message.name, "message"));
  TypeEntry entry;
  entry.full_name = scope + "." + message.name;
  entry.module = module;
  entry.ident = camel_ident(message.name);
  entry.message = &message;
  // Copied before the entry is moved into the list; the nested types still need it as their scope.
  std::string inner_scope = entry.full_name;
  entries.push_back(std::move(entry));
  ModulePath inner = module;
  // Types nested in `Outer` of package `pkg` go into module `pkg::outer`, while `Outer` itself
  // stays in `pkg`.
  inner.push_back(snake_ident(message.name));
  for (const MessageDesc& nested : message.nested) {
    VELTO_CHECK(add_message(entries, nested, inner_scope, inner));
  }
  for (const EnumDesc& desc : message.enums) {
    VELTO_CHECK(add_enum(entries, desc, inner_scope, inner));
  }
  return syntax::success();
}

Status add_file(std::vector<TypeEntry>& entries, const FileDesc& file) {
  std::string scope = file.package.empty() ? "" : "." + file.package;
  // The segments are checked before package_modules makes module names of them. An empty package
  // has none and passes.
  for (std::string_view segment : package_segments(file.package)) {
    VELTO_CHECK(check_ident(segment, "package"));
  }
  ModulePath module = package_modules(file.package);
  for (const MessageDesc& message : file.messages) {
    VELTO_CHECK(add_message(entries, message, scope, module));
  }
  for (const EnumDesc& desc : file.enums)
    VELTO_CHECK(add_enum(entries, desc, scope, module));
  return syntax::success();
}

// The longest of `extern_paths` that covers `full_name`, or null.
const PathValue* extern_path_of(const std::vector<PathValue>& extern_paths,
                                std::string_view full_name) {
  const PathValue* best = nullptr;
  for (const PathValue& option : extern_paths) {
    // The most specific path wins, so `.google.protobuf` beats `.google`. Of two covering paths
    // with equal length the first is kept.
    bool longer = best == nullptr || option.path.size() > best->path.size();
    if (longer && path_covers(option.path, full_name)) best = &option;
  }
  return best;
}

// The Rust path of `entry` under the extern path `option`: the packages and messages between
// the two become modules, as they would in generated code. When the extern path names a
// message, its nested types are in the module of its name beside it (`::other::Outer` holds
// `.pkg.Outer`, `::other::outer::Inner` then `.pkg.Outer.Inner`).
std::string external_path(const PathValue& option, bool names_message, const TypeEntry& entry) {
  std::string path = option.value;
  // What remains after the extern path starts with a dot: `.pkg` taken from `.pkg.Outer.Inner`
  // leaves `.Outer.Inner`.
  std::string_view rest = std::string_view(entry.full_name).substr(option.path.size());
  // The path `.` covers everything, but cutting it off would also remove the leading dot that the
  // split below skips.
  if (option.path == ".") rest = entry.full_name;
  // The extern path names this very type, so its Rust path is used as given.
  if (rest.empty()) return path;
  if (names_message) {
    // Replaces the last part of the Rust path by the message's module: `::other::Outer` keeps
    // `::other::` and gains `outer`. A value without `::` is replaced whole.
    std::size_t last = path.rfind("::");
    std::string_view message = std::string_view(option.path).substr(option.path.rfind('.') + 1);
    path = (last == std::string::npos ? "" : path.substr(0, last + 2)) + snake_ident(message);
  }
  std::vector<std::string_view> segments = package_segments(rest.substr(1));
  // The last segment is the type itself and is left out here, since it takes its Rust name from
  // `ident` and not a module name.
  for (std::size_t i = 0; i + 1 < segments.size(); ++i)
    path += "::" + snake_ident(segments[i]);
  return path + "::" + entry.ident;
}

bool by_name(const TypeEntry& a, const TypeEntry& b) {
  return a.full_name < b.full_name;
}

// Strongly connected components by Tarjan's algorithm, with an explicit stack of visits in
// place of recursion; `edges[v]` lists the vertices that v holds directly.
std::vector<std::size_t> components(const std::vector<std::vector<std::size_t>>& edges) {
  constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
  std::size_t n = edges.size();
  // `order` numbers the vertices as they are first visited; `low` is the smallest such number
  // known to be reachable within the open component.
  std::vector<std::size_t> order(n, kUnvisited), low(n, 0), component(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<std::size_t> stack;
  std::vector<std::pair<std::size_t, std::size_t>> visits;  // vertex, next edge
  std::size_t counter = 0, found = 0;
  auto enter = [&](std::size_t v) {
    order[v] = low[v] = counter++;
    stack.push_back(v);
    on_stack[v] = true;
    visits.emplace_back(v, 0);
  };
  for (std::size_t root = 0; root < n; ++root) {
    if (order[root] != kUnvisited) continue;
    enter(root);
    while (!visits.empty()) {
      std::size_t v = visits.back().first;
      // This reference points into `visits`, which `enter` may reallocate. It is therefore
      // advanced before the call and not used after it.
      std::size_t& next = visits.back().second;
      if (next < edges[v].size()) {
        std::size_t w = edges[v][next++];
        if (order[w] == kUnvisited) {
          enter(w);
        } else if (on_stack[w]) {
          // Only a vertex still on the stack can be in the same component; one already taken off
          // belongs to a finished component and must not lower the value.
          low[v] = std::min(low[v], order[w]);
        }
        continue;
      }
      // v is the first visited vertex of its component, and everything above it on the stack
      // belongs to it. With A and B holding each other, B gets low 0 from A and is left on the
      // stack; A then has low 0 equal to its order, and both are popped into one component.
      if (low[v] == order[v]) {
        std::size_t w;
        do {
          w = stack.back();
          stack.pop_back();
          on_stack[w] = false;
          component[w] = found;
        } while (w != v);
        ++found;
      }
      visits.pop_back();
      // Does what the return from a recursive call would: the parent takes over the low value of
      // the vertex just finished.
      if (!visits.empty()) low[visits.back().first] = std::min(low[visits.back().first], low[v]);
    }
  }
  return component;
}

// A field that holds a message directly: a single message or group, in a oneof or not.
bool holds_directly(const FieldDesc& field) {
  bool message = field.type == static_cast<std::int32_t>(FieldType::Message) ||
                 field.type == static_cast<std::int32_t>(FieldType::Group);
  // A repeated field breaks the cycle because its messages lie on the heap. Map fields are
  // repeated in the descriptor and so are left out too.
  return message && field.label != static_cast<std::int32_t>(FieldLabel::Repeated);
}

}  // namespace

Result<TypeIndex> TypeIndex::build(const std::vector<FileDesc>& files,
                                   const std::vector<PathValue>& extern_paths) {
  TypeIndex index;
  for (const FileDesc& file : files)
    VELTO_CHECK(add_file(index.entries_, file));
  // Sorting puts equal names side by side for the duplicate test and makes `find` usable. It must
  // follow the last insertion.
  std::sort(index.entries_.begin(), index.entries_.end(), by_name);
  auto twice = std::adjacent_find(
      index.entries_.begin(), index.entries_.end(),
      [](const TypeEntry& a, const TypeEntry& b) { return a.full_name == b.full_name; });
  if (twice != index.entries_.end()) return Error("type " + twice->full_name + " defined twice");
  for (TypeEntry& entry : index.entries_) {
    const PathValue* option = extern_path_of(extern_paths, entry.full_name);
    if (option == nullptr) continue;
    // Calling `find` in the loop is fine because only `external` changes, not the names or their
    // order. The path may name a package, which has no entry and gives null.
    const TypeEntry* named = index.find(option->path);
    entry.external = external_path(*option, named != nullptr && named->message != nullptr, entry);
  }
  // Comes after the sort, since the edges use positions in the sorted list.
  index.assign_components();
  return index;
}

const TypeEntry* TypeIndex::find(std::string_view full_name) const {
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), full_name,
      [](const TypeEntry& entry, std::string_view name) { return entry.full_name < name; });
  // The search stops at the first name not less than the wanted one, which may be another type,
  // hence the comparison. The pointer leads into the index's own list.
  return it != entries_.end() && it->full_name == full_name ? &*it : nullptr;
}

void TypeIndex::assign_components() {
  std::vector<std::vector<std::size_t>> edges(entries_.size());
  for (std::size_t v = 0; v < entries_.size(); ++v) {
    if (entries_[v].message == nullptr) continue;
    for (const FieldDesc& field : entries_[v].message->fields) {
      // A type name that isn't found adds no edge and raises no error here; field_code reports it
      // when it resolves the field.
      const TypeEntry* held = holds_directly(field) ? find(field.type_name) : nullptr;
      if (held != nullptr && held->message != nullptr) {
        // The distance from the start of the list is the vertex number of the held message.
        edges[v].push_back(static_cast<std::size_t>(held - entries_.data()));
      }
    }
  }
  std::vector<std::size_t> component = components(edges);
  for (std::size_t v = 0; v < entries_.size(); ++v)
    entries_[v].component = component[v];
}

std::vector<std::string_view> package_segments(std::string_view package) {
  std::vector<std::string_view> segments;
  if (package.empty()) return segments;
  while (true) {
    std::size_t dot = package.find('.');
    // Segments are views into the given text, which must outlive them. Without a further dot,
    // substr takes all that is left; `a..b` yields an empty middle segment.
    segments.push_back(package.substr(0, dot));
    if (dot == std::string_view::npos) return segments;
    package.remove_prefix(dot + 1);
  }
}

ModulePath package_modules(std::string_view package) {
  ModulePath modules;
  for (std::string_view segment : package_segments(package)) {
    modules.push_back(snake_ident(segment));
  }
  return modules;
}

std::string relative_path(const ModulePath& from, const TypeEntry& to) {
  if (!to.external.empty()) return to.external;
  std::size_t shared = 0;
  // From module `a::b::c` to type `T` in `a::d`, one module is shared, so two `super::` lead up
  // and the path is `super::super::d::T`. Within one module only the type's name remains.
  while (shared < from.size() && shared < to.module.size() && from[shared] == to.module[shared]) {
    ++shared;
  }
  std::string path;
  for (std::size_t i = shared; i < from.size(); ++i)
    path += "super::";
  for (std::size_t i = shared; i < to.module.size(); ++i)
    path += to.module[i] + "::";
  return path + to.ident;
}

}  // namespace velto::codegen
