/*
 * Produces the wrapper definitions through which scalar values print. For a single value,
 * debug_inner chooses between the enumeration and the identity helper and expands that template
 * with the variables below; for a whole field, debug goes through fragment with an empty place,
 * since a definition refers to no stored field.
 */
#include "field/scalar/debug.h"

#include <string>

#include "field/scalar/fragments.h"
#include "field/scalar/templates.h"

namespace velto::field::scalar {

namespace {

// Holds references to the type and the wrapper name, so an instance must not outlive them;
// debug_inner creates it as a temporary for one expand call.
class WrapperVariables final : public Variables {
 public:
  WrapperVariables(const Ty& ty, const TokenStream& wrapper) : ty_(ty), wrapper_(wrapper) {}

  Result<TokenStream> get(Var var) const override {
    if (var == kWrapper) return wrapper_;
    if (var == kEnumPath) return ty_.enum_path().to_tokens();
    return syntax::Error(std::string("internal error: no wrapper variable ") + var_name(var));
  }

 private:
  const Ty& ty_;
  const TokenStream& wrapper_;
};

}  // namespace

Result<TokenStream> debug_inner(const Ty& ty, const TokenStream& wrapper) {
  const Helper helper =
      ty.value() == Ty::Enumeration ? Helper::EnumWrapper : Helper::IdentityWrapper;
  return expand(helper_index(helper), WrapperVariables(ty, wrapper));
}

Result<TokenStream> debug(const Field& field, const TokenStream& wrapper) {
  return fragment(field, Op::Debug, TokenStream{}, wrapper);
}

}  // namespace velto::field::scalar
