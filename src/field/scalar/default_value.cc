/*
 * Reads default values from attribute literals and writes them back as Rust expressions. from_attr
 * keeps the literal unread, from_lit later interprets it for the field's type, and new_default
 * supplies the zero value where none was declared. String literals take a longer path, in which
 * special float words, a negated number and an ordinary literal are tried in that order. The
 * resulting kind says which stored member is meaningful, and plain, typed and owned choose their
 * output by it.
 */
#include "field/scalar/default_value.h"

#include <limits>
#include <utility>

#include "field/attrs.h"
#include "syntax/number.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

using syntax::Error;
using syntax::Lit;
using syntax::TokenTree;

namespace {

// The integer types that read an integer literal of their own suffix.
enum class IntGroup { I32, I64, U32, U64, None };

// Groups by the Rust type that holds the value, not by the wire encoding: sint32 and sfixed32 both
// accept a literal with the suffix `i32`, as int32 does.
IntGroup int_group(const Ty& ty) {
  switch (ty.value()) {
    case Ty::Int32:
    case Ty::Sint32:
    case Ty::Sfixed32:
      return IntGroup::I32;
    case Ty::Int64:
    case Ty::Sint64:
    case Ty::Sfixed64:
      return IntGroup::I64;
    case Ty::Uint32:
    case Ty::Fixed32:
      return IntGroup::U32;
    case Ty::Uint64:
    case Ty::Fixed64:
      return IntGroup::U64;
    case Ty::Double:
    case Ty::Float:
    case Ty::Bool:
    case Ty::String:
    case Ty::Bytes:
    case Ty::Enumeration:
      return IntGroup::None;
  }
  return IntGroup::None;
}

// A literal without suffix fits every suffix.
bool fits(const Lit& lit, std::string_view suffix) {
  return lit.suffix.empty() || lit.suffix == suffix;
}

// The literal's number as text, with its minus sign.
std::string signed_digits(const Lit& lit) {
  // The literal keeps its sign apart from its digits, so the two are joined before parsing:
  // `negative` with the value "7" gives "-7".
  return lit.negative ? "-" + lit.value : lit.value;
}

// The enum's path followed by `::`, ahead of one of its items.
TokenStream enum_member(const Ty& ty) {
  TokenStream tokens = ty.enum_path().to_tokens();
  // Joint spacing ties the first colon to the second, so that the pair reads as one `::` and not
  // as two separate colons.
  tokens.push_back(TokenTree::punct(':', syntax::Spacing::Joint));
  tokens.push_back(TokenTree::punct(':'));
  return tokens;
}

Error invalid_default(const Lit& lit) {
  return Error("invalid default value: " + field::debug_form(lit));
}

// `::core::f32::INFINITY` and its siblings.
Result<TokenStream> float_constant(const Ty& ty, const char* constant) {
  return syntax::fill(
      VELTO_TEMPLATE("::core::#float::#constant"),
      {{"float", ty.rust_type()}, {"constant", syntax::single(TokenTree::ident(constant))}});
}

// The constant that a float type's string default `inf`, `-inf` or `nan` names, or nothing.
Result<Maybe<TokenStream>> float_word(const Ty& ty, std::string_view word) {
  using Answer = Maybe<TokenStream>;
  const char* constant = word == "inf"    ? "INFINITY"
                         : word == "-inf" ? "NEG_INFINITY"
                         : word == "nan"  ? "NAN"
                                          : nullptr;
  // The words match exactly, so "Inf" or "infinity" gives nothing here and the caller goes on to
  // try the text as a literal.
  if (constant == nullptr) return Answer();
  VELTO_TRY(tokens, float_constant(ty, constant));
  return Answer(std::move(tokens));
}

}  // namespace

// The of_ functions each fill the one member that belongs to the given kind and leave the others
// at their initial values. The kind must match the member, because plain picks the member to print
// by the kind alone.
DefaultValue DefaultValue::of_signed(Kind kind, std::int64_t value) {
  DefaultValue d(kind);
  d.signed_ = value;
  return d;
}

DefaultValue DefaultValue::of_unsigned(Kind kind, std::uint64_t value) {
  DefaultValue d(kind);
  d.unsigned_ = value;
  return d;
}

DefaultValue DefaultValue::of_float(Kind kind, double value) {
  DefaultValue d(kind);
  d.float_ = value;
  return d;
}

DefaultValue DefaultValue::of_bool(bool value) {
  DefaultValue d(Bool);
  d.bool_ = value;
  return d;
}

DefaultValue DefaultValue::of_text(Kind kind, std::string text) {
  DefaultValue d(kind);
  d.text_ = std::move(text);
  return d;
}

DefaultValue DefaultValue::of_tokens(Kind kind, TokenStream tokens) {
  DefaultValue d(kind);
  d.tokens_ = std::move(tokens);
  return d;
}

Result<Maybe<Lit>> DefaultValue::from_attr(const Meta& item) {
  if (!item.path.is_ident("default")) return Maybe<Lit>();
  if (item.form == Meta::Form::NameValue && item.value.kind == syntax::Expr::Kind::Lit) {
    // The literal is not checked against a type here, because the item that names the type may
    // come after `default` in the list.
    return Maybe<Lit>(item.value.lit);
  }
  return Error("invalid default value attribute: " + syntax::print(item.tokens));
}

DefaultValue DefaultValue::new_default(const Ty& ty) {
  switch (ty.value()) {
    case Ty::Double:
      return of_float(F64, 0);
    case Ty::Float:
      return of_float(F32, 0);
    case Ty::Int32:
    case Ty::Sint32:
    case Ty::Sfixed32:
      return of_signed(I32, 0);
    case Ty::Int64:
    case Ty::Sint64:
    case Ty::Sfixed64:
      return of_signed(I64, 0);
    case Ty::Uint32:
    case Ty::Fixed32:
      return of_unsigned(U32, 0);
    case Ty::Uint64:
    case Ty::Fixed64:
      return of_unsigned(U64, 0);
    case Ty::Bool:
      return of_bool(false);
    case Ty::String:
      return of_text(String, "");
    case Ty::Bytes:
      return of_text(Bytes, "");
    // The zero value of an enumeration is not known as a number, so it is kept as the call
    // `ENUM::default()`, which the generated code evaluates.
    case Ty::Enumeration: {
      TokenStream tokens = enum_member(ty);
      tokens.push_back(TokenTree::ident("default"));
      tokens.push_back(TokenTree::group(syntax::Delimiter::Parenthesis, {}));
      return of_tokens(Enumeration, std::move(tokens));
    }
  }
  return of_signed(I32, 0);
}

Result<DefaultValue> DefaultValue::from_lit(const Ty& ty, const Lit& lit) {
  if (lit.kind == Lit::Kind::Str) return from_string_lit(ty, lit);
  return from_plain_lit(ty, lit);
}

// Tries the literal against `ty` by its kind and suffix. A literal that fits no branch, such as
// `5i64` for an int32 field or `true` for a string field, ends at invalid_default; one that fits
// but whose digits do not parse returns the parser's own error.
Result<DefaultValue> DefaultValue::from_plain_lit(const Ty& ty, const Lit& lit) {
  const std::string digits = signed_digits(lit);
  switch (lit.kind) {
    case Lit::Kind::Int: {
      const IntGroup group = int_group(ty);
      if (group == IntGroup::I32 && fits(lit, "i32")) {
        VELTO_TRY(value, syntax::parse_i32(digits));
        return of_signed(I32, value);
      }
      if (group == IntGroup::I64 && fits(lit, "i64")) {
        VELTO_TRY(value, syntax::parse_i64(digits));
        return of_signed(I64, value);
      }
      if (group == IntGroup::U32 && fits(lit, "u32")) {
        VELTO_TRY(value, syntax::parse_u32(digits));
        return of_unsigned(U32, value);
      }
      if (group == IntGroup::U64 && fits(lit, "u64")) {
        VELTO_TRY(value, syntax::parse_u64(digits));
        return of_unsigned(U64, value);
      }
      // A float field may be given a whole number: `default = 5` on a float field is stored as 5
      // and printed with the suffix `f32`.
      if (ty.value() == Ty::Float) {
        VELTO_TRY(value, syntax::parse_f32(digits));
        return of_float(F32, value);
      }
      if (ty.value() == Ty::Double) {
        VELTO_TRY(value, syntax::parse_f64(digits));
        return of_float(F64, value);
      }
      break;
    }
    case Lit::Kind::Float:
      if (ty.value() == Ty::Float && fits(lit, "f32")) {
        VELTO_TRY(value, syntax::parse_f32(digits));
        return of_float(F32, value);
      }
      if (ty.value() == Ty::Double && fits(lit, "f64")) {
        VELTO_TRY(value, syntax::parse_f64(digits));
        return of_float(F64, value);
      }
      break;
    case Lit::Kind::Bool:
      if (ty.value() == Ty::Bool) return of_bool(lit.bool_value);
      break;
    case Lit::Kind::ByteStr:
      if (ty.value() == Ty::Bytes) return of_text(Bytes, lit.value);
      break;
    case Lit::Kind::Str:
    case Lit::Kind::CStr:
    case Lit::Kind::Byte:
    case Lit::Kind::Char:
      break;
  }
  return invalid_default(lit);
}

// Reads the magnitude, negates it and narrows the result. It has three outcomes: a value, an error
// when a fitting literal is out of range, and nothing when the type is neither a signed integer
// nor a float or the suffix does not fit, which lets the caller try the whole text instead.
Result<Maybe<DefaultValue>> DefaultValue::from_negated(const Ty& ty, const Lit& magnitude) {
  using Answer = Maybe<DefaultValue>;
  const std::string digits = signed_digits(magnitude);
  const bool integer = magnitude.kind == Lit::Kind::Int;
  const IntGroup group = int_group(ty);
  if (integer && group == IntGroup::I32 && fits(magnitude, "i32")) {
    // Negated in 64 bits, so that the magnitude of the smallest 32-bit value fits.
    VELTO_TRY(value, syntax::parse_i64(digits));
    // The smallest 64-bit value has no positive counterpart, and negating it would overflow, which
    // is undefined in C++. It can arise when the magnitude carries a minus sign of its own.
    if (value == std::numeric_limits<std::int64_t>::min()) {
      return Error("out of range integral type conversion attempted");
    }
    VELTO_TRY(narrowed, syntax::narrow_i32(-value));
    return Answer(of_signed(I32, narrowed));
  }
  if (integer && group == IntGroup::I64 && fits(magnitude, "i64")) {
    // The wider type is needed for the smallest value: in "-9223372036854775808" the magnitude is
    // one more than the largest 64-bit signed integer, and it fits only once it has been negated.
    VELTO_TRY(value, syntax::parse_i128(digits));
    VELTO_TRY(narrowed, syntax::narrow_i64(syntax::negate(value)));
    return Answer(of_signed(I64, narrowed));
  }
  // An integer literal serves a float type only without a suffix, while a float literal may carry
  // the suffix of that type: for a float field "-5" and "-1.5f32" are taken here, but "-5i32" and
  // "-1.5f64" are not.
  const bool float_fits = integer ? magnitude.suffix.empty()
                                  : magnitude.kind == Lit::Kind::Float &&
                                        fits(magnitude, ty.value() == Ty::Float ? "f32" : "f64");
  if (float_fits && ty.value() == Ty::Float) {
    VELTO_TRY(value, syntax::parse_f32(digits));
    return Answer(of_float(F32, -value));
  }
  if (float_fits && ty.value() == Ty::Double) {
    VELTO_TRY(value, syntax::parse_f64(digits));
    return Answer(of_float(F64, -value));
  }
  return Answer();
}

Result<DefaultValue> DefaultValue::from_string_lit(const Ty& ty, const Lit& lit) {
  // Text is taken as written, before any trimming or parsing, so " a " keeps its blanks and "-1"
  // stays text. The other types read the trimmed value.
  if (ty.value() == Ty::String) return of_text(String, lit.value);
  const std::string_view value = trim(lit.value);
  if (ty.value() == Ty::Enumeration) {
    // Checks that the text forms an identifier, not that the enum has such a variant; a name the
    // enum lacks shows up when the generated code is compiled.
    VELTO_TRY(variant, syntax::make_ident(value));
    TokenStream tokens = enum_member(ty);
    tokens.push_back(std::move(variant));
    return of_tokens(Enumeration, std::move(tokens));
  }
  // The float words come before the minus rule, so that "-inf" is matched whole and not split into
  // a sign and "inf". The constant is kept as a path because plain cannot write a float that is
  // not finite as a literal.
  if (ty.is_float()) {
    VELTO_TRY(constant, float_word(ty, value));
    if (constant) return of_tokens(Path, std::move(*constant));
  }
  if (!value.empty() && value.front() == '-') {
    // A remainder that is no literal is not an error yet, since the whole text is still tried
    // below. A remainder that does apply but is out of range fails at once: "-2147483649" on an
    // int32 field does not reach the second attempt.
    Result<Lit> magnitude = syntax::parse_lit_str(value.substr(1));
    if (magnitude.ok()) {
      VELTO_TRY(negated, from_negated(ty, magnitude.value()));
      if (negated) return std::move(*negated);
    }
  }
  Result<Lit> whole = syntax::parse_lit_str(value);
  // A string literal inside the string is refused, so one level of quoting is unwrapped and no
  // more. Other kinds pass on, which is how a bytes field takes its default from a string that
  // holds `b"ab"`.
  if (!whole.ok() || whole.value().kind == Lit::Kind::Str) {
    return Error("invalid default value: " + syntax::print(syntax::string_literal(value)));
  }
  return from_plain_lit(ty, whole.value());
}

Result<TokenStream> DefaultValue::plain() const {
  switch (kind_) {
    case F64:
      return syntax::float_literal(float_, "f64");
    case F32:
      return syntax::float_literal(float_, "f32");
    case I32:
      return syntax::signed_int_literal(signed_, "i32");
    case I64:
      return syntax::signed_int_literal(signed_, "i64");
    case U32:
      return syntax::single(syntax::int_literal(unsigned_, "u32"));
    case U64:
      return syntax::single(syntax::int_literal(unsigned_, "u64"));
    case Bool:
      return syntax::single(TokenTree::ident(bool_ ? "true" : "false"));
    case String:
      return syntax::single(syntax::string_literal(text_));
    case Bytes:
      // In Rust a byte string literal is a reference to an array of fixed length; the cast turns
      // it into a slice, so that the expression has the same type whatever the length.
      return syntax::fill(VELTO_TEMPLATE("#bytes as &[u8]"),
                          {{"bytes", syntax::single(syntax::byte_string_literal(text_))}});
    case Enumeration:
    case Path:
      return tokens_;
  }
  return tokens_;
}

Result<TokenStream> DefaultValue::typed() const {
  if (kind_ != Enumeration) return plain();
  // An enumeration field is stored as an `i32`, so the variant or the `default()` call needs the
  // cast before it can be compared or assigned, as in `ENUM::VALUE as i32`.
  return syntax::fill(VELTO_TEMPLATE("#value as i32"), {{"value", tokens_}});
}

Result<TokenStream> DefaultValue::owned() const {
  if (kind_ == String) {
    if (text_.empty())
      return syntax::fill(VELTO_TEMPLATE("::velto::alloc::string::String::new()"), {});
    return syntax::fill(VELTO_TEMPLATE("#text.into()"),
                        {{"text", syntax::single(syntax::string_literal(text_))}});
  }
  if (kind_ == Bytes) {
    // The empty case names no type and leaves it to be inferred from the field being initialised,
    // so it serves whichever bytes type the field has.
    if (text_.empty())
      return syntax::fill(VELTO_TEMPLATE("::core::default::Default::default()"), {});
    return syntax::fill(VELTO_TEMPLATE("#bytes.as_ref().into()"),
                        {{"bytes", syntax::single(syntax::byte_string_literal(text_))}});
  }
  return typed();
}

}  // namespace velto::field::scalar
