/*
 * Reads single items of the attribute language and words the errors about them. `velto_attrs`
 * flattens the attributes into items, and the `_attr` readers then each look at one item. Those
 * that return a `Result` separate three outcomes: an empty value for another path, a value, and an
 * error for the right path in a wrong form. Callers depend on this to offer an item to several
 * readers in turn. The `debug_form` overloads supply the values shown in messages about repeated
 * items.
 */
#include "field/attrs.h"

#include "syntax/number.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field {

using syntax::Error;
using syntax::Lit;

Maybe<Label> Label::from_attr(const Meta& item) {
  // A label is a bare word only; `optional = true` is no label and gives nothing.
  if (item.form != Meta::Form::Word) return std::nullopt;
  for (Label label : variants()) {
    if (item.path.is_ident(label.as_str())) return label;
  }
  return std::nullopt;
}

const char* Label::as_str() const {
  switch (value_) {
    case Optional:
      return "optional";
    case Required:
      return "required";
    case Repeated:
      return "repeated";
  }
  return "";
}

Result<std::vector<Meta>> velto_attrs(const std::vector<syntax::Attribute>& attrs) {
  std::vector<Meta> items;
  for (const syntax::Attribute& attr : attrs) {
    if (attr.meta.form != Meta::Form::List || !attr.meta.path.is_ident("velto")) continue;
    // The first attribute that does not parse ends the whole call, and items already collected are
    // dropped.
    VELTO_TRY(list, syntax::parse_meta_list(attr.meta.args));
    for (Meta& item : list)
      items.push_back(std::move(item));
  }
  return items;
}

std::string debug_form(std::uint32_t tag) {
  return std::to_string(tag);
}

std::string debug_form(bool flag) {
  return flag ? "true" : "false";
}

std::string debug_form(Label label) {
  return label.as_str();
}

std::string debug_form(const syntax::Lit& lit) {
  // The sign is kept apart from the token, so printing the token alone would show `-5` as `5`.
  return (lit.negative ? "-" : "") + syntax::print(lit.token);
}

std::string debug_form(const std::vector<std::uint32_t>& tags) {
  std::string out = "[";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(tags[i]);
  }
  return out + "]";
}

std::string debug_form(const syntax::Path& path) {
  return syntax::print(path.to_tokens());
}

std::string debug_form(const std::string& name) {
  return syntax::print(syntax::string_literal(name));
}

Error duplicate_error(std::string_view message, const std::string& first,
                      const std::string& second) {
  std::string text(message);
  text += ": ";
  text += first;
  text += " and ";
  text += second;
  return Error(std::move(text));
}

// Unlike `set_option`, the message shows no values, as both could only be `true`.
Status set_bool(bool& flag, std::string_view message) {
  if (flag) return Error(std::string(message));
  flag = true;
  return syntax::success();
}

namespace {

// Matches plain literals only. A negated number has the expression kind `NegLit` and needs
// `is_negated_integer`.
bool is_name_value(const Meta& item, Lit::Kind kind) {
  return item.form == Meta::Form::NameValue && item.value.kind == syntax::Expr::Kind::Lit &&
         item.value.lit.kind == kind;
}

Error invalid_tag_attribute(const Meta& item) {
  return Error("invalid tag attribute: " + syntax::print(item.tokens));
}

// A negated integer literal is read like the text "-digits", which no unsigned reader takes.
bool is_negated_integer(const Meta& item) {
  return item.form == Meta::Form::NameValue && item.value.kind == syntax::Expr::Kind::NegLit &&
         item.value.lit.kind == Lit::Kind::Int;
}

Result<std::uint32_t> integer_tag(const Meta& item) {
  std::string digits = item.value.lit.value;
  // Puts the sign back so that `tag = -5` reaches `parse_u32` as `-5` and is refused; without it
  // the tag would be read as 5.
  if (is_negated_integer(item)) digits.insert(0, 1, '-');
  return syntax::parse_u32(digits);
}

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// For `1, 2` the first round finds the comma at 1, reads `1` and cuts two characters; the second
// trims ` 2`, finds no comma, reads 2 and returns. An empty piece, as after a trailing comma, is
// passed to `parse_u32` and not skipped.
Result<std::vector<std::uint32_t>> tags_from_text(std::string_view text) {
  std::vector<std::uint32_t> tags;
  for (;;) {
    std::size_t comma = text.find(',');
    VELTO_TRY(tag, syntax::parse_u32(trim(text.substr(0, comma))));
    tags.push_back(tag);
    if (comma == std::string_view::npos) return tags;
    // Reached only when a comma was found; with `npos` the sum would wrap to 0 and the loop would
    // never advance.
    text.remove_prefix(comma + 1);
  }
}

Result<std::vector<std::uint32_t>> tags_from_list(const Meta& item) {
  VELTO_TRY(lits, syntax::parse_lit_list(item.args, Lit::Kind::Int));
  std::vector<std::uint32_t> tags;
  tags.reserve(lits.size());
  for (const Lit& lit : lits) {
    VELTO_TRY(tag, syntax::parse_u32(lit.value));
    tags.push_back(tag);
  }
  return tags;
}

}  // namespace

Result<Maybe<std::uint32_t>> tag_attr(const Meta& item) {
  if (!item.path.is_ident("tag")) return Maybe<std::uint32_t>();
  if (item.form == Meta::Form::List) {
    VELTO_TRY(lit, syntax::parse_single_lit(item.args, Lit::Kind::Int));
    VELTO_TRY(tag, syntax::parse_u32(lit.value));
    return Maybe<std::uint32_t>(tag);
  }
  // The quoted and the bare number share one path, since `integer_tag` works on the literal's
  // text. The negated form is let in only to fail there with the number reader's error.
  if (is_name_value(item, Lit::Kind::Str) || is_name_value(item, Lit::Kind::Int) ||
      is_negated_integer(item)) {
    VELTO_TRY(tag, integer_tag(item));
    return Maybe<std::uint32_t>(tag);
  }
  // A bare `tag` or `tag = true` ends here, with the item's tokens in the message.
  return invalid_tag_attribute(item);
}

Result<Maybe<std::vector<std::uint32_t>>> tags_attr(const Meta& item) {
  using Answer = Maybe<std::vector<std::uint32_t>>;
  if (!item.path.is_ident("tags")) return Answer();
  if (item.form == Meta::Form::List) {
    VELTO_TRY(tags, tags_from_list(item));
    return Answer(std::move(tags));
  }
  // Only a string is taken after `=`: `tags = 5` is an error, although `tag = 5` is accepted.
  if (is_name_value(item, Lit::Kind::Str)) {
    VELTO_TRY(tags, tags_from_text(item.value.lit.value));
    return Answer(std::move(tags));
  }
  return invalid_tag_attribute(item);
}

Result<Maybe<bool>> bool_attr(std::string_view key, const Meta& item) {
  if (!item.path.is_ident(key)) return Maybe<bool>();
  switch (item.form) {
    case Meta::Form::Word:
      return Maybe<bool>(true);
    case Meta::Form::List: {
      VELTO_TRY(lit, syntax::parse_single_lit(item.args, Lit::Kind::Bool));
      return Maybe<bool>(lit.bool_value);
    }
    case Meta::Form::NameValue:
      // Name-value items leave the switch for the checks below, which tell a boolean from a
      // string.
      break;
  }
  if (is_name_value(item, Lit::Kind::Bool)) return Maybe<bool>(item.value.lit.bool_value);
  if (is_name_value(item, Lit::Kind::Str)) {
    const std::string& text = item.value.lit.value;
    // The text is compared exactly, without trimming or folding case, so `" true"` and `"True"`
    // are errors.
    if (text == "true") return Maybe<bool>(true);
    if (text == "false") return Maybe<bool>(false);
    return Error("provided string was not `true` or `false`");
  }
  return Error("invalid " + std::string(key) + " attribute");
}

Result<Maybe<std::string>> string_attr(std::string_view key, const Meta& item) {
  if (!item.path.is_ident(key)) return Maybe<std::string>();
  if (is_name_value(item, Lit::Kind::Str)) return Maybe<std::string>(item.value.lit.value);
  return Error("invalid " + std::string(key) + " attribute");
}

bool word_attr(std::string_view key, const Meta& item) {
  return item.form == Meta::Form::Word && item.path.is_ident(key);
}

// Narrows the view without copying, so the result lives only as long as the text behind it. The
// `empty()` tests come first because `front()` and `back()` need a character; text of white space
// alone gives an empty view.
std::string_view trim(std::string_view text) {
  while (!text.empty() && is_white_space(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && is_white_space(text.back()))
    text.remove_suffix(1);
  return text;
}

}  // namespace velto::field
