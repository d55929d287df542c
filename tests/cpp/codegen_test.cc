// The generator's naming, doc comments, options and errors, and its C entry. The generated
// code as a whole is checked by the golden test in tests/codegen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "codegen/doc.h"
#include "codegen/generator.h"
#include "codegen/literals.h"
#include "codegen/names.h"
#include "codegen/options.h"
#include "codegen/wire.h"
#include "proto_bytes.h"
#include "test_util.h"
#include "velto.h"

namespace {

using namespace velto::codegen;
using velto::test::error_of;
using velto::test::Proto;

TEST(CodegenNames, CasesAndKeywords) {
  struct Case {
    const char* name;
    const char* snake;
    const char* camel;
  };
  const Case cases[] = {
      {"foo_bar", "foo_bar", "FooBar"},
      {"fooBar", "foo_bar", "FooBar"},
      {"FooBar", "foo_bar", "FooBar"},
      {"HTTPServer", "http_server", "HTTPServer"},
      {"NESTED_ENUM", "nested_enum", "NestedEnum"},
      {"field2Name", "field2_name", "Field2Name"},
      {"_private", "_private", "Private"},
      {"Foo_Bar", "foo_bar", "FooBar"},
      {"_2d", "_2d", "_2d"},
      {"type", "type", "Type"},
      {"field__name4_", "field_name4_", "FieldName4"},
      {"__Field_name14", "__field_name14", "FieldName14"},
      {"field_name17__", "field_name17__", "FieldName17"},
      {"Field__Name", "field_name", "FieldName"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(snake_case(c.name), c.snake) << c.name;
    EXPECT_EQ(upper_camel_case(c.name), c.camel) << c.name;
  }
  EXPECT_EQ(snake_ident("type"), "r#type");
  EXPECT_EQ(snake_ident("Async"), "r#async");
  EXPECT_EQ(snake_ident("gen"), "r#gen");
  EXPECT_EQ(snake_ident("typed"), "typed");
  for (const char* unrawable : {"self", "super", "crate"}) {
    EXPECT_EQ(snake_ident(unrawable), std::string(unrawable) + "_");
  }
  EXPECT_EQ(camel_ident("self"), "Self_");
  EXPECT_EQ(camel_ident("SELF"), "Self_");
}

TEST(CodegenNames, EnumerationPrefixes) {
  struct Case {
    const char* enumeration;
    const char* value;
    const char* stripped;
  };
  const Case cases[] = {
      {"Color", "COLOR_RED", "RED"},   {"Color", "color_red", "red"},
      {"Color", "ColorRed", "Red"},    {"FooBar", "FOO_BAR_BAZ", "BAZ"},
      {"FooBar", "FOOBAR_BAZ", "BAZ"}, {"Color", "COLOR_2D", "COLOR_2D"},
      {"Color", "COLOR", "COLOR"},     {"Color", "COLOR__", "COLOR__"},
      {"Color", "COLORS", "S"},        {"Color", "RED", "RED"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strip_enum_prefix(c.enumeration, c.value), c.stripped) << c.value;
  }
}

TEST(CodegenDoc, CodeBlocksBecomeText) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(doc_lines(""), Lines{});
  EXPECT_EQ(doc_lines("\n  \n"), Lines{});
  EXPECT_EQ(doc_lines(" One.\n   Two.\n"), (Lines{" One.", "   Two."}));
  EXPECT_EQ(doc_lines("  Indented alike.\n  Both."), (Lines{" Indented alike.", " Both."}));
  EXPECT_EQ(doc_lines(" ```\n fn f() {\n ```"), (Lines{" ```text", " fn f() {", " ```"}));
  EXPECT_EQ(doc_lines(" ```rust,ignore\n x\n ```"), (Lines{" ```text", " x", " ```"}));
  EXPECT_EQ(doc_lines(" ~~~~\n ```\n ~~~~"), (Lines{" ~~~~text", " ```", " ~~~~"}));
  EXPECT_EQ(doc_lines(" ```python\n x = 1\n ```"), (Lines{" ```python", " x = 1", " ```"}));
  EXPECT_EQ(doc_lines(" ```\n never closed"), (Lines{" ```text", " never closed", " ```"}));
  // An indented block after a blank line is code; one that continues a paragraph is not.
  EXPECT_EQ(doc_lines(" Text:\n\n     code\n\n     more\n\n After."),
            (Lines{" Text:", "", " ```text", " code", "", " more", " ```", "", " After."}));
  EXPECT_EQ(doc_lines(" Text\n     continued"), (Lines{" Text", "     continued"}));
  EXPECT_EQ(doc_lines(" End:\n\n     code\n"), (Lines{" End:", "", " ```text", " code", " ```"}));
  EXPECT_EQ(doc_lines("\ta\tb\r"), (Lines{" a   b"}));
  // Lines that continue a list item or a quote lazily are given its indentation or marker.
  EXPECT_EQ(doc_lines(" - item\n more\n   aligned\n\n after"),
            (Lines{" - item", "   more", "   aligned", "", " after"}));
  EXPECT_EQ(doc_lines(" 10) item\n more\n * next\n more"),
            (Lines{" 10) item", "     more", " * next", "   more"}));
  // Raw HTML blocks are copied as they are, and end the list item before them; an empty item
  // takes no lazy lines; a code span in triple backticks opens no fence.
  EXPECT_EQ(doc_lines(" Example:\n <pre><code>pages:\n - name: A\n\n     content: x\n"
                      " </code></pre>\n After [x]."),
            (Lines{" Example:", " <pre><code>pages:", " - name: A", "", "     content: x",
                   " </code></pre>", " After \\[x]."}));
  EXPECT_EQ(doc_lines(" - a\n <PRE>\n x\n </pre>\n b"),
            (Lines{" - a", " <PRE>", " x", " </pre>", " b"}));
  EXPECT_EQ(doc_lines(" <prefix> is text\n - a\n b"), (Lines{" <prefix> is text", " - a", "   b"}));
  EXPECT_EQ(doc_lines(" -\n text"), (Lines{" -", " text"}));
  // After a heading's underline, a thematic break or a heading, an indented line is code.
  for (std::string_view end : {"-", "===", "* * *", "## Title"}) {
    EXPECT_EQ(doc_lines(" Kinds:\n " + std::string(end) + "\n     let x = 1;"),
              (Lines{" Kinds:", " " + std::string(end), " ```text", " let x = 1;", " ```"}))
        << end;
  }
  EXPECT_EQ(doc_lines(" ```projects/{project}```\n next"),
            (Lines{" ```projects/{project}```", " next"}));
  EXPECT_EQ(doc_lines(" > quoted\n more\n\n after"), (Lines{" > quoted", " > more", "", " after"}));
  EXPECT_EQ(doc_lines(" -1 is no item\n more"), (Lines{" -1 is no item", " more"}));
  // Text is no link to a Rust item and no bare URL; code stays as it is.
  EXPECT_EQ(
      doc_lines(" See [Foo][] and [a](b), a[i], `x[i]`, \\[y].\n ```\n [z]\n ```"),
      (Lines{" See \\[Foo]\\[] and [a](b), a\\[i], `x[i]`, \\[y].", " ```text", " [z]", " ```"}));
  EXPECT_EQ(doc_lines(" At https://a.b/c?d=1. Or <http://x>, (http://y)."),
            (Lines{" At <https://a.b/c?d=1>. Or <http://x>, (http://y)."}));
  EXPECT_EQ(doc_lines(" ``a`b`` ` [c]"), (Lines{" ``a`b`` ` \\[c]"}));
  EXPECT_EQ(doc_lines(" A [link\n across](https://x) lines."),
            (Lines{" A [link", " across](https://x) lines."}));
  EXPECT_EQ(doc_lines(std::string(" a\0b\x7f\xff", 6)), (Lines{" a b \xef\xbf\xbd"}));
}

// The generator's literals come from the derives' writer, with two lowercase hex digits in
// each escape, as generated files have always written them.
TEST(CodegenLiterals, DefaultsInTheGeneratedSpelling) {
  struct Case {
    std::string text;
    const char* string;
    const char* bytes;
  };
  const Case cases[] = {
      {"abc", R"("abc")", R"(b"abc")"},
      {"a\"b\\c", R"("a\"b\\c")", R"(b"a\"b\\c")"},
      {"\n\r\t", R"("\n\r\t")", R"(b"\n\r\t")"},
      {std::string("\0\x01\x1f\x7f", 4), R"("\0\u{01}\u{1f}\u{7f}")", R"(b"\0\x01\x1f\x7f")"},
      {"\xc3\xa9", "\"\xc3\xa9\"", R"(b"\xc3\xa9")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(string_literal(c.text).value(), c.string);
    std::string escaped;
    for (char byte : c.text) {
      const char* octal = "01234567";
      auto b = static_cast<unsigned char>(byte);
      escaped += {'\\', octal[b >> 6], octal[(b >> 3) & 7], octal[b & 7]};
    }
    EXPECT_EQ(byte_string_literal(escaped).value(), c.bytes);
  }
  EXPECT_EQ(error_of(string_literal("a\xff")), "a text default that is not UTF-8");
  EXPECT_EQ(byte_string_literal(R"(\000\x01ab\377)").value(), R"(b"\0\x01ab\xff")");
}

TEST(CodegenOptions, ParsedAndMatched) {
  auto options = parse_options(" btree_map=., bytes=pkg.M.data ,include_file=mod.rs,,bytes=.x");
  ASSERT_TRUE(options.ok()) << error_of(options);
  EXPECT_EQ(options.value().btree_map, std::vector<std::string>{"."});
  EXPECT_EQ(options.value().bytes, (std::vector<std::string>{".pkg.M.data", ".x"}));
  EXPECT_EQ(options.value().include_file, "mod.rs");
  EXPECT_FALSE(options.value().unknown_fields);
  auto unknown = parse_options("bytes=.x, unknown_fields ");
  ASSERT_TRUE(unknown.ok()) << error_of(unknown);
  EXPECT_TRUE(unknown.value().unknown_fields);
  EXPECT_EQ(error_of(parse_options("unknown_fields=true")),
            "option `unknown_fields` takes no value");
  EXPECT_TRUE(covers({"."}, ".a.B.c"));
  EXPECT_TRUE(covers({".a.B"}, ".a.B.c"));
  EXPECT_TRUE(covers({".a.B.c"}, ".a.B.c"));
  EXPECT_FALSE(covers({".a.B"}, ".a.Bc.d"));
  EXPECT_FALSE(covers({}, ".a"));
  EXPECT_EQ(error_of(parse_options("boxed=.")),
            "unknown option `boxed` (known: btree_map, bytes, include_file, unknown_fields, "
            "extern_path, compile_well_known_types, enable_type_names, type_attribute, "
            "message_attribute, "
            "enum_attribute, field_attribute)");
  EXPECT_EQ(error_of(parse_options("bytes")), "option `bytes` needs a value");
}

TEST(CodegenOptions, PathValuesKeepEscapedCommasAndTheirOrder) {
  auto options = parse_options(
      "type_attribute=.=#[derive(Hash\\, Eq)],extern_path=a.b=::ab::c,"
      "field_attribute=.a.M.f=#[serde(rename = \"x\")],type_attribute=.a=#[a\\\\b],"
      "compile_well_known_types");
  ASSERT_TRUE(options.ok()) << error_of(options);
  const Options& o = options.value();
  ASSERT_EQ(o.type_attributes.size(), 2u);
  EXPECT_EQ(o.type_attributes[0].value, "#[derive(Hash, Eq)]");
  EXPECT_EQ(o.type_attributes[1].value, "#[a\\b]");
  EXPECT_EQ(o.extern_paths[0].path, ".a.b");
  EXPECT_EQ(o.extern_paths[0].value, "::ab::c");
  EXPECT_EQ(o.field_attributes[0].value, "#[serde(rename = \"x\")]");
  EXPECT_TRUE(o.compile_well_known_types);
  EXPECT_EQ(values_covering(o.type_attributes, ".a.M"),
            (std::vector<std::string>{"#[derive(Hash, Eq)]", "#[a\\b]"}));
  EXPECT_EQ(values_covering(o.type_attributes, ".ab.M"),
            (std::vector<std::string>{"#[derive(Hash, Eq)]"}));
  for (std::string_view bad : {"extern_path=.a", "type_attribute==#[x]", "enum_attribute=.a="}) {
    EXPECT_NE(error_of(parse_options(bad)).find("needs a value PATH="), std::string::npos) << bad;
  }
  EXPECT_EQ(error_of(parse_options("compile_well_known_types=1")),
            "option `compile_well_known_types` takes no value");
}

// A proto3 file `a.proto` of package `pkg` with one message `M` holding `field`.
std::vector<FileDesc> one_field(const Proto& field, const std::string& syntax = "proto3") {
  Proto file;
  file.text(1, "a.proto").text(2, "pkg").text(12, syntax);
  file.message(4, Proto().text(1, "M").message(2, field));
  auto files = read_descriptor_set(Proto().message(1, file).bytes());
  EXPECT_TRUE(files.ok()) << error_of(files);
  return files.ok() ? files.value() : std::vector<FileDesc>{};
}

Proto field(const std::string& name, int type, int label = 1) {
  return Proto()
      .text(1, name)
      .number(3, 1)
      .number(4, static_cast<std::uint64_t>(label))
      .number(5, static_cast<std::uint64_t>(type));
}

TEST(CodegenGenerator, ErrorsNameTheField) {
  struct Case {
    std::vector<FileDesc> files;
    std::string error;
  };
  const Case cases[] = {
      {one_field(field("m", 11).text(6, ".pkg.Missing")),
       "field .pkg.M.m: unknown type \".pkg.Missing\""},
      {one_field(field("e", 14).text(6, ".pkg.M")), "field .pkg.M.e: .pkg.M is no enumeration"},
      {one_field(field("x", 19)), "field .pkg.M.x: unknown type number 19"},
      {one_field(field("x", 5, 0)), "field .pkg.M.x: unknown label 0"},
      {one_field(field("x", 5).number(3, 0)), "field .pkg.M.x: invalid field number 0"},
      {one_field(field("x", 5).number(9, 3)), "field .pkg.M.x: no oneof 3"},
      {one_field(field("x", 5).text(7, "1\"; }"), "proto2"),
       "field .pkg.M.x: invalid default \"1\"; }\""},
      {one_field(field("x", 9).text(7, "\xff"), "proto2"),
       "field .pkg.M.x: a text default that is not UTF-8"},
      {one_field(field("x", 12).text(7, "\\q"), "proto2"),
       "field .pkg.M.x: unknown escape \\q in \"\\q\""},
      {one_field(field("x", 5), "proto4"), "a.proto: unsupported syntax \"proto4\""},
      {one_field(field("x-y", 5)), "invalid field name \"x-y\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of(generate(c.files, {}, Options{})), c.error);
  }
  EXPECT_EQ(error_of(generate(one_field(field("x", 5)), {"b.proto"}, Options{})),
            "no descriptor of the file b.proto");
  Options unknown_fields;
  unknown_fields.unknown_fields = true;
  EXPECT_EQ(error_of(generate(one_field(field("unknownFields", 5)), {}, unknown_fields)),
            "field .pkg.M.unknownFields: the name is taken by the unknown_fields option");
}

// A proto3 file `a.proto` of package `pkg` with the messages `messages`.
std::vector<FileDesc> messages_file(const std::vector<Proto>& messages) {
  Proto file;
  file.text(1, "a.proto").text(2, "pkg").text(12, "proto3");
  for (const Proto& message : messages)
    file.message(4, message);
  auto files = read_descriptor_set(Proto().message(1, file).bytes());
  EXPECT_TRUE(files.ok()) << error_of(files);
  return files.ok() ? files.value() : std::vector<FileDesc>{};
}

TEST(CodegenGenerator, NamesStillTakenAfterTheirSuffixAndFileNamesAreErrors) {
  Proto m = Proto().text(1, "M");
  m.message(2, field("a_2", 5).number(3, 5));
  m.message(2, field("a", 5).number(3, 1));
  m.message(2, field("A", 5).number(3, 2));
  EXPECT_EQ(error_of(generate(messages_file({m}), {}, Options{})),
            "members .pkg.M.a_2 and .pkg.M.A would both be named a_2 in Rust");
  Options include;
  include.include_file = "pkg.rs";
  EXPECT_EQ(error_of(generate(messages_file({Proto().text(1, "N")}), {}, include)),
            "the include file pkg.rs has the name of package pkg's file: choose another name");
}

TEST(CodegenGenerator, ExternPathsNameTypesAndLeaveThemUngenerated) {
  Proto outer = Proto().text(1, "Outer").message(3, Proto().text(1, "Inner"));
  Proto user = Proto().text(1, "User");
  user.message(2, field("o", 11).text(6, ".pkg.Outer"));
  user.message(2, field("i", 11).text(6, ".pkg.Outer.Inner").number(3, 2));
  Options options;
  options.extern_paths.push_back(PathValue{".pkg.Outer", "::other::Outer"});
  auto generated = generate(messages_file({outer, user}), {}, options);
  ASSERT_TRUE(generated.ok()) << error_of(generated);
  const std::string& code = generated.value()[0].content;
  EXPECT_EQ(code.find("pub struct Outer"), std::string::npos) << code;
  EXPECT_NE(code.find("pub o: ::core::option::Option<::other::Outer>,"), std::string::npos);
  EXPECT_NE(code.find("pub i: ::core::option::Option<::other::outer::Inner>,"), std::string::npos);
  options.extern_paths[0] = PathValue{".pkg", "::p"};
  generated = generate(messages_file({outer, user}), {}, options);
  ASSERT_TRUE(generated.ok()) << error_of(generated);
  EXPECT_TRUE(generated.value().empty());
}

TEST(CodegenGenerator, TypeNamesRegisterEveryGeneratedMessageOfThePackage) {
  Proto entry = Proto().text(1, "TagsEntry").message(7, Proto().number(7, 1));
  Proto outer = Proto().text(1, "Outer").message(3, Proto().text(1, "Inner")).message(3, entry);
  Proto elsewhere = Proto().text(1, "Elsewhere");
  Options options;
  options.enable_type_names = true;
  options.extern_paths.push_back(PathValue{".pkg.Elsewhere", "::other::Elsewhere"});
  auto generated = generate(messages_file({outer, elsewhere}), {}, options);
  ASSERT_TRUE(generated.ok()) << error_of(generated);
  const std::string& code = generated.value()[0].content;
  std::size_t function = code.find(
      "pub fn register_types(builder: &mut ::velto::TypeRegistryBuilder) {\n"
      "    builder.register::<Outer>();\n"
      "    builder.register::<outer::Inner>();\n"
      "}\n");
  EXPECT_NE(function, std::string::npos) << code;
  EXPECT_EQ(code.find("Entry>"), std::string::npos) << code;
  EXPECT_EQ(code.find("Elsewhere>"), std::string::npos) << code;
  auto unnamed = generate(messages_file({outer}), {}, Options{});
  ASSERT_TRUE(unnamed.ok()) << error_of(unnamed);
  EXPECT_EQ(unnamed.value()[0].content.find("register_types"), std::string::npos);
}

TEST(CodegenGenerator, TheDerivesOwnAttributesFollowTheDerive) {
  Proto message = Proto().text(1, "M");
  message.message(2, field("x", 5).number(3, 1).number(9, 0));
  message.message(8, Proto().text(1, "choice"));
  Options options;
  options.message_attributes.push_back(PathValue{".pkg.M", "#[velto(custom_json)]"});
  options.message_attributes.push_back(PathValue{".pkg.M", "#[derive(Hash)]"});
  options.enum_attributes.push_back(PathValue{".pkg.M.choice", " #[velto(tag_list)]"});
  options.enum_attributes.push_back(PathValue{".pkg.M.choice", "#[veltox]"});
  auto generated = generate(messages_file({message}), {}, options);
  ASSERT_TRUE(generated.ok()) << error_of(generated);
  const std::string& code = generated.value()[0].content;
  EXPECT_NE(code.find("#[derive(Hash)]\n"
                      "#[derive(Clone, PartialEq, ::velto::Message)]\n"
                      "#[velto(custom_json)]\n"
                      "pub struct M {"),
            std::string::npos)
      << code;
  EXPECT_NE(code.find("#[veltox]\n"
                      "    #[derive(Clone, PartialEq, ::velto::Oneof)]\n"
                      "     #[velto(tag_list)]\n"),
            std::string::npos)
      << code;
}

TEST(CodegenGenerator, TargetsChooseTheirPackagesWithEveryFileInThem) {
  Proto set;
  set.message(1, Proto().text(1, "a.proto").text(2, "p").message(4, Proto().text(1, "A")));
  set.message(1, Proto().text(1, "b.proto").text(2, "q").message(4, Proto().text(1, "B")));
  set.message(1, Proto().text(1, "c.proto").text(2, "p").message(4, Proto().text(1, "C")));
  auto files = read_descriptor_set(set.bytes());
  ASSERT_TRUE(files.ok());
  auto generated = generate(files.value(), {"c.proto"}, Options{});
  ASSERT_TRUE(generated.ok()) << error_of(generated);
  ASSERT_EQ(generated.value().size(), 1u);
  const OutputFile& p = generated.value()[0];
  EXPECT_EQ(p.name, "p.rs");
  EXPECT_EQ(p.content.rfind("// @generated by velto from a.proto, c.proto. Do not edit.\n", 0), 0u);
  EXPECT_NE(p.content.find("pub struct A {}"), std::string::npos);
  EXPECT_NE(p.content.find("pub struct C {}"), std::string::npos);
  auto all = generate(files.value(), {}, Options{});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.value().size(), 2u);
}

TEST(CodegenGenerator, NamesThatAreNoIdentifiersAreRefused) {
  Proto file;
  file.text(1, "a.proto").text(2, "pkg.my-app");
  auto files = read_descriptor_set(Proto().message(1, file).bytes());
  ASSERT_TRUE(files.ok());
  EXPECT_EQ(error_of(generate(files.value(), {}, Options{})), "invalid package name \"my-app\"");
  Proto twice;
  twice.text(1, "a.proto").message(4, Proto().text(1, "M")).message(4, Proto().text(1, "M"));
  files = read_descriptor_set(Proto().message(1, twice).bytes());
  ASSERT_TRUE(files.ok());
  EXPECT_EQ(error_of(generate(files.value(), {}, Options{})), "type .M defined twice");
}

// Calls velto_generate and splits its framed answer.
struct Generated {
  velto_status status;
  std::vector<std::pair<std::string, std::string>> files;
  std::string error;
};

Generated call_generate(const std::string& set, const std::string& options) {
  char* output = nullptr;
  size_t length = 0;
  velto_status status =
      velto_generate(reinterpret_cast<const std::uint8_t*>(set.data()), set.size(), options.data(),
                     options.size(), &output, &length);
  Generated answer{status, {}, {}};
  std::string text(output == nullptr ? "" : output, length);
  EXPECT_EQ(output == nullptr ? 1 : output[length], '\0');
  velto_free(output);
  if (status != VELTO_STATUS_OK) {
    answer.error = text;
    return answer;
  }
  auto take = [&text](std::size_t& at) {
    std::uint64_t n = 0;
    for (int i = 7; i >= 0; --i)
      n = n << 8 | static_cast<unsigned char>(text.at(at + i));
    std::string part = text.substr(at + 8, n);
    at += 8 + n;
    return part;
  };
  for (std::size_t at = 0; at < text.size();) {
    std::string name = take(at);
    answer.files.emplace_back(name, take(at));
  }
  return answer;
}

TEST(CodegenAbi, AnswersFramedFilesOrTheError) {
  Proto file;
  file.text(1, "a.proto").text(2, "pkg").message(4, Proto().text(1, "Empty"));
  std::string set = Proto().message(1, file).bytes();
  Generated ok = call_generate(set, "include_file=all.rs");
  ASSERT_EQ(ok.status, VELTO_STATUS_OK) << ok.error;
  ASSERT_EQ(ok.files.size(), 2u);
  EXPECT_EQ(ok.files[0].first, "pkg.rs");
  EXPECT_EQ(ok.files[0].second,
            "// @generated by velto from a.proto. Do not edit.\n\n"
            "#[derive(Clone, PartialEq, ::velto::Message)]\npub struct Empty {}\n");
  EXPECT_EQ(ok.files[1].first, "all.rs");
  EXPECT_NE(ok.files[1].second.find("pub mod pkg {\n    include!(\"pkg.rs\");\n}"),
            std::string::npos);

  Generated malformed = call_generate("\x0a\x05", "");
  EXPECT_EQ(malformed.status, VELTO_STATUS_ERROR);
  EXPECT_EQ(malformed.error, "malformed descriptor set: file[0]: length past the end of the input");
  Generated bad_options = call_generate(set, "include_file");
  EXPECT_EQ(bad_options.error, "invalid options: option `include_file` needs a value");
  Generated empty = call_generate("", "");
  EXPECT_EQ(empty.status, VELTO_STATUS_OK);
  EXPECT_TRUE(empty.files.empty());
  char* output = nullptr;
  size_t length = 7;
  EXPECT_EQ(velto_generate(nullptr, 0, nullptr, 0, &output, &length), VELTO_STATUS_OK);
  EXPECT_EQ(length, 0u);
  velto_free(output);
}

}  // namespace
