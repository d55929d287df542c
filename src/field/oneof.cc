#include "field/oneof.h"

#include <string>
#include <utility>

#include "syntax/maybe.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field::oneof {

using syntax::Error;
using syntax::Path;

namespace {

bool is_string_value(const Meta& item) {
  return item.form == Meta::Form::NameValue && item.value.kind == syntax::Expr::Kind::Lit &&
         item.value.lit.kind == syntax::Lit::Kind::Str;
}

// The enum's path of a `oneof` item: `oneof = "path"` or `oneof(Ident)`.
Result<Path> oneof_path(const Meta& item) {
  if (is_string_value(item)) return syntax::parse_path_str(item.value.lit.value);
  if (item.form == Meta::Form::List) {
    VELTO_TRY(ident, syntax::parse_ident(item.args));
    Path path;
    path.segments.push_back({std::move(ident), {}});
    return path;
  }
  return Error("invalid oneof attribute: " + syntax::print(item.tokens));
}

}  // namespace

Claim new_field(const std::vector<Meta>& items) {
  Attr<Path> ty("duplicate oneof attribute");
  Attr<std::vector<std::uint32_t>> tags("duplicate tags attributes");
  std::vector<Meta> unknown;
  for (const Meta& item : items) {
    if (item.path.is_ident("oneof")) {
      VELTO_TRY(path, syntax::at(oneof_path(item), place_of(item)));
      VELTO_CHECK(syntax::at(ty.set(std::move(path)), place_of(item)));
      continue;
    }
    VELTO_TRY(item_tags, syntax::at(tags_attr(item), place_of(item)));
    if (item_tags) {
      VELTO_CHECK(syntax::at(tags.set(std::move(*item_tags)), place_of(item)));
      continue;
    }
    unknown.push_back(item);
  }
  if (!ty.get()) return decline();
  if (!unknown.empty()) return unknown_attributes(" for message field", unknown);
  if (!tags.get()) return Error("oneof field is missing a tags attribute");
  return claim(Field(*ty.get(), *tags.get()));
}

ExpectedType Field::expected_type() const {
  return {"oneof", "Option<_>"};
}

Result<TokenStream> Field::encode(const TokenStream& place) const {
  return syntax::fill(VELTO_TEMPLATE("if let Some(ref oneof) = #place { oneof.encode(buf) }"),
                      {{"place", place}});
}

Result<TokenStream> Field::merge(const TokenStream& place) const {
  return syntax::fill(VELTO_TEMPLATE("#ty::merge(#place, tag, wire_type, buf, ctx)"),
                      {{"ty", ty_.to_tokens()}, {"place", place}});
}

Result<TokenStream> Field::encoded_len(const TokenStream& place) const {
  return syntax::fill(VELTO_TEMPLATE("#place.as_ref().map_or(0, #ty::encoded_len)"),
                      {{"place", place}, {"ty", ty_.to_tokens()}});
}

Result<TokenStream> Field::clear(const TokenStream& place) const {
  return syntax::fill(VELTO_TEMPLATE("#place = ::core::option::Option::None"), {{"place", place}});
}

Result<Maybe<TokenStream>> Field::merge_guard() const {
  VELTO_TRY(guard,
            syntax::fill(VELTO_TEMPLATE("#ty::TAGS.contains(&tag)"), {{"ty", ty_.to_tokens()}}));
  return Maybe<TokenStream>(std::move(guard));
}

}  // namespace velto::field::oneof
