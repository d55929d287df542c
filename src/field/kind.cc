/*
 * Supplies what a record answers when its kind overrides nothing, and the checks over attribute
 * items that the kinds' scans share. The optional answers default to a successful but empty
 * `Maybe`, which keeps "nothing to emit" apart from an error. The helpers return their errors as
 * values, placed at the offending item where there is one, and leave it to the scan to pass them
 * on.
 */
#include "field/kind.h"

#include <string>

#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field {

Result<TokenStream> Record::model_default() {
  return syntax::fill(VELTO_TEMPLATE("::core::default::Default::default()"), {});
}

Result<TokenStream> Record::model_debug(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("&#place"), {{"place", place}});
}

Result<Maybe<TokenStream>> Record::methods(const TokenStream&) const {
  return Maybe<TokenStream>();
}

Result<Maybe<TokenStream>> Record::merge_guard() const {
  return Maybe<TokenStream>();
}

Result<Maybe<TokenStream>> Record::merge_keeping_unknown(const TokenStream&,
                                                         const TokenStream&) const {
  return Maybe<TokenStream>();
}

Result<Maybe<TagCheck>> Record::tag_check(std::string_view, std::string_view) const {
  return Maybe<TagCheck>();
}

ExpectedType Record::expected_type() const {
  return {"", "_"};
}

syntax::Error unknown_attributes(std::string_view what, const std::vector<Meta>& items) {
  TokenStream listed;
  for (const Meta& item : items) {
    if (!listed.empty()) listed.push_back(syntax::TokenTree::punct(','));
    syntax::append(listed, item.tokens);
  }
  std::string text = "unknown attribute(s)";
  text += what;
  text += ": #[velto(";
  text += syntax::print(listed);
  text += ")]";
  // The error is placed at the first item, so `items` must hold at least one.
  return syntax::Error(std::move(text)).at(place_of(items.front()));
}

Result<std::uint32_t> resolve_tag(const Maybe<std::uint32_t>& tag,
                                  Maybe<std::uint32_t> inferred_tag,
                                  std::string_view missing_message) {
  // A written tag wins over the inferred one even when it is 0; the range is checked later, in
  // `Field::in_field_number_range`.
  if (tag) return *tag;
  if (inferred_tag) return *inferred_tag;
  return syntax::Error(std::string(missing_message));
}

Status reject_oneof_label(const std::vector<Meta>& items) {
  for (const Meta& item : items) {
    if (Label::from_attr(item)) {
      return syntax::Error("invalid attribute for oneof field: " +
                           syntax::print(item.path.to_tokens()))
          .at(place_of(item));
    }
  }
  return syntax::success();
}

}  // namespace velto::field
