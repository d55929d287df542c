/*
 * Reads a default literal into a value tagged with its kind, and writes that value back as Rust
 * tokens. The kind tells which storage member counts, so the `of_*` functions set both together
 * and later code goes by the kind before it reads a member. A string literal is tried as text,
 * variant name, float word and negated number in turn, and what is left is parsed again and takes
 * the route of an unquoted literal. The output forms build on one another: owned falls back to
 * typed, and typed to plain, for the kinds that need no change.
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

// The kind of value that a numeric type holds, which is also the suffix of its literals;
// nothing for the other types.
Maybe<DefaultValue::Kind> numeric_kind(const Ty& ty) {
  // Types that differ in their wire encoding but hold the same Rust type share a kind: Int32,
  // Sint32 and Sfixed32 are all I32.
  switch (ty.value()) {
    case Ty::Double:
      return DefaultValue::F64;
    case Ty::Float:
      return DefaultValue::F32;
    case Ty::Int32:
    case Ty::Sint32:
    case Ty::Sfixed32:
      return DefaultValue::I32;
    case Ty::Int64:
    case Ty::Sint64:
    case Ty::Sfixed64:
      return DefaultValue::I64;
    case Ty::Uint32:
    case Ty::Fixed32:
      return DefaultValue::U32;
    case Ty::Uint64:
    case Ty::Fixed64:
      return DefaultValue::U64;
    case Ty::Bool:
    case Ty::String:
    case Ty::Bytes:
    case Ty::Enumeration:
      return std::nullopt;
  }
  return std::nullopt;
}

bool is_float_kind(DefaultValue::Kind kind) {
  return kind == DefaultValue::F64 || kind == DefaultValue::F32;
}

// The literal suffix of a numeric kind: "f64", "i32" and so on.
const char* suffix_of(DefaultValue::Kind kind) {
  // Indexed by the enumerator's value, so the order must follow `Kind` from F64 to U64. The kinds
  // from Bool on have no entry and would read past the end; callers pass numeric kinds.
  constexpr const char* kSuffixes[] = {"f64", "f32", "i32", "i64", "u32", "u64"};
  return kSuffixes[kind];
}

// A literal without suffix fits every suffix.
bool fits(const Lit& lit, std::string_view suffix) {
  // For the suffix "i32", `5` and `5i32` fit and `5u32` does not.
  return lit.suffix.empty() || lit.suffix == suffix;
}

// The literal's number as text, with its minus sign.
std::string signed_digits(const Lit& lit) {
  return lit.negative ? "-" + lit.value : lit.value;
}

// The enum's path followed by `::`, ahead of one of its items.
TokenStream enum_member(const Ty& ty) {
  TokenStream tokens = ty.enum_path().to_tokens();
  tokens.push_back(TokenTree::punct(':', syntax::Spacing::Joint));
  tokens.push_back(TokenTree::punct(':'));
  return tokens;
}

Error invalid_default(const Lit& lit) {
  return Error("invalid default value: " + field::debug_form(lit));
}

// `::core::f32::INFINITY` and its siblings.
Result<TokenStream> float_constant(const Ty& ty, const char* constant) {
  // The type's Rust name is also the name of its module in `core`, so one binding serves both
  // float types.
  return syntax::fill(
      VELTO_TEMPLATE("::core::#float::#constant"),
      {{"float", ty.rust_type()}, {"constant", syntax::single(TokenTree::ident(constant))}});
}

// The constant that a float type's string default `inf`, `-inf` or `nan` names, or nothing.
Result<Maybe<TokenStream>> float_word(const Ty& ty, std::string_view word) {
  using Answer = Maybe<TokenStream>;
  // The match is exact and case-sensitive: `Inf` or `+inf` gives nothing here, and the caller goes
  // on to read the word as a literal.
  const char* constant = word == "inf"    ? "INFINITY"
                         : word == "-inf" ? "NEG_INFINITY"
                         : word == "nan"  ? "NAN"
                                          : nullptr;
  if (constant == nullptr) return Answer();
  VELTO_TRY(tokens, float_constant(ty, constant));
  return Answer(std::move(tokens));
}

}  // namespace

// The kind is not checked against the member that is set: pass I32 or I64 here, U32 or U64 to
// `of_unsigned`, F64 or F32 to `of_float`. The other members keep their initial zero or empty
// values.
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
    return Maybe<Lit>(item.value.lit);
  }
  return Error("invalid default value attribute: " + syntax::print(item.tokens));
}

DefaultValue DefaultValue::new_default(const Ty& ty) {
  // The members are initialized to zero, so a numeric kind needs nothing more than its tag.
  if (Maybe<DefaultValue::Kind> kind = numeric_kind(ty)) return DefaultValue(*kind);
  if (ty.value() == Ty::Bool) return of_bool(false);
  // Numbers, booleans and enumerations are ruled out by now, which leaves String and Bytes.
  if (ty.value() != Ty::Enumeration) return of_text(ty.value() == Ty::String ? String : Bytes, "");
  // Builds the call `ENUM::default()`, so the enum's own `Default` decides the value instead of an
  // assumed number 0.
  TokenStream tokens = enum_member(ty);
  tokens.push_back(TokenTree::ident("default"));
  tokens.push_back(TokenTree::group(syntax::Delimiter::Parenthesis, {}));
  return of_tokens(Enumeration, std::move(tokens));
}

Result<DefaultValue> DefaultValue::from_lit(const Ty& ty, const Lit& lit) {
  if (lit.kind == Lit::Kind::Str) return from_string_lit(ty, lit);
  return from_plain_lit(ty, lit);
}

// `digits` may start with a minus sign. The parser for the exact width decides what is in range,
// and its error is passed on.
Result<DefaultValue> DefaultValue::of_number(Kind kind, const std::string& digits) {
  switch (kind) {
    case F64: {
      VELTO_TRY(value, syntax::parse_f64(digits));
      return of_float(F64, value);
    }
    case F32: {
      // Parsed at 32-bit precision and then widened, so the stored value is the one that an `f32`
      // field can hold.
      VELTO_TRY(value, syntax::parse_f32(digits));
      return of_float(F32, value);
    }
    case I32: {
      VELTO_TRY(value, syntax::parse_i32(digits));
      return of_signed(I32, value);
    }
    case I64: {
      VELTO_TRY(value, syntax::parse_i64(digits));
      return of_signed(I64, value);
    }
    case U32: {
      VELTO_TRY(value, syntax::parse_u32(digits));
      return of_unsigned(U32, value);
    }
    case U64: {
      VELTO_TRY(value, syntax::parse_u64(digits));
      return of_unsigned(U64, value);
    }
    case Bool:
    case String:
    case Bytes:
    case Enumeration:
    case Path:
      break;
  }
  return Error("invalid default value: " + digits);
}

// An integer literal reads into an integer type of its suffix, or into a float type whatever
// its suffix; a float literal into a float type of its suffix.
Result<DefaultValue> DefaultValue::from_plain_lit(const Ty& ty, const Lit& lit) {
  const Maybe<DefaultValue::Kind> number = numeric_kind(ty);
  switch (lit.kind) {
    case Lit::Kind::Int:
      // A Float field takes `1`, `1i32` or `1u64`; an Int32 field takes `1` and `1i32` but refuses
      // `1u64`. For a type that is not numeric `number` is empty, and the literal ends in the
      // error below.
      if (number && (is_float_kind(*number) || fits(lit, suffix_of(*number)))) {
        return of_number(*number, signed_digits(lit));
      }
      break;
    case Lit::Kind::Float:
      // `1.5f32` fails for a Double field, whose suffix is "f64", and a float literal fails for
      // every integer type.
      if (number && is_float_kind(*number) && fits(lit, suffix_of(*number))) {
        return of_number(*number, signed_digits(lit));
      }
      break;
    case Lit::Kind::Bool:
      if (ty.value() == Ty::Bool) return of_bool(lit.bool_value);
      break;
    case Lit::Kind::ByteStr:
      if (ty.value() == Ty::Bytes) return of_text(Bytes, lit.value);
      break;
    // Both callers deal with string literals themselves before coming here.
    case Lit::Kind::Str:
    case Lit::Kind::CStr:
    case Lit::Kind::Byte:
    case Lit::Kind::Char:
      break;
  }
  return invalid_default(lit);
}

// There are three outcomes: a value, an error that ends the reading, such as a number out of
// range, or nothing, which sends the caller on to read the text with its minus sign still in
// place.
Result<Maybe<DefaultValue>> DefaultValue::from_negated(const Ty& ty, const Lit& magnitude) {
  using Answer = Maybe<DefaultValue>;
  const Maybe<DefaultValue::Kind> number = numeric_kind(ty);
  // Unsigned and non-numeric types have no negated form, so the whole text is left to the caller.
  if (!number || *number == U32 || *number == U64) return Answer();
  const std::string digits = signed_digits(magnitude);
  const bool integer = magnitude.kind == Lit::Kind::Int;
  const bool suffix_fits = fits(magnitude, suffix_of(*number));
  if (integer && suffix_fits && *number == I32) {
    // Negated in 64 bits, so that the magnitude of the smallest 32-bit value fits.
    VELTO_TRY(value, syntax::parse_i64(digits));
    // The magnitude can carry a sign of its own and so be the smallest 64-bit value, whose
    // negation overflows. It has to be refused before `-value` is computed.
    if (value == std::numeric_limits<std::int64_t>::min()) {
      return Error("out of range integral type conversion attempted");
    }
    // For "-2147483648" the magnitude 2147483648 is one too large for 32 bits, but its negation
    // fits. With 2147483649 the narrowing fails.
    VELTO_TRY(narrowed, syntax::narrow_i32(-value));
    return Answer(of_signed(I32, narrowed));
  }
  if (integer && suffix_fits && *number == I64) {
    // The same step one size up: 9223372036854775808 does not fit 64 bits, so it is read and
    // negated in 128 and narrowed afterwards.
    VELTO_TRY(value, syntax::parse_i128(digits));
    VELTO_TRY(narrowed, syntax::narrow_i64(syntax::negate(value)));
    return Answer(of_signed(I64, narrowed));
  }
  // This is stricter than the rule for plain literals: an integer may have no suffix at all here,
  // so `-1` is negated for a float field while `-1i32` gives nothing.
  const bool float_fits =
      integer ? magnitude.suffix.empty() : magnitude.kind == Lit::Kind::Float && suffix_fits;
  if (!float_fits || !is_float_kind(*number)) return Answer();
  VELTO_TRY(value, of_number(*number, digits));
  // Changing the sign after parsing keeps negative zero: "-0.0" is read as 0.0 and becomes -0.0.
  value.float_ = -value.float_;
  return Answer(std::move(value));
}

Result<DefaultValue> DefaultValue::from_string_lit(const Ty& ty, const Lit& lit) {
  // Returned before the trimming below, since spaces are part of a text default: " a " keeps both
  // of its spaces.
  if (ty.value() == Ty::String) return of_text(String, lit.value);
  const std::string_view value = trim(lit.value);
  if (ty.value() == Ty::Enumeration) {
    // The name is not looked up in the enum; an unknown variant shows up when the generated code
    // is compiled.
    VELTO_TRY(variant, syntax::make_ident(value));
    TokenStream tokens = enum_member(ty);
    tokens.push_back(std::move(variant));
    return of_tokens(Enumeration, std::move(tokens));
  }
  // These words are not literals, so they must be recognized before parsing, and `-inf` before the
  // branch that strips a minus sign.
  if (ty.is_float()) {
    VELTO_TRY(constant, float_word(ty, value));
    if (constant) return of_tokens(Path, std::move(*constant));
  }
  // "-7" for an Int32 field gives the magnitude 7 and then the value -7. If the rest does not
  // parse or the negation does not apply, control falls through to the whole text.
  if (!value.empty() && value.front() == '-') {
    Result<Lit> magnitude = syntax::parse_lit_str(value.substr(1));
    if (magnitude.ok()) {
      VELTO_TRY(negated, from_negated(ty, magnitude.value()));
      if (negated) return std::move(*negated);
    }
  }
  Result<Lit> whole = syntax::parse_lit_str(value);
  // A string inside the string is refused, so quoting is undone once. A Bytes default written as a
  // string must therefore hold a byte string literal such as `b"ab"`.
  if (!whole.ok() || whole.value().kind == Lit::Kind::Str) {
    return Error("invalid default value: " + syntax::print(syntax::string_literal(value)));
  }
  return from_plain_lit(ty, whole.value());
}

Result<TokenStream> DefaultValue::plain() const {
  switch (kind_) {
    case F64:
    case F32:
      return syntax::float_literal(float_, suffix_of(kind_));
    case I32:
    case I64:
      return syntax::signed_int_literal(signed_, suffix_of(kind_));
    case U32:
    case U64:
      return syntax::single(syntax::int_literal(unsigned_, suffix_of(kind_)));
    case Bool:
      return syntax::single(TokenTree::ident(bool_ ? "true" : "false"));
    case String:
      return syntax::single(syntax::string_literal(text_));
    case Bytes:
      // A byte string literal has the type `&[u8; N]`; the cast drops the length, so defaults of
      // different lengths share one type.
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
  return syntax::fill(VELTO_TEMPLATE("#value as i32"), {{"value", tokens_}});
}

Result<TokenStream> DefaultValue::owned() const {
  if (kind_ == String) {
    // Empty text gets `String::new()`, which allocates nothing and needs no conversion.
    if (text_.empty())
      return syntax::fill(VELTO_TEMPLATE("::velto::alloc::string::String::new()"), {});
    return syntax::fill(VELTO_TEMPLATE("#text.into()"),
                        {{"text", syntax::single(syntax::string_literal(text_))}});
  }
  if (kind_ == Bytes) {
    // `default()` and `into()` leave the result to type inference, so the same tokens serve
    // whichever owned bytes type the field has.
    if (text_.empty())
      return syntax::fill(VELTO_TEMPLATE("::core::default::Default::default()"), {});
    return syntax::fill(VELTO_TEMPLATE("#bytes.as_ref().into()"),
                        {{"bytes", syntax::single(syntax::byte_string_literal(text_))}});
  }
  // Numbers, booleans, enumeration values and float constants own no memory, so their typed form
  // can initialize the field directly.
  return typed();
}

}  // namespace velto::field::scalar
