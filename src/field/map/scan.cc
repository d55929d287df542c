// Reading a map field's items: tags and one map-type item, whose key and value types come as
// a string (`map = "string, int32"`) or a list of identifiers (`map(string, int32)`).
#include <string>
#include <string_view>
#include <utility>

#include "field/map/map.h"
#include "syntax/parser.h"
#include "syntax/printer.h"

namespace velto::field::map {

using syntax::Error;

namespace {

// The key and value texts of a map-type item; nothing when its form makes the kind decline.
struct EntryTexts {
  std::string key;
  std::string value;
};

Result<Maybe<EntryTexts>> texts_of_list(const Meta& item) {
  VELTO_TRY(idents, syntax::parse_ident_list(item.args));
  if (idents.size() != 2) {
    return Error("invalid map attribute: must contain key and value types");
  }
  return Maybe<EntryTexts>(EntryTexts{idents[0].text, idents[1].text});
}

// The string form splits at every comma, without trimming: the types' own reading trims.
Result<Maybe<EntryTexts>> texts_of_string(const Meta& item) {
  std::string_view text = item.value.lit.value;
  std::size_t first = text.find(',');
  if (first == std::string_view::npos) {
    return Error("invalid map attribute: must have key and value types");
  }
  std::string_view value = text.substr(first + 1);
  if (value.find(',') != std::string_view::npos) {
    return Error("invalid map attribute: " + syntax::print(item.tokens));
  }
  return Maybe<EntryTexts>(EntryTexts{std::string(text.substr(0, first)), std::string(value)});
}

Result<Maybe<EntryTexts>> entry_texts(const Meta& item) {
  switch (item.form) {
    case Meta::Form::Word:
      return Maybe<EntryTexts>();
    case Meta::Form::List:
      return texts_of_list(item);
    case Meta::Form::NameValue:
      break;
  }
  if (item.value.kind != syntax::Expr::Kind::Lit || item.value.lit.kind != syntax::Lit::Kind::Str) {
    return Maybe<EntryTexts>();
  }
  return texts_of_string(item);
}

}  // namespace

// Tags were read by the record; the first item that is neither a tag nor a map-type item (nor
// `closed`, `utf8_unchecked` or a JSON name), or a map-type item of a form without key and
// value, makes the kind decline the whole field.
Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  Attr<MapType> map_type("duplicate map type attribute");
  for (std::size_t i = 0; i < record.items().size(); ++i) {
    const ItemKind kind = record.kinds()[i];
    if (kind == ItemKind::Tag || kind == ItemKind::Closed || kind == ItemKind::Utf8Unchecked ||
        kind == ItemKind::JsonName || kind == ItemKind::ProtoName) {
      continue;
    }
    if (record.kinds()[i] != ItemKind::MapType) return decline();
    const Meta& item = record.items()[i];
    VELTO_TRY(texts, syntax::at(entry_texts(item), place_of(item)));
    if (!texts) return decline();
    VELTO_TRY(key_ty, syntax::at(key_ty_from_str(texts->key), place_of(item)));
    VELTO_TRY(value_ty, syntax::at(ValueTy::from_str(texts->value), place_of(item)));
    VELTO_CHECK(syntax::at(
        map_type.set(MapType{*MapTy::from_path(item.path), std::move(key_ty), std::move(value_ty)}),
        place_of(item)));
  }
  Maybe<std::uint32_t> resolved = record.tag() ? record.tag() : inferred_tag;
  if (!map_type.get() || !resolved) return decline();
  const MapType& found = *map_type.get();
  const bool closed = record.closed().value_or(false);
  if (closed && !found.value_ty.is_enumeration()) {
    return Error("closed attribute may only be applied to maps of enumeration values");
  }
  const bool unchecked = record.utf8_unchecked().value_or(false);
  if (unchecked && !found.value_ty.is_bytes()) {
    return Error("utf8_unchecked attribute may only be applied to maps of bytes values");
  }
  return claim(Field(found.map_ty, found.key_ty, found.value_ty, *resolved, closed, unchecked));
}

Claim new_oneof(const AttrRecord& record) {
  if (record.closed().value_or(false) && record.has(ItemKind::MapType)) {
    return Error("invalid closed attribute on oneof field");
  }
  return new_field(record, std::nullopt);
}

Maybe<syntax::Error> unclaimed_map_items(const AttrRecord& record) {
  if (!record.has(ItemKind::MapType)) return std::nullopt;
  std::vector<Meta> unknown = record.items_except(
      {ItemKind::MapType, ItemKind::Tag, ItemKind::Closed, ItemKind::Utf8Unchecked});
  if (unknown.empty()) return std::nullopt;
  return unknown_attributes(" for map field", unknown);
}

}  // namespace velto::field::map
