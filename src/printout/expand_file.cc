#include "printout/expand_file.h"

#include <vector>

#include "derive/derives.h"
#include "printout/pretty.h"
#include "printout/source_items.h"
#include "velto.h"

namespace velto::printout {

syntax::Maybe<std::uint32_t> derive_named(std::string_view name) {
  if (name == "Message") return VELTO_DERIVE_MESSAGE;
  if (name == "Enumeration") return VELTO_DERIVE_ENUMERATION;
  if (name == "Oneof") return VELTO_DERIVE_ONEOF;
  return std::nullopt;
}

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace expand_file {
namespace {

// Runs one derive into `printout`: its laid-out code, or its panic text on a line.
void print_expansion(std::uint32_t derive, std::string_view source, Printout& printout) {
  Expansion expansion = expand(derive, source);
  if (expansion.ok) {
    printout.out += pretty(expansion.text);
  } else {
    printout.ok = false;
    printout.err += expansion.text;
    printout.err += '\n';
  }
}

}  // namespace
}  // namespace expand_file

Printout expand_items(std::string_view name, std::string_view source) {
  Printout printout;
  syntax::Result<std::vector<SourceItem>> items = derived_items(source);
  if (!items.ok()) {
    printout.ok = false;
    printout.err = "velto-expand: " + std::string(name) + ": " + items.error().message() + "\n";
    return printout;
  }
  for (const SourceItem& item : items.value()) {
    for (const std::string& derive : item.derives) {
      printout.out += "// #[derive(" + derive + ")] on " + item.name + "\n";
      expand_file::print_expansion(*derive_named(derive), item.text, printout);
    }
  }
  return printout;
}

Printout expand_item(std::uint32_t derive, std::string_view source) {
  Printout printout;
  expand_file::print_expansion(derive, source, printout);
  return printout;
}

}  // namespace velto::printout
