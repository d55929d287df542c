#include "field/scalar/variables.h"

#include <utility>

#include "field/codec.h"
#include "field/scalar/debug.h"
#include "syntax/printer.h"

namespace velto::field::scalar {

using syntax::Error;
using syntax::fill;
using syntax::TokenTree;

namespace variables {

// A plain or required `string` or `bytes` field whose default holds nothing is emptied in
// place, keeping its allocation; every other singular field is assigned its owned default, so
// that a cleared message equals a new one.
bool clears_in_place(const Field& field) {
  const DefaultValue* value = field.kind.default_value();
  return !field.ty.is_numeric() && value != nullptr && value->is_empty();
}

// `text` with every `{}` replaced by `name`.
std::string format_doc(std::string_view text, std::string_view name) {
  std::string out;
  for (std::size_t at = text.find("{}"); at != std::string_view::npos; at = text.find("{}")) {
    out.append(text.substr(0, at));
    out.append(name);
    text.remove_prefix(at + 2);
  }
  out.append(text);
  return out;
}

bool is_tuple_index(std::string_view name) {
  return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace variables

Variables::Variables(const Field& field, const TokenStream& access, const AccessorDocs& docs)
    : field_(field), place_(access), docs_(&docs), name_(syntax::print(access)) {
  if (name_.compare(0, 2, "r#") == 0) name_.erase(0, 2);
}

Result<TokenStream> Variables::value(std::string_view name) const {
  return docs_ == nullptr ? fragment_value(name) : accessor_value(name);
}

// Only the singular kinds use their default, and they all have one.
Result<TokenStream> Variables::fragment_value(std::string_view name) const {
  if (name == "place") return place_;
  if (name == "tag") return syntax::single(tag_literal(field_.tag));
  if (name == "module") return syntax::single(TokenTree::ident(field_.ty.module()));
  if (name == "compared") return compared(place_);
  if (name == "compared_default") {
    VELTO_TRY(value, field_.kind.default_value()->typed());
    return compared(std::move(value));
  }
  if (name == "reset") return reset();
  if (name == "owned") return field_.kind.default_value()->owned();
  if (name == "item_type") return field_.ty.rust_type();
  if (name == "json_codec") return field_.ty.json_codec(field_.utf8_unchecked);
  if (name == "wrapper") return wrapper_;
  if (name == "single") return debug_inner(field_.ty, wrapper_);
  if (name == "inner") return debug_inner(field_.ty, syntax::ident_stream("Inner"));
  return Error("internal error: no scalar variable " + std::string(name));
}

Result<TokenStream> Variables::accessor_value(std::string_view name) const {
  if (name == "field") return place_;
  if (name == "get") return variables::is_tuple_index(name_) ? named("get_") : place_;
  if (name == "set") return named("set_");
  if (name == "push") return named("push_");
  if (name == "get_doc") return doc(docs_->get_doc);
  if (name == "set_doc" || name == "push_doc") return doc(docs_->second_doc);
  if (name == "enum_path") return field_.ty.enum_path().to_tokens();
  if (name == "default") return field_.kind.default_value()->plain();
  if (name == "ref_type") return field_.ty.rust_ref_type();
  if (name == "some_arm") {
    return fill(field_.ty.is_numeric()
                    ? VELTO_TEMPLATE("::core::option::Option::Some(val) => val,")
                    : VELTO_TEMPLATE("::core::option::Option::Some(ref val) => &val[..],"),
                {});
  }
  return Error("internal error: no scalar variable " + std::string(name));
}

// A plain float field compares the bit patterns of its value and its default: -0.0 differs
// from 0.0 and is written, and a NaN default equals itself and is not.
Result<TokenStream> Variables::compared(TokenStream value) const {
  if (!field_.ty.is_float()) return value;
  return fill(VELTO_TEMPLATE("::core::primitive::#item_type::to_bits(#value)"),
              {{"item_type", field_.ty.rust_type()}, {"value", std::move(value)}});
}

Result<TokenStream> Variables::reset() const {
  if (variables::clears_in_place(field_)) {
    return fill(VELTO_TEMPLATE("#place.clear()"), {{"place", place_}});
  }
  VELTO_TRY(owned, field_.kind.default_value()->owned());
  return fill(VELTO_TEMPLATE("#place = #owned"), {{"place", place_}, {"owned", std::move(owned)}});
}

Result<TokenStream> Variables::named(const char* prefix) const {
  VELTO_TRY(ident, syntax::make_ident(prefix + name_));
  return syntax::single(std::move(ident));
}

TokenStream Variables::doc(const char* text) const {
  return syntax::single(syntax::string_literal(variables::format_doc(text, name_)));
}

}  // namespace velto::field::scalar
