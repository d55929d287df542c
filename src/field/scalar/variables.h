// The variables of the scalar kind's templates, built once per record and use: every
// placeholder name of the fragment table (field/scalar/templates.h) and of the accessor
// templates (field/scalar/methods.h), and the tokens that the record gives for it. A template
// is filled with exactly the names it contains (`syntax::fill_named`), so that only what it
// uses is ever built.
#pragma once

#include <string>
#include <string_view>

#include "field/scalar/field.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

// The documentation of one set of accessors, in which every `{}` stands for the field's name:
// the getter's and that of the second method (the setter or the appender), if any.
struct AccessorDocs {
  const char* get_doc;
  const char* second_doc;
};

class Variables final : public syntax::Values {
 public:
  // The variables of a fragment on the storage `place`; `wrapper` names the Debug wrapper
  // that the Debug fragment defines.
  Variables(const Field& field, const TokenStream& place, const TokenStream& wrapper)
      : field_(field), place_(place), wrapper_(wrapper) {}
  // The variables of the accessors of the field reached through `access`, documented by
  // `docs`.
  Variables(const Field& field, const TokenStream& access, const AccessorDocs& docs);

  // "internal error: no scalar variable {name}" for a name that no template should use.
  Result<TokenStream> value(std::string_view name) const override;

 private:
  Result<TokenStream> fragment_value(std::string_view name) const;
  Result<TokenStream> accessor_value(std::string_view name) const;
  // `value` as a plain field compares it: a float by its bit pattern.
  Result<TokenStream> compared(TokenStream value) const;
  Result<TokenStream> reset() const;
  Result<TokenStream> reserve() const;
  // The identifier `prefix` + the field's name.
  Result<TokenStream> named(const char* prefix) const;
  // `text` with every `{}` replaced by the field's name, as a string literal.
  TokenStream doc(const char* text) const;

  const Field& field_;
  // The storage of a fragment, or the access of the accessors.
  const TokenStream& place_;
  const TokenStream empty_;
  const TokenStream& wrapper_ = empty_;
  const AccessorDocs* docs_ = nullptr;
  // The field's name without `r#`: `type` for `r#type`, `0` for the first positional field.
  std::string name_;
};

}  // namespace velto::field::scalar
