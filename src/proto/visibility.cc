/*
 * Reports `export` markings that STRICT symbol visibility forbids on nested types. The entry point
 * returns at once unless the file's feature is STRICT, then walks down from each top-level
 * message, carrying the full name built so far. Violations are appended to the caller's list, and
 * the walk goes on after each one.
 */
#include "proto/visibility.h"

#include <string>

#include "proto/option_values.h"

namespace velto::proto {

namespace visibility {
namespace {

// One past the largest field number, 536870911 (2^29 - 1), because `end` is exclusive; `reserved 1
// to max` is thus stored as 1 to 536870912.
constexpr std::int32_t kEndOfFieldNumbers = 536870912;

std::string join(const std::string& scope, const std::string& name) {
  return scope.empty() ? name : scope + "." + name;
}

// An unset visibility counts as not exported, so only an explicit `export` is refused.
bool is_exported(const Maybe<std::int32_t>& visibility) {
  return visibility && *visibility == kVisibilityExport;
}

// Whether `message` only gives a name to the enums in it, as STRICT lets a message do.
bool is_enum_wrapper(const Message& message) {
  // The range must be a single one: `reserved 1 to 5, 6 to max` covers the same numbers but does
  // not qualify.
  return message.fields.empty() && !is_exported(message.visibility) &&
         message.reserved_ranges.size() == 1 && message.reserved_ranges[0].start == 1 &&
         message.reserved_ranges[0].end == kEndOfFieldNumbers;
}

// protoc names no place for these errors.
void add(std::vector<Diagnostic>& errors, std::string message) {
  errors.push_back({-1, 0, std::move(message)});
}

// The nested types of `message` (full name `full`), then theirs.
void check_nested(const Message& message, const std::string& full,
                  std::vector<Diagnostic>& errors) {
  const char* moved =
      " with STRICT default_symbol_visibility. It must be moved to top-level, ideally in its own "
      "file in order to be `export`.";
  for (const Message& nested : message.nested) {
    if (is_exported(nested.visibility)) {
      add(errors,
          "\"" + join(full, nested.name) + "\" is a nested message and cannot be `export`" + moved);
    }
  }
  for (const Enum& an_enum : message.enums) {
    if (!is_exported(an_enum.visibility) || is_enum_wrapper(message)) continue;
    std::string name = join(full, an_enum.name);
    add(errors, "\"" + name + "\" is a nested enum and cannot be marked `export`" + moved +
                    " For C++ namespacing of enums in a messages use: `local message "
                    "<OuterNamespace> { export enum " +
                    name + " {...} reserved 1 to max; }`");
  }
  // Recursing in a second loop puts this message's own errors before those of deeper levels.
  for (const Message& nested : message.nested)
    check_nested(nested, join(full, nested.name), errors);
}

}  // namespace
}  // namespace visibility

void check_strict_visibility(const File& file, std::vector<Diagnostic>& errors) {
  if (feature_value(file.options, "default_symbol_visibility") != "STRICT") return;
  // Top-level messages and enums may be exported, so only what messages contain is checked.
  for (const Message& message : file.messages)
    visibility::check_nested(message, visibility::join(file.package, message.name), errors);
}

}  // namespace velto::proto
