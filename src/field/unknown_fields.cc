/*
 * Recognises the marked field and supplies the Rust fragments that handle it. Only `place` is
 * substituted: `buf`, `tag`, `wire_type`, `ctx` and `len` are written literally, so the generated
 * function around a fragment must have them in scope under exactly these names.
 */
#include "field/unknown_fields.h"

#include <utility>

#include "field/attr_record.h"
#include "field/attrs.h"
#include "field/kind.h"
#include "syntax/quote.h"

namespace velto::field::unknown_fields {

namespace {

constexpr std::string_view kWord = "unknown_fields";

}  // namespace

Result<bool> is_marked(const AttrRecord& record) {
  // A record without the item returns here, so its other items are not judged.
  if (!record.has(ItemKind::UnknownFields)) return false;
  bool word_seen = false;
  std::vector<Meta> others;
  for (std::size_t i = 0; i < record.items().size(); ++i) {
    const Meta& item = record.items()[i];
    // `kinds()` is read in parallel with `items()`. Only the first bare word is consumed; a
    // repeated word or another form falls through to `others`, which turns the result into an
    // error that lists them in written order.
    if (!word_seen && record.kinds()[i] == ItemKind::UnknownFields && word_attr(kWord, item)) {
      word_seen = true;
      continue;
    }
    others.push_back(item);
  }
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
  return syntax::fill(VELTO_TEMPLATE("len += ::velto::UnknownFields::encoded_len(&#place);"),
                      {{"place", place}});
}

Result<TokenStream> clear(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::clear(&mut #place)"),
                      {{"place", place}});
}

Result<TokenStream> is_empty(const TokenStream& place) {
  return syntax::fill(VELTO_TEMPLATE("::velto::UnknownFields::is_empty(&#place)"),
                      {{"place", place}});
}

}  // namespace velto::field::unknown_fields
