/*
 * Recognises the struct field that keeps unknown fields and builds the Rust fragments the message
 * derive splices in for it. The derive asks `is_marked` first, and a marked field bypasses the
 * ordinary field model. The fragment builders share no state: each puts `place`, such as
 * `self.extra`, into a fixed runtime call and returns the tokens or the error from `fill`.
 */
#include "field/unknown_fields.h"

#include <utility>

#include "field/attrs.h"
#include "field/kind.h"
#include "syntax/quote.h"

namespace velto::field::unknown_fields {

namespace {

constexpr std::string_view kWord = "unknown_fields";

// Whether some `#[velto(...)]` attribute holds the word at its top level: a field without it
// is not parsed here a second time.
bool mentions_word(const std::vector<syntax::Attribute>& attrs) {
  for (const syntax::Attribute& attr : attrs) {
    const syntax::Meta& meta = attr.meta;
    if (meta.form != Meta::Form::List || !meta.path.is_ident("velto")) continue;
    for (const syntax::TokenTree& token : meta.args) {
      if (token.is_ident(kWord)) return true;
    }
  }
  return false;
}

}  // namespace

Result<bool> is_marked(const std::vector<syntax::Attribute>& attrs) {
  if (!mentions_word(attrs)) return false;
  Result<std::vector<Meta>> items = velto_attrs(attrs);
  if (!items.ok()) return false;
  bool marked = false;
  bool word_seen = false;
  std::vector<Meta> others;
  for (const Meta& item : items.value()) {
    marked = marked || item.path.is_ident(kWord);
    // Only the first plain word is consumed: in `unknown_fields, unknown_fields` the second lands
    // in `others`, so the field counts as marked and still fails.
    if (!word_seen && word_attr(kWord, item)) {
      word_seen = true;
      continue;
    }
    others.push_back(item);
  }
  // The token scan also matches the word where it is not an item's path, so the parsed paths
  // decide. Leftover items of an unmarked field are no error here.
  if (!marked) return false;
  if (!others.empty()) return unknown_attributes(" beside unknown_fields", others);
  return true;
}

Result<TokenStream> encode(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::encode_raw(&#place, buf);"),
                      {{"place", place}});
}

Result<TokenStream> merge(const TokenStream& place) {
  return syntax::fill(
      VELTO_TEMPLATE("::velto::UnknownFields::merge_field(&mut #place, tag, wire_type, buf, ctx)"),
      {{"place", place}});
}

Result<TokenStream> encoded_len(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::encoded_len(&#place)"),
                      {{"place", place}});
}

// The message derive's `add_clear` appends the `;`.
Result<TokenStream> clear(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::clear(&mut #place)"),
                      {{"place", place}});
}

Result<TokenStream> is_empty(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::is_empty(&#place)"),
                      {{"place", place}});
}

}  // namespace velto::field::unknown_fields
