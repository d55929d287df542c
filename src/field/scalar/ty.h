// The scalar value types of the attribute language: the fifteen Protocol Buffers type words
// (`double` to `bytes`) and the enumeration type, which names a user enum by its path; how a
// type is recognised in an attribute item or in text; and what every generator needs of a type:
// its runtime codec module and the Rust types of a stored and of a borrowed value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::field::scalar {

using syntax::Maybe;
using syntax::Meta;
using syntax::Result;
using syntax::TokenStream;

// How a `bytes` field holds its value: a growable byte vector (the default) or the runtime's
// shared byte buffer.
class BytesTy {
 public:
  enum Value : std::uint8_t { Vec, Bytes };

  constexpr BytesTy(Value value) : value_(value) {}  // NOLINT: implicit by design
  constexpr operator Value() const { return value_; }

  // "vec" gives `Vec`, "bytes" gives `Bytes`; any other text fails with
  // "Invalid bytes type: {text}".
  static Result<BytesTy> try_from_str(std::string_view text);

  // `::velto::alloc::vec::Vec<u8>` or `::velto::bytes::Bytes`.
  TokenStream rust_type() const;

 private:
  Value value_;
};

// One scalar type: a type word of field/scalar/types.def, or an enumeration. `Bytes` carries
// its representation, `Enumeration` the path of the enum.
class Ty {
 public:
  enum Value : std::uint8_t {
#define VELTO_SCALAR_TYPE(Name, word, rust, numeric, map_key, json) Name,
#include "field/scalar/types.def"
    Enumeration,
  };

  // A type without payload (every variant but `Bytes` and `Enumeration`).
  explicit Ty(Value value) : value_(value) {}
  static Ty bytes(BytesTy repr);
  static Ty enumeration(syntax::Path path);

  // The type of a type attribute: a type word (`int32`, `bytes`), `bytes = "vec"` or
  // `bytes = "bytes"`, `enumeration(Path)` or `enumeration = "Path"`; nothing for any other
  // item. A representation or path that does not read is an error.
  static Result<Maybe<Ty>> from_attr(const Meta& item);
  // The type named by `text` (white space around it ignored): a type word, or `enumeration`
  // followed by a path in brackets, `enumeration<Color>` or `enumeration(Color)`. Any other
  // text fails with "invalid type: {text}".
  static Result<Ty> from_str(std::string_view text);

  Value value() const {
    return value_;
  }
  // The representation of a `Bytes` type.
  BytesTy bytes_ty() const {
    return bytes_;
  }
  // The enum's path of an `Enumeration` type.
  const syntax::Path& enum_path() const {
    return enum_path_;
  }

  // The fifteen type words (`double` to `bytes`), in the order of `Value`.
  static const std::vector<std::string_view>& words();
  // The type's name: its word, "enum" for an enumeration.
  const char* as_str() const;
  // The runtime codec module, `int32` for an enumeration.
  const char* module() const;
  // The runtime's JSON codec of a value: `::velto::json::__private::Int64`, ...;
  // `::velto::json::__private::Enum::<PATH>(::core::marker::PhantomData)` for an enumeration;
  // `::velto::json::__private::Utf8Bytes` for bytes that hold a string's unchecked text
  // (`utf8_unchecked`).
  Result<TokenStream> json_codec(bool utf8_unchecked = false) const;
  // The Rust type of a stored value: `i32`, `::velto::alloc::string::String`, ...
  TokenStream rust_type() const;
  // The Rust type in which accessors hand out one value: `&str` and `&[u8]` for the two
  // types that are not numeric, else `rust_type`.
  TokenStream rust_ref_type() const;
  // Every type but `string` and `bytes`; enumerations included.
  bool is_numeric() const;
  // The types that may key a map field: the integer types, `bool` and `string`.
  bool is_map_key() const;
  // `float` and `double`.
  bool is_float() const {
    return value_ == Float || value_ == Double;
  }

 private:
  Value value_;
  BytesTy bytes_ = BytesTy::Vec;
  syntax::Path enum_path_;
};

// Same variant, same representation, same path.
bool operator==(const Ty& a, const Ty& b);
inline bool operator!=(const Ty& a, const Ty& b) {
  return !(a == b);
}

// The form in which duplicate messages show a type: its `as_str`.
std::string debug_form(const Ty& ty);

}  // namespace velto::field::scalar
