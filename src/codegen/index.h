// Every message and enumeration of a descriptor set under its fully qualified name, with the
// Rust module and name it is generated under, so that any reference resolves to a path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/options.h"

namespace velto::codegen {

// Rust modules from the root that nests every package: `google.protobuf` gives `google` and
// `protobuf`, a message `Outer` adds the module `outer` of its nested types.
using ModulePath = std::vector<std::string>;

struct TypeEntry {
  std::string full_name;  // `.pkg.Outer.Inner`
  ModulePath module;      // where the type is generated
  std::string ident;      // its Rust name
  // The Rust path of a type that an extern path maps to another crate or module, which is not
  // generated; empty for a generated type.
  std::string external;
  const MessageDesc* message = nullptr;
  const EnumDesc* enumeration = nullptr;
  std::vector<std::string> variants;  // an enumeration's Rust variant for each value
  // Messages that hold one another directly (not through a vector or a map), in a cycle, share
  // a component; such a field must be boxed, or the types would have no finite size.
  std::size_t component = 0;
};

class TypeIndex {
 public:
  // Fails on a name that is no identifier and on a type defined twice. The types under one
  // of `extern_paths` are named by their Rust path there.
  static syntax::Result<TypeIndex> build(const std::vector<FileDesc>& files,
                                         const std::vector<PathValue>& extern_paths);

  // The type named `full_name`, or null.
  const TypeEntry* find(std::string_view full_name) const;

 private:
  void assign_components();

  std::vector<TypeEntry> entries_;  // sorted by full name
};

// The dot-separated names of `package`; none for the empty package.
std::vector<std::string_view> package_segments(std::string_view package);

// The modules of package `package` (`google.protobuf`).
ModulePath package_modules(std::string_view package);

// The path by which code in module `from` names `to`: `super::` up to the modules they share,
// then down to the type; an external type's own path.
std::string relative_path(const ModulePath& from, const TypeEntry& to);

}  // namespace velto::codegen
