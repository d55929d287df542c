#include "field/scalar/fragments.h"

#include <string>
#include <utility>

#include "field/codec.h"
#include "field/scalar/debug.h"

namespace velto::field::scalar {

using syntax::Error;
using syntax::TokenTree;

namespace {

// A plain or required `string` or `bytes` field whose default holds nothing is emptied in
// place, keeping its allocation; every other singular field is assigned its owned default, so
// that a cleared message equals a new one.
bool clears_in_place(const Field& field) {
  const DefaultValue* value = field.kind.default_value();
  return !field.ty.is_numeric() && value != nullptr && value->is_empty();
}

// The operand of a float comparison by bit pattern, `::core::primitive::f32::to_bits(VALUE)`.
class BitsOperand final : public Variables {
 public:
  BitsOperand(const Ty& ty, TokenStream value) : ty_(ty), value_(std::move(value)) {}

  Result<TokenStream> get(Var var) const override {
    if (var == kItemType) return ty_.rust_type();
    if (var == kValue) return value_;
    return Error(std::string("internal error: no scalar variable ") + var_name(var));
  }

 private:
  const Ty& ty_;
  TokenStream value_;
};

// The variables of one record's fragment on one place.
class FragmentVariables final : public Variables {
 public:
  FragmentVariables(const Field& field, const TokenStream& place, const TokenStream& wrapper)
      : field_(field), place_(place), wrapper_(wrapper) {}

  Result<TokenStream> get(Var var) const override;

 private:
  // A plain float field compares the bit patterns of its value and its default: -0.0 differs
  // from 0.0 and is written, and a NaN default equals itself and is not.
  Result<TokenStream> compared(TokenStream value) const {
    if (!field_.ty.is_float()) return value;
    return expand(helper_index(Helper::CompareBits), BitsOperand(field_.ty, std::move(value)));
  }

  Result<TokenStream> typed_default() const { return default_value().typed(); }
  Result<TokenStream> owned_default() const { return default_value().owned(); }
  // Only the singular kinds use their default, and they all have one.
  const DefaultValue& default_value() const { return *field_.kind.default_value(); }

  const Field& field_;
  const TokenStream& place_;
  const TokenStream& wrapper_;
};

Result<TokenStream> FragmentVariables::get(Var var) const {
  switch (var) {
    case kPlace:
      return place_;
    case kTag:
      return syntax::single(tag_literal(field_.tag));
    case kModule:
      return syntax::single(TokenTree::ident(field_.ty.module()));
    case kOwned:
      return owned_default();
    case kItemType:
      return field_.ty.rust_type();
    case kWrapper:
      return wrapper_;
    case kSingle:
      return debug_inner(field_.ty, wrapper_);
    case kInner:
      return debug_inner(field_.ty, syntax::single(TokenTree::ident("Inner")));
    case kCompared:
      return compared(place_);
    case kComparedDefault: {
      VELTO_TRY(value, typed_default());
      return compared(std::move(value));
    }
    case kReset:
      return expand(helper_index(clears_in_place(field_) ? Helper::ClearInPlace : Helper::AssignOwned),
                    *this);
    case kValue:
    case kEnumPath:
    case kField:
    case kGet:
    case kSet:
    case kPush:
    case kGetDoc:
    case kSetDoc:
    case kPushDoc:
    case kRefType:
    case kSomeArm:
    case kDefault:
      break;
  }
  return Error(std::string("internal error: no fragment variable ") + var_name(var));
}

}  // namespace

Result<TokenStream> fragment(const Field& field, Op op, const TokenStream& place,
                             const TokenStream& wrapper) {
  return expand(fragment_index(field.kind.value(), op), FragmentVariables(field, place, wrapper));
}

}  // namespace velto::field::scalar
