/*
 * Turns an enumeration's descriptor into Rust text: an enum with one variant a number, then an
 * `impl` block of constants for the aliases. `variant_idents` chooses the names, and the writing
 * functions take them from `entry.variants`, which runs parallel to `desc.values`, so one index
 * serves both. `write_enum` first maps each value to the earliest one with its number, and that
 * map decides what becomes a variant, what becomes a constant and which names a variant answers to
 * in JSON.
 */
#include "codegen/enums.h"

#include <algorithm>
#include <string_view>

#include "codegen/attributes.h"
#include "codegen/names.h"
#include "field/attr_printer.h"

namespace velto::codegen {

namespace {

// Takes its argument by value, because sorting must not disturb the caller's order, which matches
// the values.
std::size_t distinct(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return static_cast<std::size_t>(std::unique(names.begin(), names.end()) - names.begin());
}

// The words of an UpperCamelCase name, split where snake_case would put an underscore.
std::vector<std::string> camel_words(std::string_view name) {
  std::vector<std::string> words;
  std::string snake = snake_case(name);
  std::size_t start = 0;
  while (start <= snake.size()) {
    // For the last word `find` gives `npos`, cut here to the size, so `start` ends one past it and
    // the loop stops. Empty pieces between underscores give no word.
    std::size_t end = std::min(snake.find('_', start), snake.size());
    if (end > start) words.push_back(snake.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// For each value, the index of the first value with its number: its own index unless it
// aliases an earlier value.
std::vector<std::size_t> primaries(const EnumDesc& desc) {
  std::vector<std::size_t> order(desc.values.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // The sort must be stable: among equal numbers the value declared first has to lead its run.
  // Numbers 0, 1, 1, 0 give the order 0, 3, 1, 2 and the primaries 0, 1, 1, 0.
  std::stable_sort(order.begin(), order.end(), [&desc](std::size_t a, std::size_t b) {
    return desc.values[a].number < desc.values[b].number;
  });
  std::vector<std::size_t> primary(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    bool same = k > 0 && desc.values[order[k]].number == desc.values[order[k - 1]].number;
    primary[order[k]] = same ? primary[order[k - 1]] : order[k];
  }
  return primary;
}

// For each value, whether it is an alias to write as a constant: it aliases an earlier value
// and its name is neither a variant's nor an earlier alias's.
std::vector<bool> written_aliases(const TypeEntry& entry,
                                  const std::vector<std::size_t>& primary_of) {
  std::size_t n = primary_of.size();
  std::vector<std::string> variants;
  std::vector<std::size_t> aliases;
  for (std::size_t i = 0; i < n; ++i) {
    if (primary_of[i] == i) {
      variants.push_back(entry.variants[i]);
    } else {
      aliases.push_back(i);
    }
  }
  std::sort(variants.begin(), variants.end());
  // Stable again, so that of several aliases with one name the earliest declared is the one
  // written.
  std::stable_sort(aliases.begin(), aliases.end(), [&entry](std::size_t a, std::size_t b) {
    return entry.variants[a] < entry.variants[b];
  });
  std::vector<bool> written(n, false);
  for (std::size_t k = 0; k < aliases.size(); ++k) {
    const std::string& name = entry.variants[aliases[k]];
    bool repeated = k > 0 && entry.variants[aliases[k - 1]] == name;
    // Two constants of one name in the `impl` would not compile. A skipped alias still has its
    // .proto name read, as `write_value_names` lists it.
    written[aliases[k]] = !repeated && !std::binary_search(variants.begin(), variants.end(), name);
  }
  return written;
}

void write_aliases(RustWriter& out, const TypeEntry& entry,
                   const std::vector<std::size_t>& primary_of) {
  std::vector<bool> written = written_aliases(entry, primary_of);
  const EnumDesc& desc = *entry.enumeration;
  bool opened = false;
  for (std::size_t i = 0; i < desc.values.size(); ++i) {
    if (!written[i]) continue;
    // Opened at the first constant only, so an enum with none to write gets no empty `impl`.
    if (!opened) {
      out.separate();
      out.open("impl " + entry.ident);
      opened = true;
    }
    out.doc(desc.values[i].comment);
    out.line("#[allow(non_upper_case_globals)]");
    out.line("pub const " + entry.variants[i] + ": Self = Self::" + entry.variants[primary_of[i]] +
             ";");
  }
  if (opened) out.close();
}

// The names of value `i` in JSON, where they are not its variant's identifier alone: its
// .proto name, written, then the names of its aliases, read too.
void write_value_names(RustWriter& out, const TypeEntry& entry,
                       const std::vector<std::size_t>& primary_of, std::size_t i) {
  const EnumDesc& desc = *entry.enumeration;
  std::string names;
  // Starting at `i` misses nothing, as a primary is the lowest index of its number; it also puts
  // the value's own name first.
  for (std::size_t k = i; k < desc.values.size(); ++k) {
    if (primary_of[k] != i) continue;
    if (!names.empty()) names += ", ";
    names += field::print_json_names("", desc.values[k].name);
  }
  if (names != field::print_json_names("", entry.variants[i])) out.line("#[velto(" + names + ")]");
}

}  // namespace

bool variant_names_warn(std::string_view ident, const std::vector<std::string>& variants) {
  for (const std::string& variant : variants) {
    if (starts_with(variant, ident) || ends_with(variant, ident)) return true;
  }
  if (variants.size() < 3) return false;
  std::vector<std::string> first = camel_words(variants[0]);
  if (first.size() < 2) return false;
  bool same_first = true, same_last = true;
  for (const std::string& variant : variants) {
    std::vector<std::string> words = camel_words(variant);
    // A single one-word variant settles the answer, even if the others share a word. `RedLight`,
    // `BlueLight`, `GreenLight` differ in the first word but share the last, so they warn.
    if (words.size() < 2) return false;
    same_first = same_first && words.front() == first.front();
    same_last = same_last && words.back() == first.back();
  }
  return same_first || same_last;
}

std::vector<std::string> variant_idents(const EnumDesc& desc) {
  std::vector<std::string> stripped, plain;
  for (const EnumValueDesc& value : desc.values) {
    stripped.push_back(camel_ident(strip_enum_prefix(desc.name, value.name)));
    plain.push_back(camel_ident(value.name));
  }
  // Compares counts instead of asking for unique names, so names that are equal even unstripped
  // don't keep the prefix. In an enum `Color`, `COLOR_RED` and `RED` are two names plain but one
  // stripped, so every value keeps its full name.
  return distinct(stripped) == distinct(plain) ? stripped : plain;
}

void write_enum(RustWriter& out, const Options& options, const TypeEntry& entry) {
  const EnumDesc& desc = *entry.enumeration;
  std::vector<std::size_t> primary_of = primaries(desc);
  std::vector<std::string> variants;
  for (std::size_t i = 0; i < desc.values.size(); ++i) {
    // Aliases are left out of the lint test, since they become constants and not variants.
    if (primary_of[i] == i) variants.push_back(entry.variants[i]);
  }
  out.separate();
  out.doc(desc.comment);
  write_item_attributes(out, options, ItemKind::Enumeration, entry.full_name, desc.deprecated);
  if (variant_names_warn(entry.ident, variants)) out.line("#[allow(clippy::enum_variant_names)]");
  out.line(
      "#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash, PartialOrd, Ord, ::velto::Enumeration)]");
  write_helper_attributes(out, options, ItemKind::Enumeration, entry.full_name);
  out.line("#[repr(i32)]");
  out.open("pub enum " + entry.ident);
  for (std::size_t i = 0; i < desc.values.size(); ++i) {
    // Rust rejects two variants with the same discriminant, so aliases wait for `write_aliases`.
    if (primary_of[i] != i) continue;
    out.doc(desc.values[i].comment);
    if (desc.values[i].deprecated) out.line("#[deprecated]");
    write_value_names(out, entry, primary_of, i);
    out.line(entry.variants[i] + " = " + std::to_string(desc.values[i].number) + ",");
  }
  out.close();
  write_aliases(out, entry, primary_of);
}

}  // namespace velto::codegen
