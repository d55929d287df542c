// The `#[velto(...)]` attribute language shared by every field kind: collecting a field's
// items, the helpers with which a kind reads one item (`tag_attr`, `tags_attr`, `bool_attr`,
// `word_attr`, `Label::from_attr`), and the helpers with which it stores what it read and
// rejects repetitions (`set_option`, `set_bool`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"

namespace velto::field {

using syntax::Maybe;
using syntax::Meta;
using syntax::Result;
using syntax::Status;

// A field's cardinality as the attribute words `optional`, `required` and `repeated` give it.
class Label {
 public:
  enum Value : std::uint8_t { Optional, Required, Repeated };

  constexpr Label(Value value) : value_(value) {}  // NOLINT: implicit by design
  constexpr operator Value() const { return value_; }

  // The label of a word item `optional`, `required` or `repeated`; nothing for any other item.
  static Maybe<Label> from_attr(const Meta& item);
  // The three labels in the order `Optional`, `Required`, `Repeated`.
  static constexpr std::array<Label, 3> variants() { return {Optional, Required, Repeated}; }
  // "optional", "required" or "repeated".
  const char* as_str() const;

 private:
  Value value_;
};

// The items of every `#[velto(...)]` attribute among `attrs`, in source order. Attributes of
// other paths, and the forms `#[velto]` and `#[velto = ...]`, add nothing.
Result<std::vector<Meta>> velto_attrs(const std::vector<syntax::Attribute>& attrs);

// The forms in which the duplicate message of `set_option` shows a stored value.
std::string debug_form(std::uint32_t tag);
std::string debug_form(bool flag);
std::string debug_form(Label label);
std::string debug_form(const std::vector<std::uint32_t>& tags);
std::string debug_form(const syntax::Path& path);
// A name in double quotes.
std::string debug_form(const std::string& name);
// A literal as written, with its minus sign when it has one.
std::string debug_form(const syntax::Lit& lit);

// "{message}: {first} and {second}".
syntax::Error duplicate_error(std::string_view message, const std::string& first,
                              const std::string& second);

// Stores `value` in the empty `slot`; a slot that already holds a value fails with
// "{message}: {stored} and {new}" in the values' debug forms.
template <typename T>
Status set_option(Maybe<T>& slot, T value, std::string_view message) {
  if (slot) return duplicate_error(message, debug_form(*slot), debug_form(value));
  slot = std::move(value);
  return syntax::success();
}

// Sets the unset `flag`; a flag already set fails with `message` alone.
Status set_bool(bool& flag, std::string_view message);

// The tag of a `tag` item (`tag = "5"`, `tag = 5`, `tag(5)`); nothing for any other item.
Result<Maybe<std::uint32_t>> tag_attr(const Meta& item);

// The tag list of a `tags` item (`tags = "1, 2"`, `tags(1, 2)`); nothing for any other item.
Result<Maybe<std::vector<std::uint32_t>>> tags_attr(const Meta& item);

// The value of a flag item named `key` (`key`, `key = true`, `key = "false"`, `key(true)`);
// nothing when the item's path is not `key`.
Result<Maybe<bool>> bool_attr(std::string_view key, const Meta& item);

// The text of a string item named `key` (`key = "text"`); nothing when the item's path is not
// `key`, and "invalid {key} attribute" for any other form.
Result<Maybe<std::string>> string_attr(std::string_view key, const Meta& item);

// True exactly when `item` is the word item `key`.
bool word_attr(std::string_view key, const Meta& item);

// The item's tokens, where an error about the item is reported.
inline syntax::Place place_of(const Meta& item) {
  return syntax::place_of(item.tokens);
}

// `text` without the white space at both of its ends, as attribute values are read.
std::string_view trim(std::string_view text);

}  // namespace velto::field
