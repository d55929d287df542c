/*
 * Turns a message field's attribute record into a claimed field, and that field into the generated
 * Rust code that handles it. The claim takes the enum's path and the tag list out of the record,
 * and everything built later comes from those two values and the `place` it is given. Fragments
 * that write open the option and call a method on the member inside, while those that read hand
 * the whole option to a function of the enum. The listed tags appear in no fragment: they are
 * compared with the enum's own tags by a separate check that runs when the generated code
 * compiles.
 */
#include "field/oneof.h"

#include <string>
#include <utility>

#include "field/codec.h"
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
  // The string is parsed as a whole path, so `oneof = "body::Kind<T>"` can name modules and
  // generic arguments. The list form takes one identifier, which becomes a path of a single
  // segment.
  if (is_string_value(item)) return syntax::parse_path_str(item.value.lit.value);
  if (item.form == Meta::Form::List) {
    VELTO_TRY(ident, syntax::parse_ident(item.args));
    Path path;
    path.segments.push_back({std::move(ident), {}});
    return path;
  }
  return Error("invalid oneof attribute: " + syntax::print(item.tokens));
}

// How many tags of a list a mismatch's text shows; the runtime's `oneof_tags::SHOWN_TAGS`
// abbreviates the enum's list alike.
constexpr std::size_t shown_tags = 20;

// `tags` in decimal separated by ", ", abbreviated after `shown_tags` as ", ... (N tags)".
std::string shown(const std::vector<std::uint32_t>& tags) {
  std::string text;
  // With the 22 tags 1 to 22 the loop stops after 20 and the text ends in "19, 20, ... (22 tags)".
  // A list of exactly 20 is written in full, without the ending.
  for (std::size_t i = 0; i < tags.size() && i < shown_tags; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(tags[i]);
  }
  if (tags.size() > shown_tags) text += ", ... (" + std::to_string(tags.size()) + " tags)";
  return text;
}

// The path as an expression names it: generic arguments in turbofish form (`Body::<T>`), so
// that `PATH::merge(...)` parses whatever the path holds.
TokenStream expression_path(const Path& path) {
  Path turbofish = path;
  for (syntax::PathSegment& segment : turbofish.segments) {
    // A segment without arguments, or whose arguments do not open with `<`, stays as written.
    if (segment.arguments.empty() || !segment.arguments[0].is_punct('<')) continue;
    TokenStream arguments;
    // Joint spacing ties the first colon to the second, so that the two read as one `::`.
    arguments.push_back(syntax::TokenTree::punct(':', syntax::Spacing::Joint));
    arguments.push_back(syntax::TokenTree::punct(':'));
    syntax::append(arguments, std::move(segment.arguments));
    segment.arguments = std::move(arguments);
  }
  return turbofish.to_tokens();
}

// True for arguments on any segment, not just the last: `a<T>::Kind` counts as well.
bool has_generic_arguments(const Path& path) {
  for (const syntax::PathSegment& segment : path.segments) {
    if (!segment.arguments.empty()) return true;
  }
  return false;
}

}  // namespace

// The scan covers the whole record before the claim is decided, so a malformed or repeated `tags`
// item fails even where no `oneof` item follows.
Claim new_field(const AttrRecord& record) {
  Attr<Path> ty("duplicate oneof attribute");
  Attr<std::vector<std::uint32_t>> tags("duplicate tags attributes");
  for (std::size_t i = 0; i < record.items().size(); ++i) {
    const Meta& item = record.items()[i];
    // `kinds()` runs parallel to `items()`: the same index gives an item and its classification.
    if (record.kinds()[i] == ItemKind::Oneof) {
      VELTO_TRY(path, syntax::at(oneof_path(item), place_of(item)));
      VELTO_CHECK(syntax::at(ty.set(std::move(path)), place_of(item)));
    } else if (record.kinds()[i] == ItemKind::Tags) {
      VELTO_TRY(item_tags, syntax::at(tags_attr(item), place_of(item)));
      VELTO_CHECK(syntax::at(tags.set(std::move(*item_tags)), place_of(item)));
    }
  }
  // Without a `oneof` item the field is declined, not refused, even if it lists tags. Past this
  // point the field belongs to this kind and what is wrong with it is an error.
  if (!ty.get()) return decline();
  std::vector<Meta> unknown = record.items_except({ItemKind::Oneof, ItemKind::Tags});
  // Unknown items are reported ahead of missing tags, so a record with both problems gets this
  // message.
  if (!unknown.empty()) return unknown_attributes(" for message field", unknown);
  if (!tags.get()) return Error("oneof field is missing a tags attribute");
  return claim(Field(*ty.get(), *tags.get()));
}

ExpectedType Field::expected_type() const {
  return {"oneof", "Option<_>"};
}

// The templates use `buf`, `lengths`, `len`, `tag`, `wire_type`, `ctx`, `name` and `p` as free
// names, which the function around the fragment has to define.
Result<TokenStream> Field::fragment(Operation operation, const TokenStream& place) const {
  switch (operation) {
    case Operation::Encode:
      return syntax::fill(
          VELTO_TEMPLATE("if let Some(ref oneof) = #place { oneof.encode_in(buf, lengths) }"),
          {{"place", place}});
    case Operation::Merge:
      // Merging starts from the enum and not from a member, because the option can still be `None`
      // when the first tag arrives.
      return syntax::fill(VELTO_TEMPLATE("#ty::merge(#place, tag, wire_type, buf, ctx)"),
                          {{"ty", expression_path(ty_)}, {"place", place}});
    case Operation::EncodedLen:
      return syntax::fill(
          VELTO_TEMPLATE(
              "if let Some(ref oneof) = #place { len += oneof.encoded_len_in(lengths); }"),
          {{"place", place}});
    case Operation::Clear:
      return syntax::fill(VELTO_TEMPLATE("#place = ::core::option::Option::None"),
                          {{"place", place}});
    case Operation::Default:
      return model_default();
    case Operation::TextPrint:
      return syntax::fill(VELTO_TEMPLATE("if let Some(ref oneof) = #place { oneof.print_text(p) }"),
                          {{"place", place}});
    case Operation::TextMerge:
      return syntax::fill(VELTO_TEMPLATE("#ty::merge_text(#place, name, p)"),
                          {{"ty", expression_path(ty_)}, {"place", place}});
    case Operation::Json:
      // The path stands in type position here, inside `<...>`, so it goes in as written and needs
      // no turbofish.
      return syntax::fill(
          VELTO_TEMPLATE("::velto::json::__private::Oneof::<#ty>(::core::marker::PhantomData)"),
          {{"ty", ty_.to_tokens()}});
    case Operation::Debug:
      break;
  }
  return model_debug(place);
}

Result<Maybe<TokenStream>> Field::merge_guard() const {
  VELTO_TRY(guard, syntax::fill(VELTO_TEMPLATE("#ty::TAGS.contains(&tag)"),
                                {{"ty", expression_path(ty_)}}));
  return Maybe<TokenStream>(std::move(guard));
}

// Passes the same arguments as the `Merge` fragment, with `unknown` added at the end.
Result<Maybe<TokenStream>> Field::merge_keeping_unknown(const TokenStream& place,
                                                        const TokenStream& unknown) const {
  VELTO_TRY(
      merge,
      syntax::fill(VELTO_TEMPLATE("#ty::merge_keeping_unknown(#place, tag, wire_type, buf, ctx, "
                                  "#unknown)"),
                   {{"ty", expression_path(ty_)}, {"place", place}, {"unknown", unknown}}));
  return Maybe<TokenStream>(std::move(merge));
}

Result<Maybe<TagCheck>> Field::tag_check(std::string_view message, std::string_view field) const {
  // The text keeps the tags in the order written and stops before the enum's own tags, which are
  // not known here. `Mismatch` receives it together with the enum's constant.
  std::string context = "message " + std::string(message) + ": oneof field " + std::string(field) +
                        " lists tags " + shown(tags_) + " but the variants of " +
                        syntax::print(ty_.to_tokens()) + " carry tags ";
  // The list is compared in ascending order to match the sorted constant: `tags = "3, 1, 2"` is
  // checked as 1, 2, 3. A panic in constant evaluation can format just one string through `"{}"`,
  // which is why the whole message is assembled first and passed with `as_str()`.
  VELTO_TRY(expression,
            syntax::fill(VELTO_TEMPLATE(R"(
      if !::velto::oneof_tags::same(&[#listed], #ty::__VELTO_VARIANT_TAGS) {
        ::core::panic!("{}", ::velto::oneof_tags::Mismatch::new(
            #context, #ty::__VELTO_VARIANT_TAGS).as_str())
      })"),
                         {{"listed", tag_literals(ascending(tags_))},
                          {"ty", expression_path(ty_)},
                          {"context", syntax::single(syntax::string_literal(context))}}));
  // The flag is true for a path such as `Body<T>` and false for `a::Body`.
  return Maybe<TagCheck>(TagCheck{std::move(expression), has_generic_arguments(ty_)});
}

}  // namespace velto::field::oneof
