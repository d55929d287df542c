// Compiled with diagnostics only (VELTO_WITH_DIAGNOSTICS): velto-core's build script defines
// it with the crate's feature `diagnostics`, which the derive crate's `diagnostics` turns on.
#ifdef VELTO_WITH_DIAGNOSTICS
#include "derive/diagnostics.h"

#include <algorithm>
#include <string>

#include "field/attr_record.h"
#include "field/attrs.h"
#include "field/kind.h"
#include "field/scalar/ty.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace velto {

using syntax::Error;
using syntax::Meta;
using syntax::Result;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace diagnostics {
namespace {

// The words of the field attribute language besides the scalar type words.
constexpr std::string_view kFieldWords[] = {
    "tag",    "tags",     "optional",  "required",       "repeated", "enumeration",
    "packed", "default",  "message",   "boxed",          "group",    "oneof",
    "map",    "hash_map", "btree_map", "unknown_fields", "closed",
};

std::vector<std::string_view> field_words() {
  std::vector<std::string_view> words = field::scalar::Ty::words();
  words.insert(words.end(), std::begin(kFieldWords), std::end(kFieldWords));
  return words;
}

// The number of single-character insertions, deletions and substitutions that turn `a` into
// `b`, counted up to `limit + 1`.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  if (gap > limit) return limit + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return std::min(row[b.size()], limit + 1);
}

// The word of `words` closest to `word`, when it is at most a third of the word's length
// (one edit at least) away.
syntax::Maybe<std::string_view> closest(std::string_view word,
                                        const std::vector<std::string_view>& words) {
  const std::size_t limit = std::max<std::size_t>(1, word.size() / 3);
  syntax::Maybe<std::string_view> best;
  std::size_t best_distance = limit + 1;
  for (std::string_view candidate : words) {
    const std::size_t distance = edit_distance(word, candidate, limit);
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

// The one identifier of the item's path, or nothing for a longer path.
syntax::Maybe<std::string> single_word(const Meta& item) {
  const syntax::Path& path = item.path;
  if (path.leading_colon || path.segments.size() != 1) return std::nullopt;
  return syntax::print(path.segments[0].ident);
}

// "unknown attribute `WORD`", with the close word of `words` when there is one.
Error word_hint(const Meta& item, const std::string& word,
                const std::vector<std::string_view>& words) {
  std::string text = "unknown attribute `" + word + "`";
  if (syntax::Maybe<std::string_view> meant = closest(word, words)) {
    text += "; did you mean `" + std::string(*meant) + "`?";
  }
  return Error(std::move(text)).at(field::place_of(item));
}

}  // namespace
}  // namespace diagnostics

void check_item_words(const std::vector<syntax::Attribute>& attrs,
                      const std::vector<std::string_view>& words, std::string_view what,
                      ItemErrors& errors, const std::vector<std::string_view>& value_keys) {
  for (const syntax::Attribute& attr : attrs) {
    Result<std::vector<Meta>> items = field::velto_attrs({attr});
    if (!items.ok()) {
      errors.stop_at(items.take_error());
      continue;
    }
    for (const Meta& item : items.value()) {
      if (item.form == Meta::Form::NameValue &&
          std::any_of(value_keys.begin(), value_keys.end(),
                      [&](std::string_view key) { return item.path.is_ident(key); })) {
        continue;
      }
      syntax::Maybe<std::string> word = diagnostics::single_word(item);
      const bool listed = word && std::find(words.begin(), words.end(), *word) != words.end();
      if (listed && item.form == Meta::Form::Word) continue;
      errors.stop_at(word && !listed ? diagnostics::word_hint(item, *word, words)
                                     : field::unknown_attributes(what, {item}));
    }
  }
}

void add_word_hints(const field::AttrRecord& record, Diagnostics& more) {
  const std::vector<std::string_view> words = diagnostics::field_words();
  for (std::size_t i = 0; i < record.items().size(); ++i) {
    if (record.kinds()[i] != field::ItemKind::Unknown) continue;
    const Meta& item = record.items()[i];
    syntax::Maybe<std::string> word = diagnostics::single_word(item);
    if (word && std::find(words.begin(), words.end(), *word) == words.end()) {
      more.add(diagnostics::word_hint(item, *word, words));
    }
  }
}

}  // namespace velto

#endif
