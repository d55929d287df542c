/*
 * Builds a field's accessor functions as tokens by pairing a template with a source for its
 * variables. `methods` asks `accessors_of` for the set that fits the field's type and kind, and
 * answers empty when there is none. Otherwise it hands `expand` the set's template and a
 * `MethodVariables`, which is called back for each variable the template lists. The name printed
 * from `access` is the base for setter, appender and documentation, while the struct member is
 * reached through the untouched `access` tokens.
 */
#include "field/scalar/methods.h"

#include <string>
#include <string_view>

#include "field/scalar/templates.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

using syntax::Error;

namespace {

// One set of accessors: its template and the documentation of its two methods, in which every
// `{}` stands for the field's name.
struct Accessors {
  Helper helper;
  const char* get_doc;
  // Documents the setter or the appender, whichever the template has; null when it has only a
  // getter.
  const char* second_doc;
};

constexpr Accessors kEnumAccessors = {
    Helper::EnumAccessors,
    "Returns the enum value of `{}`, or the default if the field is set to an invalid enum value.",
    "Sets `{}` to the provided enum value."};
constexpr Accessors kOptionalEnumAccessors = {
    Helper::OptionalEnumAccessors,
    "Returns the enum value of `{}`, or the default if the field is unset or set to an invalid "
    "enum value.",
    "Sets `{}` to the provided enum value."};
constexpr Accessors kRepeatedEnumAccessors = {
    Helper::RepeatedEnumAccessors,
    "Returns an iterator which yields the valid enum values contained in `{}`.",
    "Appends the provided enum value to `{}`."};
// The null is never read: the `OptionalGetter` template lists neither `kSetDoc` nor `kPushDoc`, so
// `expand` does not ask for them.
constexpr Accessors kOptionalGetter = {
    Helper::OptionalGetter, "Returns the value of `{}`, or the default value if `{}` is unset.",
    nullptr};

// The accessors of a field of this type and kind, or nullptr.
const Accessors* accessors_of(const Field& field) {
  const bool enumeration = field.ty.value() == Ty::Enumeration;
  switch (field.kind.value()) {
    case Kind::Plain:
    case Kind::Required:
      return enumeration ? &kEnumAccessors : nullptr;
    case Kind::Optional:
      return enumeration ? &kOptionalEnumAccessors : &kOptionalGetter;
    case Kind::Repeated:
    case Kind::Packed:
      return enumeration ? &kRepeatedEnumAccessors : nullptr;
  }
  return nullptr;
}

// `text` with every `{}` replaced by `name`.
std::string format_doc(std::string_view text, std::string_view name) {
  std::string out;
  // `text` shrinks past each placeholder, so an inserted name is not searched again.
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

class MethodVariables final : public Variables {
 public:
  MethodVariables(const Field& field, const Accessors& accessors, const TokenStream& access)
      : field_(field), accessors_(accessors), access_(access), name_(syntax::print(access)) {
    // `set_r#type` is no identifier, so the raw prefix goes before names are built: `r#type` gives
    // `set_type`.
    if (name_.compare(0, 2, "r#") == 0) name_.erase(0, 2);
  }

  Result<TokenStream> get(Var var) const override;

 private:
  Result<TokenStream> named(const char* prefix) const {
    VELTO_TRY(ident, syntax::make_ident(prefix + name_));
    return syntax::single(std::move(ident));
  }

  Result<TokenStream> doc(const char* text) const {
    return syntax::single(syntax::string_literal(format_doc(text, name_)));
  }

  const Field& field_;
  const Accessors& accessors_;
  const TokenStream& access_;
  // The field's name without `r#`: `type` for `r#type`, `0` for the first positional field.
  std::string name_;
};

Result<TokenStream> MethodVariables::get(Var var) const {
  switch (var) {
    case kField:
      return access_;
    case kGet:
      // A bare number cannot name a function, so field `0` gets `get_0`; a named field's getter
      // reuses `access`, `r#type` included.
      if (is_tuple_index(name_)) return named("get_");
      return access_;
    case kSet:
      return named("set_");
    case kPush:
      return named("push_");
    case kGetDoc:
      return doc(accessors_.get_doc);
    case kSetDoc:
    case kPushDoc:
      return doc(accessors_.second_doc);
    case kEnumPath:
      return field_.ty.enum_path().to_tokens();
    case kDefault:
      // Needs no null check because the templates that list `kDefault` serve only the three
      // singular kinds; the repeated template must not list it.
      return field_.kind.default_value()->plain();
    case kRefType:
      return field_.ty.rust_ref_type();
    case kSomeArm:
      // Passing `*this` does not recurse further: both arm templates have an empty variable set.
      return expand(
          helper_index(field_.ty.is_numeric() ? Helper::SomeCopied : Helper::SomeBorrowed), *this);
    case kPlace:
    case kTag:
    case kModule:
    case kOwned:
    case kItemType:
    case kWrapper:
    case kSingle:
    case kInner:
    case kCompared:
    case kComparedDefault:
    case kReset:
    case kValue:
      break;
  }
  return Error(std::string("internal error: no accessor variable ") + var_name(var));
}

}  // namespace

Result<Maybe<TokenStream>> methods(const Field& field, const TokenStream& access) {
  const Accessors* accessors = accessors_of(field);
  if (accessors == nullptr) return Maybe<TokenStream>();
  VELTO_TRY(items,
            expand(helper_index(accessors->helper), MethodVariables(field, *accessors, access)));
  return Maybe<TokenStream>(std::move(items));
}

}  // namespace velto::field::scalar
