// The syntax tree of a derive input and of attribute items, as the derives read them. Every
// node keeps the tokens it was parsed from, so that code can be emitted and messages can quote
// the user's source text.
#pragma once

#include <string>
#include <vector>

#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::syntax {

// One segment of a path: an identifier and, when written, its generic arguments (the tokens of
// `<...>` or `::<...>`, kept verbatim).
struct PathSegment {
  TokenTree ident;
  TokenStream arguments;
};

// A path such as `Color`, `my_mod::Color` or `::core::option::Option<T>`.
struct Path {
  bool leading_colon = false;
  std::vector<PathSegment> segments;

  // True when the path is the single identifier `name`: no leading `::`, one segment, no
  // generic arguments.
  bool is_ident(std::string_view name) const;
  TokenStream to_tokens() const;
};

// Syntactic equality: same leading `::`, same segments and arguments.
bool operator==(const Path& a, const Path& b);
inline bool operator!=(const Path& a, const Path& b) {
  return !(a == b);
}

// A literal with its value read out. `true` and `false` are literals here (kind Bool).
struct Lit {
  enum class Kind { Str, ByteStr, CStr, Byte, Char, Int, Float, Bool };
  Kind kind = Kind::Str;
  TokenTree token;  // the token as written (a Literal, or the Ident `true`/`false`)
  // Str and Char: the unescaped text (UTF-8). ByteStr, CStr and Byte: the bytes (a C string
  // without its terminating NUL). Int: the value in base-10 digits, without sign, underscores
  // or suffix (`0x1F` gives "31"; any size). Float: the digits as written, without underscores
  // or suffix. An integer token with the suffix `f32` or `f64` (`1f32`) is a Float.
  std::string value;
  // What follows the digits or the closing quote: for Int and Float the type suffix (`u32`,
  // `f64`); possibly empty.
  std::string suffix;
  bool bool_value = false;
  // Set only by `parse_lit_str` for a number written with a leading `-` ("-5"): `token` and
  // `value` then hold the magnitude, and the literal as written is `-` followed by `token`.
  bool negative = false;
};

// An expression in a name-value item. Only literals and negated literals are told apart; any
// other expression is kept as tokens.
struct Expr {
  enum class Kind { Lit, NegLit, Other };
  Kind kind = Kind::Other;
  Lit lit;             // Lit and NegLit: the literal (without the minus sign)
  TokenStream tokens;  // the whole expression as written
};

// One attribute item (`int32`, `tag = "1"`, `tags(1, 2)`), or the contents of an attribute.
struct Meta {
  enum class Form { Word, List, NameValue };
  Form form = Form::Word;
  Path path;
  Delimiter delimiter = Delimiter::Parenthesis;  // List: the delimiter of the argument list
  TokenStream args;                              // List: the tokens inside the delimiter
  Expr value;                                    // NameValue: the expression after `=`
  TokenStream tokens;                            // the whole item as written
};

// An outer attribute `#[...]`. `tokens` are the tokens between the brackets; doc comments
// arrive here as `#[doc = "..."]`. `meta` is the contents of a `velto` attribute read as one
// item. Any other attribute, and contents that do not read as one item (`#[velto x y]`),
// leave `meta` a word with an empty path, which matches no key, so such an attribute is kept
// but never mistaken for one that a derive reads.
struct Attribute {
  Meta meta;
  TokenStream tokens;
  Position position = kNoPosition;  // the bracket group's
};

// Generic parameters and where-clause, with the three pieces that implementation heads need.
struct Generics {
  TokenStream impl_generics;  // `<'a, T: Bound, const N: usize>`, defaults removed; or empty
  TokenStream type_generics;  // `<'a, T, N>`; or empty
  TokenStream where_clause;   // `where T: Clone`; or empty
};

enum class FieldForm { Named, Unnamed, Unit };

// A field of a struct, union or enum variant as declared in the source: its attributes, its
// name when the fields are named, and its type. (The record that the field model builds from a
// message field's attributes is `field::Field`.)
struct FieldDecl {
  std::vector<Attribute> attrs;
  Maybe<TokenTree> ident;  // named fields only
  TokenStream ty;          // the field's type as written
};

struct Variant {
  std::vector<Attribute> attrs;
  TokenTree ident;
  FieldForm form = FieldForm::Unit;
  std::vector<FieldDecl> fields;
  Maybe<TokenStream> discriminant;  // the tokens after `=`, verbatim
};

struct DeriveInput {
  enum class Kind { Struct, Enum, Union };
  Kind kind = Kind::Struct;
  std::vector<Attribute> attrs;
  TokenStream visibility;
  TokenTree ident;
  Generics generics;
  FieldForm form = FieldForm::Unit;  // struct and union: the form of the fields
  std::vector<FieldDecl> fields;     // struct and union
  std::vector<Variant> variants;     // enum
};

}  // namespace velto::syntax
