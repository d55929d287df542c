// The default value of a scalar field: the value a new message holds, the value at which a
// plain field is not written, the value that clearing restores and that the getters of an
// absent optional field return. It comes from the field's `default` attribute, read once the
// field's type is known, or is the type's zero value; and it is written into generated code in
// three forms: plain, typed (for comparing and assigning) and owned (a field's initial value).
#pragma once

#include <cstdint>
#include <string>

#include "field/scalar/ty.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::field::scalar {

class DefaultValue {
 public:
  enum Kind : std::uint8_t { F64, F32, I32, I64, U32, U64, Bool, String, Bytes, Enumeration, Path };

  // The literal of a `default = <literal>` item, kept unread until the field's type is known;
  // nothing for an item of another path. `default` as a word, as a list or with a value that
  // is no literal fails with "invalid default value attribute: {item}".
  static Result<Maybe<syntax::Lit>> from_attr(const Meta& item);
  // The zero value of `ty`: 0, false, empty, or `ENUM::default()` for an enumeration.
  static DefaultValue new_default(const Ty& ty);
  // The value of type `ty` that `lit` gives, by the literal's kind and suffix; a string
  // literal may hold any of the other forms, a negative number, or `inf`, `-inf` and `nan`
  // for floats, or a variant name for an enumeration.
  static Result<DefaultValue> from_lit(const Ty& ty, const syntax::Lit& lit);

  // True for a `String` or `Bytes` value without content.
  bool is_empty() const { return (kind_ == String || kind_ == Bytes) && text_.empty(); }

  // `1.5f32`, `-7i64`, `true`, `"text"`, `b"bytes" as &[u8]`, `ENUM::VALUE`, or a constant
  // path such as `::core::f64::NAN`. A float that is not finite fails with
  // "Invalid float literal {value}".
  Result<TokenStream> plain() const;
  // The plain form, an enumeration value cast with `as i32`: the form that a stored field is
  // compared with and assigned.
  Result<TokenStream> typed() const;
  // The typed form, except that text and bytes convert into the field's owned type
  // (`"text".into()`, `b"bytes".as_ref().into()`), or are made empty when they hold nothing.
  Result<TokenStream> owned() const;

 private:
  explicit DefaultValue(Kind kind) : kind_(kind) {}
  static DefaultValue of_signed(Kind kind, std::int64_t value);
  static DefaultValue of_unsigned(Kind kind, std::uint64_t value);
  static DefaultValue of_float(Kind kind, double value);
  static DefaultValue of_bool(bool value);
  static DefaultValue of_text(Kind kind, std::string text);
  static DefaultValue of_tokens(Kind kind, TokenStream tokens);

  // The value of the numeric kind `kind` (F64 to U64) that `digits` give.
  static Result<DefaultValue> of_number(Kind kind, const std::string& digits);
  // A literal of any kind but a string, with its minus sign where it has one.
  static Result<DefaultValue> from_plain_lit(const Ty& ty, const syntax::Lit& lit);
  static Result<DefaultValue> from_string_lit(const Ty& ty, const syntax::Lit& lit);
  // The text after the minus sign of a string default, read as `magnitude`: the negated value
  // for signed integer and float types, or nothing when the negative rule does not apply.
  static Result<Maybe<DefaultValue>> from_negated(const Ty& ty, const syntax::Lit& magnitude);

  Kind kind_;
  std::int64_t signed_ = 0;     // I32, I64
  std::uint64_t unsigned_ = 0;  // U32, U64
  double float_ = 0;            // F64, F32 (a float held exactly)
  bool bool_ = false;           // Bool
  std::string text_;            // String: the text; Bytes: the bytes
  TokenStream tokens_;          // Enumeration: the value's expression; Path: the constant
};

}  // namespace velto::field::scalar
