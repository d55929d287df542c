// The scalar types: type attributes, type text, and the mappings every generator uses.
#include <string>

#include "field/scalar/ty.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "test_util.h"

namespace velto::field::scalar {
namespace {

using syntax::print;

// Parses the text as one attribute item. A text that does not lex or parse is recorded as a
// failure, and an empty item is returned so that the caller's loop still runs its other rows; an
// ASSERT could not be used here, because it needs a function returning void.
Meta item(const char* text) {
  Result<Meta> meta = syntax::parse_meta(test::tokens(text));
  EXPECT_TRUE(meta.ok()) << text;
  return meta.ok() ? meta.value() : Meta{};
}

// A type as one text: its word, with the representation of bytes or the path of an enum.
std::string describe(const Ty& ty) {
  // The bare word hides what two types carry, so it is added here: the bytes type reads
  // "bytes(vec)", and an enumeration of `a::Color` reads "enum(a::Color)". Each accessor is called
  // only for the type it belongs to.
  std::string text = ty.as_str();
  if (ty.value() == Ty::Bytes) text += ty.bytes_ty() == BytesTy::Vec ? "(vec)" : "(bytes)";
  if (ty.value() == Ty::Enumeration) text += "(" + print(ty.enum_path().to_tokens()) + ")";
  return text;
}

// Reading an attribute has three outcomes, and each gets its own text: a failure, a success that
// found no type ("none"), and a type. The result must be checked before the inner value is looked
// at.
std::string outcome(const Result<velto::syntax::Maybe<Ty>>& answer) {
  if (!answer.ok()) return "error: " + answer.error().message();
  return answer.value() ? describe(*answer.value()) : "none";
}

// Reading a plain text has no "none": a word that names no type is an error, so two outcomes are
// enough.
std::string outcome(const Result<Ty>& answer) {
  return answer.ok() ? describe(answer.value()) : "error: " + answer.error().message();
}

struct Case {
  const char* input;
  const char* outcome;
};

TEST(TyFromAttr, ReadsTypeWordsAndTheBytesAndEnumerationForms) {
  // These words carry nothing further, so `describe` must give back exactly the word that went in.
  for (const char* word :
       {"double", "float", "int32", "int64", "uint32", "uint64", "sint32", "sint64", "fixed32",
        "fixed64", "sfixed32", "sfixed64", "bool", "string"}) {
    EXPECT_EQ(outcome(Ty::from_attr(item(word))), word);
  }
  // A type word in a form it does not take gives "none", while the right form with bad content is
  // an error: `bytes = 1` is none, `bytes = "Vec"` fails. The text in quotes is compared as it
  // stands, with no trimming or change of case, so " vec" fails and its message shows two spaces
  // after the colon.
  const Case cases[] = {
      {"bytes", "bytes(vec)"},
      {"bytes = \"vec\"", "bytes(vec)"},
      {"bytes = \"bytes\"", "bytes(bytes)"},
      {"bytes = \"Vec\"", "error: Invalid bytes type: Vec"},
      {"bytes = \" vec\"", "error: Invalid bytes type:  vec"},
      {"enumeration(my_mod::Color)", "enum(my_mod::Color)"},
      {"enumeration = \"::a::Color\"", "enum(::a::Color)"},
      {"enumeration = \"1x\"", "error: expected identifier"},
      {"enumeration()", "error: expected identifier"},
      // Not type attributes: the scan reports them as unknown once another item names a type.
      {"enumeration", "none"},
      {"bytes(vec)", "none"},
      {"bytes = 1", "none"},
      {"enumeration = Color", "none"},
      {"int32 = \"x\"", "none"},
      {"int32(1)", "none"},
      {"Int32", "none"},
      {"a::int32", "none"},
      {"::int32", "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(Ty::from_attr(item(c.input))), c.outcome) << c.input;
}

TEST(TyFromStr, ReadsTrimmedWordsAndBracketedEnumerations) {
  // White space around the word is ignored for matching, yet the error quotes the input untrimmed,
  // hence the two spaces before `Int32` in one message. An enumeration needs an opening and a
  // closing bracket, otherwise the whole text is an invalid type; once both are there, a bad path
  // gives the parser's own error. The two brackets need not be of one kind.
  const Case cases[] = {
      {" int32 ", "int32"},
      {"\tbytes\n", "bytes(vec)"},
      {"Int32", "error: invalid type: Int32"},
      {" Int32 ", "error: invalid type:  Int32 "},
      {"", "error: invalid type: "},
      {"enumeration", "error: invalid type: enumeration"},
      {"enumerationColor", "error: invalid type: enumerationColor"},
      {"enumeration(Color", "error: invalid type: enumeration(Color"},
      {"enumeration<Color>", "enum(Color)"},
      {"enumeration(Color)", "enum(Color)"},
      {" enumeration ( a::Color ) ", "enum(a::Color)"},
      {"enumeration(Color>", "enum(Color)"},
      {"enumeration()", "error: expected identifier"},
      {"enumeration(1)", "error: expected identifier"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome(Ty::from_str(c.input)), c.outcome) << '"' << c.input << '"';
}

TEST(TyMappings, ModuleRustTypesAndNumericness) {
  struct Row {
    const char* ty;
    const char* as_str;
    const char* module;
    const char* rust_type;
    const char* rust_ref_type;
    bool numeric;
  };
  // The enumeration is the one row whose text and module differ: it reads "enum" but uses the
  // `int32` module and the Rust type `i32`. The two bytes rows differ only in the owned type and
  // share the reference type `&[u8]`. Bool and enumeration count as numeric, string and bytes do
  // not.
  const Row rows[] = {
      {"double", "double", "double", "f64", "f64", true},
      {"float", "float", "float", "f32", "f32", true},
      {"int32", "int32", "int32", "i32", "i32", true},
      {"int64", "int64", "int64", "i64", "i64", true},
      {"uint32", "uint32", "uint32", "u32", "u32", true},
      {"uint64", "uint64", "uint64", "u64", "u64", true},
      {"sint32", "sint32", "sint32", "i32", "i32", true},
      {"sint64", "sint64", "sint64", "i64", "i64", true},
      {"fixed32", "fixed32", "fixed32", "u32", "u32", true},
      {"fixed64", "fixed64", "fixed64", "u64", "u64", true},
      {"sfixed32", "sfixed32", "sfixed32", "i32", "i32", true},
      {"sfixed64", "sfixed64", "sfixed64", "i64", "i64", true},
      {"bool", "bool", "bool", "bool", "bool", true},
      {"string", "string", "string", "::velto::alloc::string::String", "&str", false},
      {"bytes", "bytes", "bytes", "::velto::alloc::vec::Vec<u8>", "&[u8]", false},
      {"bytes = \"bytes\"", "bytes", "bytes", "::velto::bytes::Bytes", "&[u8]", false},
      {"enumeration(Color)", "enum", "int32", "i32", "i32", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ty);
    Result<velto::syntax::Maybe<Ty>> read = Ty::from_attr(item(row.ty));
    // The value is dereferenced next, so a row that fails or finds no type has to end the test
    // here.
    ASSERT_TRUE(read.ok() && read.value());
    const Ty& ty = *read.value();
    // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(ty.as_str(), row.as_str);
    EXPECT_EQ(debug_form(ty), row.as_str);
    EXPECT_STREQ(ty.module(), row.module);
    test::expect_tokens(ty.rust_type(), row.rust_type);
    test::expect_tokens(ty.rust_ref_type(), row.rust_ref_type);
    EXPECT_EQ(ty.is_numeric(), row.numeric);
  }
}

// Equality covers the type and what it carries. Paths are compared as written, without resolving
// them, so `Color`, `a::Color` and `::Color` are different, while the kind of bracket around the
// path leaves no trace.
TEST(TyEquality, ComparesRepresentationAndPath) {
  Ty color = Ty::from_str("enumeration(Color)").value();
  EXPECT_EQ(color, Ty::from_str("enumeration<Color>").value());
  EXPECT_NE(color, Ty::from_str("enumeration(a::Color)").value());
  EXPECT_NE(Ty::from_str("enumeration(::Color)").value(), color);
  EXPECT_NE(Ty::bytes(BytesTy::Vec), Ty::bytes(BytesTy::Bytes));
  EXPECT_EQ(Ty::bytes(BytesTy::Vec), Ty::from_str("bytes").value());
  // Both map to the Rust type `i32`, but they use different modules and must not compare equal.
  EXPECT_NE(Ty(Ty::Int32), Ty(Ty::Sint32));
}

}  // namespace
}  // namespace velto::field::scalar
