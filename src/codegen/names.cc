/*
 * Converts Protocol Buffers names to Rust ones by looking at ASCII letters, digits and
 * underscores. The two case functions split a name into words, and `rust_ident` is applied to
 * their result, since changing the case can create or remove a keyword. `strip_enum_prefix` works
 * on the original spelling and returns a view into it, and `is_proto_ident` tells whether a name
 * is well formed.
 */
#include "codegen/names.h"

#include <initializer_list>

namespace velto::codegen {

namespace {

bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
char to_lower(char c) {
  return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
char to_upper(char c) {
  return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// An upper-case letter at `i` starts a new word after a lower-case letter or a digit, and at
// the end of a run of capitals when a lower-case letter follows ("HTTPServer").
bool starts_word(std::string_view name, std::size_t i) {
  if (i == 0 || !is_upper(name[i])) return false;
  char before = name[i - 1];
  // A digit counts like a lower-case letter: `a1B` becomes `a1_b`.
  if (is_lower(before) || is_digit(before)) return true;
  // In `HTTPServer` the `S` follows a capital and precedes `e`, so it starts a word, while the
  // letters of `HTTP` do not. A capital at the end of the name stays with its run.
  return is_upper(before) && i + 1 < name.size() && is_lower(name[i + 1]);
}

bool has_lower(std::string_view piece) {
  for (char c : piece) {
    if (is_lower(c)) return true;
  }
  return false;
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

// Every strict and reserved keyword of the 2015 to 2024 editions.
bool is_rust_keyword(std::string_view word) {
  return one_of(word, {"as",     "async",   "await",  "break",  "const",    "continue", "crate",
                       "dyn",    "else",    "enum",   "extern", "false",    "fn",       "for",
                       "if",     "impl",    "in",     "let",    "loop",     "match",    "mod",
                       "move",   "mut",     "pub",    "ref",    "return",   "self",     "Self",
                       "static", "struct",  "super",  "trait",  "true",     "type",     "unsafe",
                       "use",    "where",   "while",  "abstract", "become", "box",      "do",
                       "final",  "gen",     "macro",  "override", "priv",   "try",      "typeof",
                       "unsized", "virtual", "yield"});
}

}  // namespace

// Underscores at both ends stay; inside, a run of them becomes one, since Rust's snake case
// has no double underscore.
std::string snake_case(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 4);
  std::size_t lead = 0;
  while (lead < name.size() && name[lead] == '_') ++lead;
  out.append(lead, '_');
  // For a name that is empty or all underscores the search finds nothing and adding one wraps to
  // 0. The loop below then has nothing left to do.
  std::size_t tail = name.find_last_not_of('_') + 1;  // where the trailing underscores start
  for (std::size_t i = lead; i < name.size(); ++i) {
    bool after_underscore = !out.empty() && out.back() == '_';
    // `foo__bar__` becomes `foo_bar__`: the inner run shrinks, while positions from `tail` on are
    // copied in full.
    if (name[i] == '_' && i < tail && after_underscore) continue;
    // In `foo_Bar` the underscore already separates the words, so no second one is added.
    if (starts_word(name, i) && !after_underscore) out.push_back('_');
    out.push_back(to_lower(name[i]));
  }
  return out;
}

std::string upper_camel_case(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  std::size_t start = 0;
  // An empty piece, as from a doubled or trailing underscore, adds nothing. Since `start` moves
  // past `end` each time, the loop also ends for an empty name.
  while (start <= name.size()) {
    std::size_t end = name.find('_', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view piece = name.substr(start, end - start);
    // Decided for the whole piece: `HTTPServer` has lower-case letters and keeps its capitals,
    // while `NESTED` has none and becomes `Nested`.
    bool keep_case = has_lower(piece);
    for (std::size_t i = 0; i < piece.size(); ++i) {
      char c = piece[i];
      out.push_back(i == 0 ? to_upper(c) : keep_case ? c : to_lower(c));
    }
    start = end + 1;
  }
  // A name made of underscores alone leaves no letters and is returned as it came.
  if (out.empty()) return std::string(name);
  // Dropping the underscore of `_1st` would leave `1st`, which cannot start a Rust identifier, so
  // one is put back.
  if (is_digit(out[0])) out.insert(out.begin(), '_');
  return out;
}

std::string rust_ident(std::string name) {
  if (!is_rust_keyword(name)) return name;
  // Tested before the raw form is used, since these words are in the keyword list too. A message
  // called `self` becomes `Self` by case and then `Self_`.
  if (one_of(name, {"self", "super", "crate", "Self"})) return name + "_";
  return "r#" + name;
}

std::string_view strip_enum_prefix(std::string_view enum_name, std::string_view value) {
  // `i` walks `value` while the loop walks `enum_name`, both passing over underscores. With
  // `FooBar` and `FOO_BAR_BAZ` it stops after `BAR`, and the rest is `BAZ`.
  std::size_t i = 0;
  for (char c : enum_name) {
    if (c == '_') continue;
    while (i < value.size() && value[i] == '_') ++i;
    if (i == value.size() || to_lower(value[i]) != to_lower(c)) return value;
    ++i;
  }
  while (i < value.size() && value[i] == '_') ++i;
  std::string_view rest = value.substr(i);
  // `COLOR_1` in `Color` would leave `1`, and `COLOR` would leave nothing, so both keep their full
  // name.
  if (rest.empty() || !(is_upper(rest[0]) || is_lower(rest[0]))) return value;
  return rest;
}

bool is_proto_ident(std::string_view name) {
  if (name.empty() || is_digit(name[0])) return false;
  for (char c : name) {
    if (!(is_upper(c) || is_lower(c) || is_digit(c) || c == '_')) return false;
  }
  return true;
}

}  // namespace velto::codegen
