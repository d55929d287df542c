// The files of one compilation and what the linker knows of them: every symbol by its full
// name, each message's fields by name and number, and each file's place in the import graph.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "proto/model.h"
#include "proto/tokenizer.h"

namespace velto::proto {

enum class SymbolKind { Package, Message, Enum, EnumValue, Field, Oneof, Service, Method };

struct Symbol {
  SymbolKind kind = SymbolKind::Package;
  int file = -1;
  Message* message = nullptr;  // Message; the containing message of Field and Oneof
  Enum* an_enum = nullptr;     // Enum; the enum of EnumValue
  Field* field = nullptr;      // Field (an extension too)
  EnumValue* value = nullptr;  // EnumValue
  Pos pos;
  const std::string* full_name = nullptr;  // the key it is stored under

  bool is_type() const { return kind == SymbolKind::Message || kind == SymbolKind::Enum; }
  bool is_aggregate() const {
    return kind == SymbolKind::Message || kind == SymbolKind::Package || kind == SymbolKind::Enum ||
           kind == SymbolKind::Service;
  }
};

// The errors of one file: `file:line:column: message` once rendered.
struct FileErrors {
  std::string file;
  std::vector<Diagnostic> errors;
};

class Pool {
 public:
  // Files are added imports first; each keeps its index.
  std::vector<File> files;
  // For each file, the files whose symbols it may use: itself, its imports, and what those
  // import publicly, transitively.
  std::vector<std::vector<int>> visible;
  std::unordered_map<std::string, Symbol> symbols;

  const Symbol* find(std::string_view full_name) const;
  // Resolves `name` as written in the scope `relative_to` (a full name whose last part is
  // dropped first), innermost scope first; `types_only` skips symbols that are not types
  // when the whole name matches. `unresolved` receives the full name tried when the first
  // part resolved and the rest did not.
  const Symbol* lookup(std::string_view name, std::string_view relative_to, bool types_only,
                       std::string* unresolved) const;
  bool is_visible(int from_file, int symbol_file) const;

  // The field of `message` (full name `message_name`) called `name`, or null.
  static Field* field_named(Message& message, std::string_view name);
  // The field of `message` numbered `number`, or null.
  static Field* field_numbered(Message& message, std::int32_t number);
};

}  // namespace velto::proto
