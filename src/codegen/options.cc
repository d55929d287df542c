/*
 * Parses the comma-separated option text into `Options` and tests whether a configured path
 * applies to an element. Paths are given their leading dot while parsing, so `covers` can compare
 * them directly with full names, which start with a dot. The first bad item ends the parsing with
 * an error.
 */
#include "codegen/options.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A path with its leading dot, which may be left out.
std::string qualified(std::string_view path) {
  if (!path.empty() && path.front() == '.') return std::string(path);
  return "." + std::string(path);
}

syntax::Status apply_option(std::string_view item, Options& options) {
  std::size_t equals = item.find('=');
  // Without an equals sign the position is `npos`, so the key is the whole item and the value is
  // empty, which is refused below. The first sign splits: `a=b=c` has the value `b=c`.
  std::string_view key = trim(item.substr(0, equals));
  std::string_view value = equals == std::string_view::npos ? "" : trim(item.substr(equals + 1));
  if (key != "btree_map" && key != "bytes" && key != "include_file") {
    return Error("unknown option `" + std::string(key) +
                 "` (known: btree_map, bytes, include_file)");
  }
  if (value.empty()) return Error("option `" + std::string(key) + "` needs a value");
  // Repeated path options add up, while a later `include_file` replaces an earlier one.
  if (key == "btree_map") options.btree_map.push_back(qualified(value));
  if (key == "bytes") options.bytes.push_back(qualified(value));
  if (key == "include_file") options.include_file = std::string(value);
  return syntax::success();
}

}  // namespace

Result<Options> parse_options(std::string_view text) {
  Options options;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = trim(text.substr(0, comma));
    // Blank items are skipped, so a trailing or doubled comma does no harm.
    if (!item.empty()) VELTO_CHECK(apply_option(item, options));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return options;
}

bool covers(const std::vector<std::string>& paths, std::string_view full_name) {
  for (const std::string& path : paths) {
    if (path == "." || full_name == path) return true;
    // The character after the prefix must be a dot: `.pkg` covers `.pkg.M` but not `.pkgs.M`. The
    // size test comes first, so that character exists.
    if (full_name.size() > path.size() && full_name.compare(0, path.size(), path) == 0 &&
        full_name[path.size()] == '.') {
      return true;
    }
  }
  return false;
}

}  // namespace velto::codegen
