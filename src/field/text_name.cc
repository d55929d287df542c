/*
 * Derives names by plain ASCII rules, with no locale and no error path: input that fits no rule is
 * passed through. Both inferring functions strip `r#` first, so a raw identifier and its bare form
 * give the same name.
 */
#include "field/text_name.h"

#include "syntax/printer.h"

namespace velto::field {

namespace text_name {

bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool is_lower_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string_view without_raw(std::string_view ident) {
  if (ident.substr(0, 2) == "r#") ident.remove_prefix(2);
  return ident;
}

}  // namespace text_name

std::string inferred_field_name(std::string_view ident) {
  ident = text_name::without_raw(ident);
  if (!ident.empty() && ident[0] >= '0' && ident[0] <= '9') return "_" + std::string(ident);
  return std::string(ident);
}

std::string inferred_variant_name(std::string_view ident) {
  ident = text_name::without_raw(ident);
  std::string name;
  for (std::size_t i = 0; i < ident.size(); ++i) {
    const char c = ident[i];
    // The test on `i` keeps a leading capital from gaining an underscore and makes `ident[i - 1]`
    // valid. In `Foo_Bar` the `B` follows `_`, so neither condition holds and the result is
    // `foo_bar`.
    if (text_name::is_upper(c) && i > 0) {
      // A word starts at a capital after a lowercase letter or a digit, and at the last
      // capital of a run that a lowercase letter follows (`HTTPServer`).
      const bool after_lower = text_name::is_lower_or_digit(ident[i - 1]);
      // For `HTTPServer`, `S` follows `P` and precedes `e`, giving `http_server`; a final capital
      // has no successor, so `FieldID` becomes `field_id`.
      const bool ends_run = text_name::is_upper(ident[i - 1]) && i + 1 < ident.size() &&
                            ident[i + 1] >= 'a' && ident[i + 1] <= 'z';
      if (after_lower || ends_run) name += '_';
    }
    name += text_name::is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return name;
}

std::string text_field_name(std::string field_name, bool group, const std::string& type_name) {
  // Equal lengths are required before the loop, which keeps `field_name[i]` in range.
  if (!group || type_name.size() != field_name.size()) return field_name;
  for (std::size_t i = 0; i < type_name.size(); ++i) {
    char c = type_name[i];
    if (text_name::is_upper(c)) c = static_cast<char>(c - 'A' + 'a');
    if (c != field_name[i]) return field_name;
  }
  return type_name;
}

std::string last_type_ident(const std::vector<syntax::TokenTree>& ty) {
  std::string last;
  for (const syntax::TokenTree& token : ty) {
    if (token.is_ident()) last = syntax::print(syntax::TokenStream{token});
  }
  return std::string(text_name::without_raw(last));
}

}  // namespace velto::field
