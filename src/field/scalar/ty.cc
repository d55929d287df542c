/*
 * Recognises scalar types in attribute items and in text, and answers what the generators ask
 * about a type. Two routes lead in: from_attr dispatches on the form of a parsed item, and
 * from_str reads a trimmed string; both use from_word for the type words. Most answers then come
 * from one table indexed by the type's value. Enumeration has no row in that table, so the methods
 * that index it deal with Enumeration first.
 */
#include "field/scalar/ty.h"

#include <iterator>
#include <utility>

#include "field/attrs.h"
#include "field/runtime_paths.h"
#include "syntax/parser.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

using syntax::Error;
using syntax::Lit;
using syntax::TokenTree;

namespace {

// What types.def says of each type word, in the order of `Ty::Value`; the word `bytes` stands
// for `bytes = "vec"`.
struct WordTy {
  const char* word;
  const char* rust;
  bool numeric;
  bool map_key;
  const char* json;
};

// The rows and the enumerators of Ty::Value are expanded from the same types.def, which keeps
// index and value equal. Enumeration follows the last word, so using it as an index would read
// past the end.
constexpr WordTy kTypeWords[] = {
#define VELTO_SCALAR_TYPE(Name, word, rust, numeric, map_key, json) \
  {word, rust, numeric, map_key, json},
#include "field/scalar/types.def"
};

constexpr std::string_view kEnumeration = "enumeration";

Maybe<Ty> from_word(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kTypeWords); ++i) {
    if (word == kTypeWords[i].word) {
      auto value = static_cast<Ty::Value>(i);
      // Bytes goes through its factory to state the representation; the other words carry no
      // payload.
      return value == Ty::Bytes ? Ty::bytes(BytesTy::Vec) : Ty(value);
    }
  }
  return std::nullopt;
}

Maybe<Ty> from_word_item(const Meta& item) {
  // The path is compared with each word in turn, and from_word then builds the type, so that the
  // bare word bytes gets its Vec representation in one place.
  for (const WordTy& type : kTypeWords) {
    if (item.path.is_ident(type.word)) return from_word(type.word);
  }
  return std::nullopt;
}

bool is_string_value(const Meta& item) {
  return item.value.kind == syntax::Expr::Kind::Lit && item.value.lit.kind == Lit::Kind::Str;
}

Result<Maybe<Ty>> from_name_value(const Meta& item) {
  using Answer = Maybe<Ty>;
  // A value that is not a string literal means that the item is no type, not that it is wrong; the
  // caller gets an empty answer and no error.
  if (!is_string_value(item)) return Answer();
  const std::string& text = item.value.lit.value;
  if (item.path.is_ident("bytes")) {
    VELTO_TRY(repr, BytesTy::try_from_str(text));
    return Answer(Ty::bytes(repr));
  }
  if (item.path.is_ident(kEnumeration)) {
    VELTO_TRY(path, syntax::parse_path_str(text));
    return Answer(Ty::enumeration(std::move(path)));
  }
  return Answer();
}

// The bracketed path after the word `enumeration` in `Ty::from_str`: `(Color)` or `<Color>`,
// the two brackets checked on their own.
Result<Ty> enumeration_from_str(std::string_view rest, const Error& invalid) {
  rest = trim(rest);
  // An opening and a closing bracket cannot be the same character, so what passes has at least two
  // and both removals below have one to take. For "enumeration< Color >" the rest is "< Color >",
  // which leaves "Color" after the trim.
  if (rest.empty() || (rest.front() != '(' && rest.front() != '<') ||
      (rest.back() != ')' && rest.back() != '>')) {
    return invalid;
  }
  rest.remove_prefix(1);
  rest.remove_suffix(1);
  VELTO_TRY(path, syntax::parse_path_str(trim(rest)));
  return Ty::enumeration(std::move(path));
}

}  // namespace

Result<BytesTy> BytesTy::try_from_str(std::string_view text) {
  if (text == "vec") return BytesTy(Vec);
  if (text == "bytes") return BytesTy(Bytes);
  return Error("Invalid bytes type: " + std::string(text));
}

TokenStream BytesTy::rust_type() const {
  if (value_ == Bytes) return runtime::path({"bytes", "Bytes"});
  TokenStream out = runtime::path({"alloc", "vec", "Vec"});
  out.push_back(TokenTree::punct('<'));
  out.push_back(TokenTree::ident("u8"));
  out.push_back(TokenTree::punct('>'));
  return out;
}

Ty Ty::bytes(BytesTy repr) {
  Ty ty(Bytes);
  ty.bytes_ = repr;
  return ty;
}

Ty Ty::enumeration(syntax::Path path) {
  Ty ty(Enumeration);
  ty.enum_path_ = std::move(path);
  return ty;
}

// An empty answer says that the item is not a type and may mean something else; an error says that
// it is a type whose path or representation cannot be read.
Result<Maybe<Ty>> Ty::from_attr(const Meta& item) {
  using Answer = Maybe<Ty>;
  switch (item.form) {
    case Meta::Form::Word:
      return from_word_item(item);
    case Meta::Form::List: {
      if (!item.path.is_ident(kEnumeration)) return Answer();
      VELTO_TRY(path, syntax::parse_path(item.args));
      return Answer(enumeration(std::move(path)));
    }
    case Meta::Form::NameValue:
      return from_name_value(item);
  }
  return Answer();
}

Result<Ty> Ty::from_str(std::string_view text) {
  // The message is built from the untrimmed text, so it shows the input exactly as it was given.
  Error invalid("invalid type: " + std::string(text));
  std::string_view word = trim(text);
  if (Maybe<Ty> ty = from_word(word)) return std::move(*ty);
  // The text must be longer than the word itself: a bare "enumeration" names no enum and falls
  // through to the error.
  if (word.size() > kEnumeration.size() && word.substr(0, kEnumeration.size()) == kEnumeration) {
    return enumeration_from_str(word.substr(kEnumeration.size()), invalid);
  }
  return invalid;
}

const std::vector<std::string_view>& Ty::words() {
  // The list is built on the first call and shared afterwards, so the returned reference stays
  // valid between calls.
  static const std::vector<std::string_view> words = [] {
    std::vector<std::string_view> all;
    for (const WordTy& type : kTypeWords)
      all.push_back(type.word);
    return all;
  }();
  return words;
}

const char* Ty::as_str() const {
  return value_ == Enumeration ? "enum" : kTypeWords[value_].word;
}

const char* Ty::module() const {
  return value_ == Enumeration ? "int32" : kTypeWords[value_].word;
}

Result<TokenStream> Ty::json_codec(bool utf8_unchecked) const {
  // The flag wins over the type, which is not checked here; Field::read accepts the flag on bytes
  // fields only.
  if (utf8_unchecked) return runtime::path({"json", "__private", "Utf8Bytes"});
  if (value_ != Enumeration) return runtime::path({"json", "__private", kTypeWords[value_].json});
  return syntax::fill(
      VELTO_TEMPLATE("::velto::json::__private::Enum::<#path>(::core::marker::PhantomData)"),
      {{"path", enum_path_.to_tokens()}});
}

TokenStream Ty::rust_type() const {
  if (value_ == String) return runtime::path({"alloc", "string", "String"});
  if (value_ == Bytes) return bytes_.rust_type();
  // String and Bytes have returned by now because their types are paths, which a single identifier
  // token cannot express.
  const char* primitive = value_ == Enumeration ? "i32" : kTypeWords[value_].rust;
  return syntax::single(TokenTree::ident(primitive));
}

TokenStream Ty::rust_ref_type() const {
  // Numbers are handed out by value. Both representations of bytes borrow as the same slice type,
  // so the choice of representation does not show in accessors.
  if (is_numeric()) return rust_type();
  TokenStream out = syntax::single(TokenTree::punct('&'));
  if (value_ == String) {
    out.push_back(TokenTree::ident("str"));
  } else {
    out.push_back(
        TokenTree::group(syntax::Delimiter::Bracket, syntax::single(TokenTree::ident("u8"))));
  }
  return out;
}

bool Ty::is_numeric() const {
  // The order matters: the comparison with Enumeration ends the expression before the table is
  // indexed.
  return value_ == Enumeration || kTypeWords[value_].numeric;
}

bool Ty::is_map_key() const {
  return value_ != Enumeration && kTypeWords[value_].map_key;
}

bool operator==(const Ty& a, const Ty& b) {
  if (a.value() != b.value()) return false;
  // A bare bytes equals bytes = "vec", since both hold Vec, but differs from bytes = "bytes".
  if (a.value() == Ty::Bytes) return a.bytes_ty() == b.bytes_ty();
  if (a.value() == Ty::Enumeration) return a.enum_path() == b.enum_path();
  return true;
}

// The path is left out, so two different enums both show as "enum".
std::string debug_form(const Ty& ty) {
  return ty.as_str();
}

}  // namespace velto::field::scalar
