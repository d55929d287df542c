// The errors of one expansion in the build with diagnostics (the derive crate's `diagnostics`
// feature), where every error is reported at the token it is about and all of them at once:
// the errors of every field, words of the attribute language that nobody understood with the
// word that was probably meant, misspelt words on the item, and field types that do not fit
// their kind. Without diagnostics the first error ends the expansion, as it always has.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"

namespace velto {

namespace field {
class AttrRecord;
}  // namespace field

// The errors of an expansion after the first, which the worker answers as its error.
class Diagnostics {
 public:
  void add(syntax::Error error) { errors_.push_back(std::move(error)); }
  const std::vector<syntax::Error>& errors() const { return errors_; }

 private:
  std::vector<syntax::Error> errors_;
};

// The errors of the fields or variants of one item. Without diagnostics the first ends the
// reading; with them the reading goes on, and the first is answered once it is done.
class ItemErrors {
 public:
  explicit ItemErrors(Diagnostics* more) : more_(more) {}

  // Where the errors after the first go; null without diagnostics.
  Diagnostics* more() const { return more_; }
  // Records `error`; true when the reading should stop at it.
  bool stop_at(syntax::Error error);
  // The first error, or success when there was none.
  syntax::Status status();

 private:
  Diagnostics* more_;
  syntax::Maybe<syntax::Error> first_;
};

// The checks of the build with diagnostics, compiled only with it (VELTO_WITH_DIAGNOSTICS,
// which velto-core's build script defines with the crate's feature `diagnostics`).

// Each item of the item's own `#[velto(...)]` attributes that is not one of the words `words`:
// a word not understood as its hint (see `add_word_hints`), any other item as "unknown
// attribute(s){what}: #[velto(ITEM)]". A name-value item whose name is one of `value_keys`
// passes too.
void check_item_words(const std::vector<syntax::Attribute>& attrs,
                      const std::vector<std::string_view>& words, std::string_view what,
                      ItemErrors& errors, const std::vector<std::string_view>& value_keys = {});

// For every item of a field's attribute record that nobody understood and whose path is one
// identifier that is no word of the attribute language, the error "unknown attribute `WORD`"
// at it, followed by "; did you mean `CLOSE`?" when a word of the language is close to it.
void add_word_hints(const field::AttrRecord& record, Diagnostics& more);

}  // namespace velto
