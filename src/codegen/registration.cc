#include "codegen/registration.h"

namespace velto::codegen {

namespace registration {

// The messages to register: their Rust paths from the package's module, and whether one of
// them is deprecated, which naming it then allows.
struct Registered {
  std::vector<std::string> paths;
  bool deprecated = false;
};

// Adds `message` and the messages nested in it, in declaration order.
void add_paths(const TypeIndex& index, const ModulePath& from, const std::string& full_name,
               const MessageDesc& message, Registered& registered) {
  if (message.map_entry) return;
  const TypeEntry* entry = index.find(full_name);
  if (entry == nullptr || !entry->external.empty()) return;
  registered.paths.push_back(relative_path(from, *entry));
  registered.deprecated = registered.deprecated || message.deprecated;
  for (const MessageDesc& nested : message.nested)
    add_paths(index, from, full_name + "." + nested.name, nested, registered);
}

}  // namespace registration

void write_register_types(const TypeIndex& index, const std::vector<FileDesc>& files,
                          const std::string& package, RustWriter& out) {
  ModulePath from = package_modules(package);
  std::string scope = package.empty() ? "." : "." + package + ".";
  registration::Registered registered;
  for (const FileDesc& file : files) {
    if (file.package != package) continue;
    for (const MessageDesc& message : file.messages)
      registration::add_paths(index, from, scope + message.name, message, registered);
  }
  if (registered.paths.empty()) return;
  out.separate();
  out.doc(
      "Registers every message of this package with `builder`, so that the `Any` values "
      "of a\nregistry built from it can hold them.");
  if (registered.deprecated) out.line("#[allow(deprecated)]");
  out.open("pub fn register_types(builder: &mut ::velto::TypeRegistryBuilder)");
  for (const std::string& path : registered.paths)
    out.line("builder.register::<" + path + ">();");
  out.close();
}

}  // namespace velto::codegen
