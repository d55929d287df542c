/*
 * Turns the attribute record of a struct field or oneof variant into a scalar Field, then answers
 * requests for that field's code. new_field and new_oneof wrap the two readers as a Claim;
 * read_oneof goes through read first and then narrows the kind. read checks unknown items, tag,
 * flags, default and kind in that order, and the first failure is the error reported. A finished
 * Field passes its requests on to fragment, methods and closed_merge, except that the Debug
 * expression is put together here.
 */
#include "field/scalar/field.h"

#include <utility>

#include "field/field.h"
#include "field/scalar/debug.h"
#include "field/scalar/fragments.h"
#include "field/scalar/methods.h"
#include "field/type_fit.h"

namespace velto::field::scalar {

using syntax::Error;
using syntax::Lit;

namespace {

// The kind that the label and the `packed` flag give, checked against the type and against a
// declared default.
Result<Kind> choose_kind(const AttrRecord& record, const Ty& ty, DefaultValue default_value) {
  const Maybe<Label>& label = record.label();
  const Maybe<bool>& packed = record.packed();
  const bool repeated = label == Label::Repeated;
  const bool packed_true = packed.value_or(false);
  // Only a true flag is refused, so packed = false passes on a singular field and changes nothing
  // there.
  if (!repeated && packed_true) {
    return Error("packed attribute may only be applied to repeated fields");
  }
  if (repeated && packed_true && !ty.is_numeric()) {
    return Error("packed attribute may only be applied to numeric types");
  }
  // The test looks at the record rather than at default_value, because read always passes a value,
  // the type's own default when none was declared.
  if (repeated && record.default_lit()) {
    return Error("repeated fields may not have a default value");
  }
  if (!label) return Kind::plain(std::move(default_value));
  switch (*label) {
    case Label::Optional:
      return Kind::optional(std::move(default_value));
    case Label::Required:
      return Kind::required(std::move(default_value));
    case Label::Repeated:
      break;
  }
  // Without a flag the type decides: a repeated int32 becomes Packed and a repeated string
  // Repeated, while packed = false makes the int32 Repeated as well. A true flag on a type that is
  // not numeric has already failed above.
  const bool pack = packed ? *packed : ty.is_numeric();
  return pack ? Kind::packed() : Kind::repeated();
}

}  // namespace

Result<Maybe<Field>> Field::read(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  // This comes before the check for unknown items, so a record without a scalar type is declined
  // instead of failing on items that belong to another kind.
  if (!record.ty()) return Maybe<Field>();
  std::vector<Meta> unknown = record.items_except(
      {ItemKind::Type, ItemKind::Packed, ItemKind::Closed, ItemKind::Utf8Unchecked, ItemKind::Tag,
       ItemKind::Label, ItemKind::Default});
  if (!unknown.empty()) return unknown_attributes("", unknown);
  VELTO_TRY(tag, resolve_tag(record.tag(), inferred_tag, "missing tag attribute"));
  const Ty& ty = *record.ty();
  const bool closed = record.closed().value_or(false);
  if (closed && ty.value() != Ty::Enumeration) {
    return Error("closed attribute may only be applied to enumeration fields");
  }
  const bool unchecked = record.utf8_unchecked().value_or(false);
  if (unchecked && ty.value() != Ty::Bytes) {
    return Error("utf8_unchecked attribute may only be applied to bytes fields");
  }
  const Maybe<Lit>& lit = record.default_lit();
  // A declared literal is read against the type, so one that does not fit fails here, before
  // choose_kind can object to a default on a repeated field.
  VELTO_TRY(default_value, lit ? DefaultValue::from_lit(ty, *lit)
                               : Result<DefaultValue>(DefaultValue::new_default(ty)));
  VELTO_TRY(kind, choose_kind(record, ty, std::move(default_value)));
  return Maybe<Field>(Field(ty, std::move(kind), tag, closed, unchecked));
}

Result<Maybe<Field>> Field::read_oneof(const AttrRecord& record) {
  // No inferred tag is offered, so a variant has to state its own.
  VELTO_TRY(field, read(record, std::nullopt));
  if (!field) return std::move(field);
  switch (field->kind.value()) {
    case Kind::Plain:
      // The pointer is not null, since a Plain kind is built with a default. The default is copied
      // into the argument before the assignment replaces the kind that holds it.
      field->kind = Kind::required(*field->kind.default_value());
      return std::move(field);
    case Kind::Required:
      return Error("invalid required attribute on oneof field");
    case Kind::Optional:
      return Error("invalid optional attribute on oneof field");
    case Kind::Repeated:
    case Kind::Packed:
      return Error("invalid repeated attribute on oneof field");
  }
  return std::move(field);
}

Result<TokenStream> Field::fragment(Operation operation, const TokenStream& place) const {
  if (operation != Operation::Debug) return scalar::fragment(*this, operation, place);
  // A single value that is no enumeration prints as itself: no wrapper to define.
  bool single = kind.value() == Kind::Plain || kind.value() == Kind::Required;
  if (single && ty.value() != Ty::Enumeration) return model_debug(place);
  // The definitions and the expression around them must use the same name, or the expression would
  // construct a type that is not defined.
  const TokenStream name = syntax::single(syntax::TokenTree::ident("ScalarWrapper"));
  VELTO_TRY(definitions, scalar::debug(*this, name));
  return wrapped_debug(std::move(definitions), name, place);
}

Result<Maybe<TokenStream>> Field::methods(const TokenStream& access) const {
  return scalar::methods(*this, access);
}

Result<Maybe<TokenStream>> Field::merge_keeping_unknown(const TokenStream& place,
                                                        const TokenStream& unknown) const {
  if (!closed) return Maybe<TokenStream>();
  VELTO_TRY(merge, scalar::closed_merge(*this, place, unknown));
  return Maybe<TokenStream>(std::move(merge));
}

ExpectedType Field::expected_type() const {
  const std::string stored = short_type(ty.rust_type());
  // as_str gives "enum", which is not the word written in an attribute, so "enumeration" is put in
  // by hand.
  const std::string word = ty.value() == Ty::Enumeration ? "enumeration" : ty.as_str();
  switch (kind.value()) {
    case Kind::Plain:
    case Kind::Required:
      return {word, stored};
    case Kind::Optional:
      return {"optional " + word, "Option<" + stored + ">"};
    case Kind::Repeated:
    case Kind::Packed:
      break;
  }
  return {"repeated " + word, "Vec<" + stored + ">"};
}

namespace {

// Keeps the three outcomes of a read apart. The error has to be taken before value() is looked at,
// and an empty value is a decline, not a failure.
Claim claim_of(Result<Maybe<Field>> read) {
  if (!read.ok()) return read.take_error();
  if (!read.value()) return decline();
  return claim(std::move(*read.value()));
}

}  // namespace

Claim new_field(const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  return claim_of(Field::read(record, inferred_tag));
}

Claim new_oneof(const AttrRecord& record) {
  return claim_of(Field::read_oneof(record));
}

}  // namespace velto::field::scalar
