/*
 * Parses the generator's option text into `Options` and decides which path options apply to an
 * element. `parse_options` splits the text, and `apply_option` sets a flag, appends to a list or
 * stores a text for each item that is not blank; the first bad item ends the parse with an error.
 * `path_covers` is the one matching rule, which `covers` and `values_covering` apply to lists.
 * Paths are stored with a leading dot, the form that element names have.
 */
#include "codegen/options.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;

namespace {

// Only shown in the error for an unknown key. A new option has to be added here as well as to the
// code that recognises it.
constexpr const char* kKnown =
    "btree_map, bytes, include_file, unknown_fields, extern_path, compile_well_known_types, "
    "enable_type_names, type_attribute, message_attribute, enum_attribute, field_attribute";

// The result is a view into `text`, so it must not outlive the string behind it.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// A path with its leading dot, which may be left out.
std::string qualified(std::string_view path) {
  if (!path.empty() && path.front() == '.') return std::string(path);
  return "." + std::string(path);
}

// The items of the option text, split at the commas that no backslash escapes, with the
// escapes resolved.
std::vector<std::string> split_items(std::string_view text) {
  // Starts with one empty item so that `back()` is valid; empty text thus gives one empty item,
  // which `parse_options` drops.
  std::vector<std::string> items(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // `a\,b,c` gives `a,b` and `c`. A backslash at the very end has nothing to escape and is kept
    // as it is.
    if (text[i] == '\\' && i + 1 < text.size()) {
      items.back().push_back(text[++i]);
    } else if (text[i] == ',') {
      items.emplace_back();
    } else {
      items.back().push_back(text[i]);
    }
  }
  return items;
}

// The list that a `PATH=TEXT` option adds to, or null for any other key.
std::vector<PathValue>* path_value_list(std::string_view key, Options& options) {
  if (key == "extern_path") return &options.extern_paths;
  if (key == "type_attribute") return &options.type_attributes;
  if (key == "message_attribute") return &options.message_attributes;
  if (key == "enum_attribute") return &options.enum_attributes;
  if (key == "field_attribute") return &options.field_attributes;
  return nullptr;
}

syntax::Status add_path_value(std::string_view key, std::string_view value,
                              std::vector<PathValue>& list) {
  // Splits at the first `=` only, so an attribute may contain more: `.shop=#[doc = "x"]` gives the
  // path `.shop` and the text `#[doc = "x"]`.
  std::size_t equals = value.find('=');
  std::string_view path = trim(value.substr(0, equals));
  std::string_view text = equals == std::string_view::npos ? "" : trim(value.substr(equals + 1));
  // Without an `=` the whole value counts as the path and the text is empty, which is refused
  // here.
  if (path.empty() || text.empty()) {
    return Error("option `" + std::string(key) +
                 "` needs a value PATH=" + (key == "extern_path" ? "RUST_PATH" : "ATTRIBUTE"));
  }
  list.push_back(PathValue{qualified(path), std::string(text)});
  return syntax::success();
}

syntax::Status set_flag(std::string_view key, bool has_value, bool& flag) {
  // The `=` alone counts as a value, so `unknown_fields=false` is an error and does not turn the
  // flag on.
  if (has_value) return Error("option `" + std::string(key) + "` takes no value");
  flag = true;
  return syntax::success();
}

syntax::Status apply_option(std::string_view item, Options& options) {
  std::size_t equals = item.find('=');
  bool has_value = equals != std::string_view::npos;
  std::string_view key = trim(item.substr(0, equals));
  std::string_view value = has_value ? trim(item.substr(equals + 1)) : "";
  if (key == "unknown_fields") return set_flag(key, has_value, options.unknown_fields);
  if (key == "compile_well_known_types") {
    return set_flag(key, has_value, options.compile_well_known_types);
  }
  if (key == "enable_type_names") return set_flag(key, has_value, options.enable_type_names);
  // Tested before the value, so a misspelt key is reported as unknown even when its value is
  // missing too.
  bool known = key == "btree_map" || key == "bytes" || key == "include_file" ||
               path_value_list(key, options) != nullptr;
  if (!known) return Error("unknown option `" + std::string(key) + "` (known: " + kKnown + ")");
  if (value.empty()) return Error("option `" + std::string(key) + "` needs a value");
  if (std::vector<PathValue>* list = path_value_list(key, options)) {
    return add_path_value(key, value, *list);
  }
  // Repeated paths add up, while a repeated `include_file` replaces the earlier name.
  if (key == "btree_map") options.btree_map.push_back(qualified(value));
  if (key == "bytes") options.bytes.push_back(qualified(value));
  if (key == "include_file") options.include_file = std::string(value);
  return syntax::success();
}

}  // namespace

Result<Options> parse_options(std::string_view text) {
  Options options;
  for (const std::string& item : split_items(text)) {
    std::string_view trimmed = trim(item);
    // Stray commas and blank items are ignored. The views point into `item`, which is enough
    // because `apply_option` stores copies.
    if (!trimmed.empty()) VELTO_CHECK(apply_option(trimmed, options));
  }
  return options;
}

bool path_covers(std::string_view path, std::string_view full_name) {
  if (path == "." || full_name == path) return true;
  // `.shop` covers `.shop.Order` but not `.shopping.Cart`, where the character at position 5 is
  // `p` and not a dot. The strict size test comes first and keeps that position in range.
  return full_name.size() > path.size() && full_name.compare(0, path.size(), path) == 0 &&
         full_name[path.size()] == '.';
}

bool covers(const std::vector<std::string>& paths, std::string_view full_name) {
  for (const std::string& path : paths) {
    if (path_covers(path, full_name)) return true;
  }
  return false;
}

std::vector<std::string> values_covering(const std::vector<PathValue>& options,
                                         std::string_view full_name) {
  std::vector<std::string> values;
  for (const PathValue& option : options) {
    if (path_covers(option.path, full_name)) values.push_back(option.value);
  }
  return values;
}

}  // namespace velto::codegen
