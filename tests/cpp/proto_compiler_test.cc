// The .proto compiler on broken and hostile input: each answers protoc's error, at protoc's
// position, and nothing crashes or recurses without bound. Its output on real schemas is
// compared with protoc's by tests/proto/compare.sh; here its set feeds the generator.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/generator.h"
#include "proto/compiler.h"

namespace {

using velto::proto::CompileRequest;

// The files that the compiler reads, by path.
std::map<std::string, std::string>& sources() {
  // `read_source` gets only a path and an output string, so the files of a test reach it through
  // this one map. It lives for the whole process and is shared by all tests here; `errors_of`
  // refills it before each compilation.
  static std::map<std::string, std::string> files;
  return files;
}

// The reader handed to the compiler. False means that the path is unknown, and `contents` is then
// left as it was; an empty file is a different answer, true with an empty string.
bool read_source(const std::string& path, std::string& contents) {
  // `find` is used because `operator[]` would add an empty file for each path asked for, and a
  // missing import would then look like one that exists.
  auto found = sources().find(path);
  if (found == sources().end()) return false;
  contents = found->second;
  return true;
}

// Compiles `main` (with the other files of `files` importable) and answers the error text,
// empty on success.
std::string errors_of(const std::map<std::string, std::string>& files, const std::string& main,
                      std::string* set = nullptr) {
  // The assignment replaces the whole map, so a file of an earlier case can't satisfy an import in
  // this one.
  sources() = files;
  CompileRequest request;
  // Only `main` is asked for. The other files are read if an import leads to them, so an error in
  // a file that nobody imports does not show up in the answer.
  request.files = {main};
  request.read = read_source;
  auto result = velto::proto::compile(request);
  if (result.ok()) {
    // The set is written on success only. After an error the caller's string keeps its old value,
    // so a test must check for the empty error text before it reads the set.
    if (set != nullptr) *set = result.value();
    return "";
  }
  return result.error().message();
}

TEST(ProtoCompiler, BrokenFilesAnswerProtocsErrors) {
  // Some rows show that an error at one stage hides those of a later one. With `ctype` in edition
  // 2024, the field `Bad` gets no naming error, because the two `ctype` errors come first.
  // Likewise, a feature of a later edition is reported while `field_presence` on a message, in the
  // same file, is not. A row that mixes stages must therefore list only the errors of the first
  // one that fails.
  struct Case {
    // Printed when the row fails. Several of these labels also state the rule that decides which
    // errors appear. In the row on bad option values, `nope` is passed over because `java_package`
    // already failed among the file's built-in options, and `(nope3)` because `(nope2)` already
    // failed among the custom ones.
    const char* what;
    // The sources by path; `a.proto` must be among them, as it is the one compiled. In the row on
    // unread editions, `b.proto` has the bad edition 2099 but is not imported, so only `a.proto`
    // is reported. In the row on leaving the include folder, the map does hold `../secret.proto`,
    // so the refusal comes from the compiler's rule on import paths and not from a failed read.
    std::map<std::string, std::string> files;
    // One line per error, each ended by a newline. Lines and columns count from 1: in `message A {
    // int32 x = ; }` the semicolon is the 23rd character, hence `2:23`. For options, the column
    // depends on what is wrong. In `message B { option (o) = {`, an error in the name points at
    // column 20, the opening parenthesis, and an error anywhere inside the braces points at column
    // 26, the opening brace. Some errors have no position and give only the path.
    const char* errors;
  };
  // Name lookup settles on the first part of a name: inside `p.A`, the `B` of `B.C` finds `p.A.B`,
  // and the search does not go back to the `p.B.C` that exists. The visibility texts have two
  // blanks after the file name when a field uses the symbol; for an `extend`, the words "target of
  // extend" stand in that gap. Under STRICT, `Kinds.Kind` may be exported because its outer
  // message is local and reserves `1 to max`, whereas `M.N` and `M.E` are refused.
  const Case cases[] = {
      {"syntax error",
       {{"a.proto", "syntax = \"proto3\";\nmessage A { int32 x = ; }\n"}},
       "a.proto:2:23: Expected field number.\n"},
      {"every syntax error of the file",
       {{"a.proto", "syntax = \"proto3\";\nmessage A { int32 = 1; }\nenum E { X }\n"}},
       "a.proto:2:19: Expected field name.\na.proto:3:12: Missing numeric value for enum "
       "constant.\n"},
      {"unknown type",
       {{"a.proto", "syntax = \"proto3\";\nmessage A { Nope x = 1; }\n"}},
       "a.proto:2:13: \"Nope\" is not defined.\n"},
      {"inner scope first",
       {{"a.proto",
         "syntax = \"proto3\";\npackage p;\nmessage B { message C {} }\n"
         "message A { message B {} B.C x = 1; }\n"}},
       "a.proto:4:26: \"B.C\" is resolved to \"p.A.B.C\", which is not defined. The innermost "
       "scope is searched first in name resolution. Consider using a leading '.'(i.e., "
       "\".B.C\") to start from the outermost scope.\n"},
      {"duplicate number",
       {{"a.proto",
         "syntax = \"proto2\";\nmessage A { optional int32 x = 1; optional int32 y = 1; }\n"}},
       "a.proto:2:54: Field number 1 has already been used in \"A\" by field \"x\". Next "
       "available field number is 2.\n"},
      {"duplicate name",
       {{"a.proto", "syntax = \"proto3\";\npackage p;\nmessage A {}\nenum A { Z = 0; }\n"}},
       "a.proto:4:6: \"A\" is already defined in \"p\".\n"},
      {"bad option values: the first error of each kind of an element's options, the "
       "built-in ones first, the file's last",
       {{"a.proto",
         "syntax = \"proto3\";\n"
         "message X { option deprecated = 5; }\n"
         "option java_package = 5;\n"
         "option nope = 1;\n"
         "option (nope2) = 1;\n"
         "option (nope3) = 1;\n"}},
       "a.proto:2:33: Value must be identifier for boolean option "
       "\"google.protobuf.MessageOptions.deprecated\".\n"
       "a.proto:3:23: Value must be quoted string for string option "
       "\"google.protobuf.FileOptions.java_package\".\n"
       "a.proto:5:8: Option \"(nope2)\" unknown. Ensure that your proto definition file imports "
       "the proto which defines the option (i.e. via import option after edition 2024).\n"},
      {"proto3 rules",
       {{"a.proto",
         "syntax = \"proto3\";\nenum E { B = 1; }\nmessage M { map<float, int32> m = 1; }\n"}},
       "a.proto:3:13: Key in map fields cannot be float/double, bytes or message types.\n"
       "a.proto:2:14: The first enum value must be zero for open enums.\n"},
      {"proto3 JSON names",
       {{"a.proto", "syntax = \"proto3\";\nmessage A { int32 foo_bar = 1; int32 fooBar = 2; }\n"}},
       "a.proto:2:38: The default JSON name of field \"fooBar\" (\"fooBar\") conflicts with the "
       "default JSON name of field \"foo_bar\".\n"},
      {"editions not read",
       {{"a.proto", "edition = \"2026\";\n"}, {"b.proto", "edition = \"2099\";\n"}},
       "a.proto:1:1: Edition 2026 is later than the maximum supported edition 2024\n"},
      {"labels in editions",
       {{"a.proto", "edition = \"2023\";\nmessage A { optional int32 x = 1; }\n"}},
       "a.proto:2:13: Label \"optional\" is not supported in editions. By default, all singular "
       "fields have presence unless features.field_presence is set.\n"},
      {"features that editions refuse",
       {{"a.proto",
         "edition = \"2023\";\nenum E { option features.enum_type = CLOSED; A = 1; }\n"
         "message M {\n  E e = 1 [features.field_presence = IMPLICIT];\n"
         "  M m = 2 [features.field_presence = IMPLICIT];\n"
         "  int32 i = 3 [features.field_presence = IMPLICIT, default = 3];\n"
         "  repeated int32 r = 4 [packed = true];\n}\n"}},
       "a.proto:4:5: Implicit presence enum fields must always be open.\n"
       "a.proto:5:5: Message fields can't specify implicit presence.\n"
       "a.proto:6:9: Implicit presence fields can't specify defaults.\n"
       "a.proto:7:18: Field option packed is not allowed under editions.  Use the "
       "repeated_field_encoding feature to control this behavior.\n"},
      {"features a field sets for what it is not",
       {{"a.proto",
         "edition = \"2023\";\n"
         "message M {\n"
         "  int32 x = 1 [features.repeated_field_encoding = EXPANDED];\n"
         "  bytes b = 2 [features.utf8_validation = NONE];\n"
         "  repeated string s = 3 [features.repeated_field_encoding = PACKED];\n"
         "  map<int32, M> m = 4 [features.message_encoding = DELIMITED];\n"
         "}\n"}},
       "a.proto:3:9: Only repeated fields can specify repeated field encoding.\n"
       "a.proto:4:9: Only string fields can specify utf8 validation.\n"
       "a.proto:5:19: Only repeated primitive fields can specify PACKED repeated field encoding.\n"
       "a.proto:6:17: Only message fields can specify message encoding.\n"},
      {"features of a later edition, reported before all else of their kind",
       {{"a.proto",
         "edition = \"2023\";\n"
         "option features.default_symbol_visibility = EXPORT_ALL;\n"
         "message M {\n"
         "  option features.field_presence = IMPLICIT;\n"
         "  oneof o {\n"
         "    option features.enum_type = OPEN;\n"
         "    int32 x = 1;\n"
         "  }\n"
         "}\n"
         "enum E {\n"
         "  option features.enforce_naming_style = STYLE_LEGACY;\n"
         "  A = 0;\n"
         "}\n"}},
       "a.proto: google.protobuf.FeatureSet.default_symbol_visibility wasn't introduced until "
       "edition 2024 and can't be used in edition 2023\n"
       "a.proto:10:6: google.protobuf.FeatureSet.enforce_naming_style wasn't introduced until "
       "edition 2024 and can't be used in edition 2023\n"},
      {"features set on elements they are not for",
       {{"a.proto",
         "edition = \"2023\";\n"
         "message M {\n"
         "  option features.field_presence = IMPLICIT;\n"
         "}\n"
         "enum E {\n"
         "  A = 0 [features.repeated_field_encoding = EXPANDED];\n"
         "}\n"
         "service S {\n"
         "  option features.enum_type = OPEN;\n"
         "}\n"}},
       "a.proto: Option google.protobuf.FeatureSet.field_presence cannot be set on an entity of "
       "type `message`.\n"
       "a.proto: Option google.protobuf.FeatureSet.repeated_field_encoding cannot be set on an "
       "entity of type `enum entry`.\n"
       "a.proto: Option google.protobuf.FeatureSet.enum_type cannot be set on an entity of type "
       "`service`.\n"},
      {"a weak import in edition 2024",
       {{"a.proto",
         "edition = \"2024\";\n"
         "import weak \"google/protobuf/any.proto\";\n"}},
       "a.proto:2:8: weak import is not supported in edition 2024 and above. Consider using option "
       "import instead.\n"},
      {"ctype in edition 2024, before the naming style",
       {{"a.proto",
         "edition = \"2024\";\n"
         "message M {\n"
         "  string s = 1 [ctype = CORD];\n"
         "  repeated bytes b = 2 [ctype = STRING];\n"
         "  int32 Bad = 3;\n"
         "}\n"}},
       "a.proto:3:3: ctype option is not allowed under edition 2024 and beyond. Use the feature "
       "string_type = VIEW|CORD|STRING|... instead.\n"
       "a.proto:4:12: ctype option is not allowed under edition 2024 and beyond. Use the feature "
       "string_type = VIEW|CORD|STRING|... instead.\n"},
      {"errors of an option's name, at its start",
       {{"a.proto",
         "syntax = \"proto2\";\n"
         "package x;\n"
         "import \"google/protobuf/descriptor.proto\";\n"
         "message O { optional int32 a = 1; }\n"
         "extend google.protobuf.MessageOptions { optional O o = 50000; }\n"
         "message M { option (o).zz = 1; }\n"
         "message N { option (o).a.b = 1; }\n"}},
       "a.proto:6:20: Option \"(o).zz\" unknown. Ensure that your proto definition file imports "
       "the proto which defines the option (i.e. via import option after edition 2024).\n"
       "a.proto:7:20: Option \"(o).a\" is an atomic type, not a message.\n"},
      {"features outside editions",
       {{"a.proto",
         "syntax = \"proto3\";\nmessage A { int32 x = 1 [features.field_presence = IMPLICIT]; "
         "}\n"}},
       "a.proto:2:19: Features are only valid under editions.\n"},
      {"lazy on the wrong fields",
       {{"a.proto",
         "syntax = \"proto2\";\nmessage M {\n  extensions 10 to 20;\n"
         "  optional int32 a = 1 [lazy = true];\n}\n"
         "extend M { optional M e = 10 [unverified_lazy = true]; }\n"}},
       "a.proto:4:12: [lazy = true] can only be specified for submessage fields.\n"
       "a.proto:6:21: Extensions cannot be marked as unverified_lazy.\n"},
      {"an Any written out in an aggregate value",
       {{"a.proto",
         "syntax = \"proto2\";\npackage p;\nimport \"google/protobuf/any.proto\";\n"
         "import \"google/protobuf/descriptor.proto\";\n"
         "message A { optional google.protobuf.Any any = 1; optional A a = 2; }\n"
         "extend google.protobuf.MessageOptions { optional A o = 50000; }\n"
         "message B { option (o) = { any { [x.com/p.A] {} } }; }\n"
         "message C { option (o) = { a { [type.googleapis.com/p.A] {} } }; }\n"
         "message D { option (o) = { any { type_url: \"t\" [type.googleapis.com/p.A] {} } }; }\n"
         "message E { option (o) = { any { [type.googleapis.com/p.A] { zz: 1 } } }; }\n"}},
       "a.proto:7:26: Error while parsing option value for \"o\": Could not find type "
       "\"x.com/p.A\" stored in google.protobuf.Any.\n"
       "a.proto:8:26: Error while parsing option value for \"o\": Extension name contains \"/\"\n"
       "a.proto:9:26: Error while parsing option value for \"o\": Non-repeated Any specified "
       "multiple times.\n"
       "a.proto:10:26: Error while parsing option value for \"o\": Message type \"p.A\" has no "
       "field named \"zz\".\n"},
      {"values in an aggregate value, checked as the text format checks them",
       {{"a.proto",
         "syntax = \"proto2\";\n"
         "package p;\n"
         "import \"google/protobuf/descriptor.proto\";\n"
         "message T { optional string s = 1; optional int32 i = 2; optional bool b = 3; optional E "
         "e = 4; optional double d = 5; optional uint32 u = 6; optional bytes y = 7; }\n"
         "enum E { Z = 0; }\n"
         "extend google.protobuf.MessageOptions { optional T t = 50000; }\n"
         "message A { option (t) = { s: 1 }; }\n"
         "message B { option (t) = { i: 1.5 }; }\n"
         "message C { option (t) = { u: -1 }; }\n"
         "message D { option (t) = { i: 2147483648 }; }\n"
         "message F { option (t) = { b: x }; }\n"
         "message G { option (t) = { e: 1 }; }\n"
         "message H { option (t) = { d: \"x\" }; }\n"}},
       "a.proto:7:26: Error while parsing option value for \"t\": Expected string, got: 1\n"
       "a.proto:8:26: Error while parsing option value for \"t\": Expected integer, got: 1.5\n"
       "a.proto:9:26: Error while parsing option value for \"t\": Expected integer, got: -\n"
       "a.proto:10:26: Error while parsing option value for \"t\": Integer out of range "
       "(2147483648)\n"
       "a.proto:11:26: Error while parsing option value for \"t\": Invalid value for boolean field "
       "\"b\". Value: \"x\".\n"
       "a.proto:12:26: Error while parsing option value for \"t\": Unknown enumeration value of "
       "\"1\" for field \"e\".\n"
       "a.proto:13:26: Error while parsing option value for \"t\": Expected double, got: \"x\"\n"},
      {"edition 2024's naming style",
       {{"a.proto",
         "edition = \"2024\";\n"
         "package Shop;\n"
         "message order_line {\n"
         "  int32 lineNo = 1;\n"
         "  oneof Pick { int32 a = 2; }\n"
         "}\n"
         "enum color { red = 0; }\n"
         "service shop_api { rpc get_it(order_line) returns (order_line); }\n"
         "message legacy_ok {\n"
         "  option features.enforce_naming_style = STYLE_LEGACY;\n"
         "  int32 Bad = 1;\n"
         "}\n"}},
       "a.proto:2:1: Package name Shop should be lower_snake_case (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:3:9: Message name order_line should be TitleCase (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto: Oneof name Pick should be lower_snake_case (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:4:9: Field name lineNo should be lower_snake_case (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:7:6: Enum name color should begin with a capital letter "
       "(features.enforce_naming_style = STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:7:14: Enum value name red should be UPPER_SNAKE_CASE "
       "(features.enforce_naming_style = STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:8:9: Service name shop_api should be TitleCase (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"
       "a.proto:8:24: Method name get_it should be TitleCase (features.enforce_naming_style = "
       "STYLE_LEGACY can be used to opt out of this check)\n"},
      {"local symbols used from another file",
       {{"a.proto",
         "edition = \"2024\";\n"
         "import \"b.proto\";\n"
         "message M {\n"
         "  b.L l = 1;\n"
         "  b.Outer.Inner i = 2;\n"
         "}\n"
         "extend b.L { int32 x = 1; }\n"},
        {"b.proto",
         "edition = \"2024\";\n"
         "package b;\n"
         "local message L {}\n"
         "message Outer { message Inner {} }\n"}},
       "a.proto:4:3: Symbol \"b.L\", defined in \"b.proto\"  is not visible from \"a.proto\". It "
       "is explicitly marked 'local' and cannot be accessed outside its own file\n"
       "a.proto:5:3: Symbol \"b.Outer.Inner\", defined in \"b.proto\"  is not visible from "
       "\"a.proto\". It defaulted to local from file-level 'option "
       "features.default_symbol_visibility = 'EXPORT_TOP_LEVEL'; and cannot be accessed outside "
       "its own file\n"
       "a.proto:7:8: Symbol \"b.L\", defined in \"b.proto\" target of extend is not visible from "
       "\"a.proto\". It is explicitly marked 'local' and cannot be accessed outside its own "
       "file\n"},
      {"a file's default_symbol_visibility",
       {{"a.proto",
         "edition = \"2024\";\n"
         "import \"c.proto\";\n"
         "message M { c.C c = 1; }\n"},
        {"c.proto",
         "edition = \"2024\";\n"
         "option features.default_symbol_visibility = LOCAL_ALL;\n"
         "package c;\n"
         "message C {}\n"}},
       "a.proto:3:13: Symbol \"c.C\", defined in \"c.proto\"  is not visible from \"a.proto\". It "
       "defaulted to local from file-level 'option features.default_symbol_visibility = "
       "'LOCAL_ALL'; and cannot be accessed outside its own file\n"},
      {"what STRICT visibility refuses",
       {{"a.proto",
         "edition = \"2024\";\n"
         "package p;\n"
         "option features.default_symbol_visibility = STRICT;\n"
         "message M {\n"
         "  export message N {}\n"
         "  export enum E { E_UNSPECIFIED = 0; }\n"
         "}\n"
         "local message Kinds {\n"
         "  reserved 1 to max;\n"
         "  export enum Kind { KIND_UNSPECIFIED = 0; }\n"
         "}\n"}},
       "a.proto: \"p.M.N\" is a nested message and cannot be `export` with STRICT "
       "default_symbol_visibility. It must be moved to top-level, ideally in its own file in order "
       "to be `export`.\n"
       "a.proto: \"p.M.E\" is a nested enum and cannot be marked `export` with STRICT "
       "default_symbol_visibility. It must be moved to top-level, ideally in its own file in order "
       "to be `export`. For C++ namespacing of enums in a messages use: `local message "
       "<OuterNamespace> { export enum p.M.E {...} reserved 1 to max; }`\n"},
      {"visibility on what is not a message or enum",
       {{"a.proto",
         "edition = \"2024\";\n"
         "local service S {}\n"}},
       "a.proto:2:7: 'local' and 'export' visibility modifiers are valid only on 'message' and "
       "'enum'\n"},
      {"import cycle",
       {{"a.proto", "syntax = \"proto3\";\nimport \"b.proto\";\n"},
        {"b.proto", "syntax = \"proto3\";\nimport \"a.proto\";\n"}},
       "a.proto:2:1: File recursively imports itself: a.proto -> b.proto -> a.proto\n"
       "b.proto:2:1: Import \"a.proto\" was not found or had errors.\n"
       "a.proto:2:1: Import \"b.proto\" was not found or had errors.\n"},
      {"missing import, named with the search path",
       {{"a.proto", "syntax = \"proto3\";\nimport \"gone.proto\";\n"}},
       "gone.proto: File not found (searched: ., and the built-in well-known types).\n"
       "a.proto:2:1: Import \"gone.proto\" was not found or had errors.\n"},
      {"an import that would leave the include folder",
       {{"a.proto", "syntax = \"proto3\";\nimport \"../secret.proto\";\n"},
        {"../secret.proto", "syntax = \"proto3\";\n"}},
       "../secret.proto: File not found: backslashes, consecutive slashes, \".\" or \"..\" are "
       "not allowed in an import path.\na.proto:2:1: Import \"../secret.proto\" was not found "
       "or had errors.\n"},
      {"non-UTF-8 bytes",
       {{"a.proto", "syntax = \"proto3\";\n\xff\n"}},
       "a.proto:2:1: Interpreting non ascii codepoint 255.\na.proto:2:1: Expected top-level "
       "statement (e.g. \"message\").\n"},
      {"control characters",
       {{"a.proto", "syntax = \"proto3\";\x01\n"}},
       "a.proto:1:19: Invalid control characters encountered in text.\n"},
      {"unterminated block comment",
       {{"a.proto", "syntax = \"proto3\"; /* never closed"}},
       "a.proto:1:35: End-of-file inside block comment.\na.proto:1:20:   Comment started "
       "here.\n"},
  };
  // The rows do not depend on each other, since `errors_of` sets up the sources anew each time.
  for (const Case& c : cases) {
    // `EXPECT_EQ` lets the remaining rows run after a failure, so one run shows every row that a
    // change to the compiler affects.
    EXPECT_EQ(errors_of(c.files, "a.proto"), c.errors) << c.what;
  }
}

// Three inputs that would exhaust the stack or the time of a careless parser: nested messages,
// nested braces in an option value, and a very long file.
TEST(ProtoCompiler, DepthAndSizeAreBounded) {
  std::string deep = "syntax = \"proto3\";\n";
  for (int i = 0; i < 100000; ++i)
    deep += "message A {";
  // The braces are balanced, so depth is the only thing wrong with this input.
  deep += std::string(100000, '}');
  // The text is compared whole: the parser must stop with this one error and not add others for
  // the levels it did not enter.
  EXPECT_EQ(errors_of({{"a.proto", deep}}, "a.proto"),
            "a.proto:2:342: Reached maximum recursion limit for nested messages.\n");

  // The same depth inside an aggregate option value, which is not made of nested messages and so
  // is not covered by the input above.
  std::string aggregate =
      "syntax = \"proto3\";\nimport \"google/protobuf/descriptor.proto\";\n"
      "option (x) = " +
      std::string(100000, '{') + std::string(100000, '}') + ";\n";
  // Only the presence of an error is checked, not its wording. What matters is that the call
  // returns at all from 100,000 nested braces.
  EXPECT_NE(errors_of({{"a.proto", aggregate}}, "a.proto"), "");

  // 50 MB: a long comment, then an error on its last line.
  std::string large = "syntax = \"proto3\";\n";
  // The shift binds tighter than the comparison, so the bound is 50 * 2^20 = 52,428,800 bytes.
  // Each comment line has 3 + 76 + 1 = 80 bytes, and with the 19 bytes of the syntax line the loop
  // adds 655,360 of them.
  while (large.size() < 50u << 20)
    large += "// " + std::string(76, 'x') + "\n";
  large += "message A { int32 x = ; }\n";
  // The last line ends with a newline too, so the number of newlines is also the number of the
  // last line: 1 + 655,360 + 1 = 655,362.
  std::size_t lines = static_cast<std::size_t>(std::count(large.begin(), large.end(), '\n'));
  // The line number must still be exact after all the comments, and the column is the one the same
  // message has in a short file.
  EXPECT_EQ(errors_of({{"a.proto", large}}, "a.proto"),
            "a.proto:" + std::to_string(lines) + ":23: Expected field number.\n");
}

// Option values come out byte for byte as protoc writes them (its bytes below): an Any written
// out as its type URL and message, a message set's extension as an item group, a proto3
// field's zero left out, source-retention fields left out.
TEST(ProtoCompiler, AggregateValuesAreEncodedAsProtocEncodesThem) {
  // The option value sets three members of `A`. `any` uses the expanded form with a type URL,
  // `set` holds an extension of a message set, and `z` comes from a proto3 file and gets only zero
  // values. `Set` extends itself from within `A`, hence the name `p.A.item` in the brackets.
  std::map<std::string, std::string> files = {
      {"z.proto", "syntax = \"proto3\";\npackage z;\nmessage Z { int32 n = 1; string t = 2; }\n"},
      {"a.proto",
       "syntax = \"proto2\";\npackage p;\nimport \"google/protobuf/any.proto\";\n"
       "import \"google/protobuf/descriptor.proto\";\nimport \"z.proto\";\n"
       "message Set { option message_set_wire_format = true; extensions 4 to max; }\n"
       "message A {\n  optional string s = 1;\n  optional google.protobuf.Any any = 2;\n"
       "  optional Set set = 3;\n  optional z.Z z = 4;\n"
       "  extend Set { optional A item = 1000; }\n}\n"
       "extend google.protobuf.FileOptions { optional A o = 50000; }\n"
       "option (o) = { any { [type.googleapis.com/p.A] { s: \"q\" } }\n"
       "  set { [p.A.item] { s: \"r\" } } z { n: 0 t: \"\" } };\n"}};
  std::string set;
  // A failed compilation leaves `set` empty, so the test stops here and shows the error text
  // instead of a failed byte search.
  ASSERT_EQ(errors_of(files, "a.proto", &set), "");
  // The key of field 50000 with wire type 2 is 50000 * 8 + 2 = 400002, as a varint 82 b5 18. The
  // length 2e is 46: 32 bytes for `any`, 12 for `set` and 2 for `z`. In the group, e8 07 is 104 +
  // 7 * 128 = 1000, the number of the extension. The last piece needs its explicit length of 2,
  // because a string built from a plain literal would end at the zero byte and lose it.
  const std::string option =
      // (o), 46 bytes; any: type_url, then value { s: "q" }
      std::string("\x82\xb5\x18\x2e\x12\x1e\x0a\x17type.googleapis.com/p.A\x12\x03\x0a\x01q") +
      // set: an item group of type id 1000 and message { s: "r" }
      "\x1a\x0a\x0b\x10\xe8\x07\x1a\x03\x0a\x01r\x0c" +
      // z: empty
      std::string("\x22\x00", 2);
  // The bytes are searched for in the whole set, so the test does not depend on what stands around
  // the option. The length byte in front still fixes the option's exact extent.
  EXPECT_NE(set.find(option), std::string::npos);

  // A source-retention field is left out, of an aggregate value too, and the message that
  // held it is kept: `features {}` for a source-only feature.
  std::string retained;
  // The value names `src` before `keep`, so leaving out the source-only field must not disturb the
  // one after it. `enforce_naming_style` is the file's only feature, and the file's options hold
  // nothing else. For `C`, the expected bytes are key 3a (field 7, the message's options), length
  // 6, the three key bytes of `(o)`, length 2, and 08 02 for `keep: 2`.
  ASSERT_EQ(errors_of({{"r.proto",
                        "edition = \"2024\";\nimport \"google/protobuf/descriptor.proto\";\n"
                        "option features.enforce_naming_style = STYLE_LEGACY;\n"
                        "message O { int32 keep = 1; int32 src = 2 [retention = "
                        "RETENTION_SOURCE]; }\n"
                        "extend google.protobuf.MessageOptions { O o = 50000; }\n"
                        "message C { option (o) = { src: 1 keep: 2 }; }\n"}},
                      "r.proto", &retained),
            "");
  // C's options: (o) { keep: 2 }; the file's: features, empty
  EXPECT_NE(retained.find("\x3a\x06\x82\xb5\x18\x02\x08\x02"), std::string::npos);
  // Key 42 is field 8, the options of the file, with a length of 3. The key 92 03 is 18 + 3 * 128
  // = 402, that is field 50 with wire type 2, and the final 00 is its length. That zero byte is
  // why the string is built with a length of 5.
  EXPECT_NE(retained.find(std::string("\x42\x03\x92\x03\x00", 5)), std::string::npos);
}

// Runs the path from source text to generated code: the compiler writes a descriptor set, the
// reader turns it into file descriptions, and the generator makes code from these. The fields
// differ in one feature each, so a lost or wrongly inherited feature shows up in a single
// attribute.
TEST(ProtoCompiler, ItsSetFeedsTheGeneratorWhichFollowsTheFeatures) {
  // The file turns UTF-8 validation off and `checked` turns it on again for itself, so `note`
  // tests inheritance and `checked` the override. `expanded` and `packed` do the same for the
  // encoding of repeated numbers, where edition 2023 packs by default.
  std::map<std::string, std::string> files = {
      {"shop.proto",
       "edition = \"2023\";\npackage shop;\nimport \"google/protobuf/timestamp.proto\";\n"
       "option features.utf8_validation = NONE;\n"
       "// An order.\nmessage Order {\n"
       "  int32 id = 1 [features.field_presence = IMPLICIT];\n"
       "  map<string, Line> lines = 2;\n  google.protobuf.Timestamp at = 3;\n"
       "  oneof pay { string card = 4; int64 cash = 5; }\n"
       "  message Line { uint32 count = 1; }\n"
       "  string note = 6;\n"
       "  repeated int32 expanded = 7 [features.repeated_field_encoding = EXPANDED];\n"
       "  repeated int32 packed = 8;\n"
       "  Line delimited = 9 [features.message_encoding = DELIMITED];\n"
       "  int64 legacy = 10 [features.field_presence = LEGACY_REQUIRED];\n"
       "  string checked = 11 [features.utf8_validation = VERIFY];\n"
       "  reserved 20 to max;\n}\n"
       "enum Status { STATUS_UNKNOWN = 0; STATUS_PAID = 1; }\n"}};
  std::string set;
  ASSERT_EQ(errors_of(files, "shop.proto", &set), "");
  auto read = velto::codegen::read_descriptor_set(set);
  ASSERT_TRUE(read.ok()) << read.error().message();
  // Two files, though one was asked for: the set carries the imports as well. The timestamp file
  // is not in `files`, so `read_source` does not find it and the compiler supplies its built-in
  // copy.
  ASSERT_EQ(read.value().size(), 2u);
  // An imported file stands before the file that imports it, so `shop.proto` is the second.
  EXPECT_EQ(read.value()[0].name, "google/protobuf/timestamp.proto");
  const velto::codegen::FileDesc& shop = read.value()[1];
  // `Line` is nested in `Order` and does not count among the messages of the file.
  ASSERT_EQ(shop.messages.size(), 1u);
  // The comment keeps the blank after the slashes and the newline at its end.
  EXPECT_EQ(shop.messages[0].comment, " An order.\n");
  // The generator gets every file, so that types of the import can be resolved, but the list of
  // names limits its output to `shop.proto`.
  auto generated = velto::codegen::generate(read.value(), {"shop.proto"}, {});
  ASSERT_TRUE(generated.ok()) << generated.error().message();
  const std::string& code = generated.value()[0].content;
  // Default behaviour adds no word: `packed` has only `repeated`, while `expanded` needs `packed =
  // "false"`. A string without validation becomes `bytes` with `utf8_unchecked`, and a delimited
  // message becomes `group`. The implicit `id` is a bare `i32`, with neither `optional` nor an
  // `Option` around it.
  const char* expected[] = {
      "#[velto(int32, tag = \"1\")]\n    pub id: i32,",
      "#[velto(bytes, optional, utf8_unchecked, tag = \"6\")]\n    pub note: "
      "::core::option::Option<",
      "#[velto(int32, repeated, packed = \"false\", tag = \"7\")]",
      "#[velto(int32, repeated, tag = \"8\")]",
      "#[velto(group, optional, tag = \"9\")]",
      "#[velto(int64, required, tag = \"10\")]",
      "#[velto(string, optional, tag = \"11\")]",
  };
  for (const char* item : expected) {
    // Prints the missing piece and all of the generated code, since a failed search alone does not
    // show what was written in its place.
    EXPECT_NE(code.find(item), std::string::npos) << item << "\n" << code;
  }
}

// Closed enumerations: every proto2 one, an editions one of `enum_type = CLOSED` (from its
// file, unless it says otherwise itself); their fields, oneof members and maps of them say
// `closed`. Map entries
// stay length-prefixed under a file's `message_encoding = DELIMITED`, their message values too.
TEST(ProtoCompiler, ClosedEnumerationsAndDelimitedMapValues) {
  // `ed.proto` closes its enumerations for the whole file, and `Open` sets itself apart. `Inner`
  // shows that the setting also reaches an enumeration nested in a message. `V` refers to itself
  // twice, through the map `m` and through `d`; only `d` becomes a group under the file's
  // delimited encoding.
  std::map<std::string, std::string> files = {
      {"two.proto",
       "syntax = \"proto2\";\npackage two;\nenum Old { OLD_A = 0; }\n"
       "message T { optional Old a = 1; repeated Old b = 2; oneof o { Old c = 3; }\n"
       "  map<int32, Old> m = 4; }\n"},
      {"three.proto",
       "syntax = \"proto3\";\npackage three;\nenum New { NEW_A = 0; }\n"
       "message U { New a = 1; }\n"},
      {"ed.proto",
       "edition = \"2023\";\npackage ed;\noption features.message_encoding = DELIMITED;\n"
       "option features.enum_type = CLOSED;\n"
       "enum Open { option features.enum_type = OPEN; OPEN_A = 0; }\n"
       "enum Shut { SHUT_A = 0; }\n"
       "message V {\n  enum Inner { INNER_A = 0; }\n"
       "  Open a = 1;\n  Shut b = 2;\n  Inner c = 3;\n  map<string, V> m = 4;\n  V d = 5;\n}\n"},
  };
  // What the code of one file must contain and what it must not. The unwanted strings are searched
  // for in the whole text, so a word listed there may not occur in any name or comment of that
  // file either.
  struct Expected {
    const char* file;
    std::vector<const char*> present, absent;
  };
  // The path of an enumeration depends on where it is used: a field of the message says `Old`, a
  // member of the oneof says `super::Old`, and a nested enumeration is `v::Inner`. `closed` also
  // stands on the map, whose values are enumerations. The field `d` is `boxed`, as `V` contains
  // itself through it.
  const Expected expected[] = {
      {"two.proto",
       {"#[velto(enumeration = \"Old\", optional, closed, tag = \"1\")]",
        "#[velto(enumeration = \"Old\", repeated, packed = \"false\", closed, tag = \"2\")]",
        "#[velto(enumeration = \"super::Old\", closed, tag = \"3\")]",
        "#[velto(map = \"int32, enumeration(Old)\", closed, tag = \"4\")]"},
       {}},
      {"three.proto", {"#[velto(enumeration = \"New\", tag = \"1\")]"}, {"closed"}},
      {"ed.proto",
       {"#[velto(enumeration = \"Open\", optional, tag = \"1\")]",
        "#[velto(enumeration = \"Shut\", optional, closed, tag = \"2\")]",
        "#[velto(enumeration = \"v::Inner\", optional, closed, tag = \"3\")]",
        "#[velto(map = \"string, message\", tag = \"4\")]",
        "#[velto(group, optional, boxed, tag = \"5\")]"},
       {}},
  };
  // All three sources are offered each time, but they do not import each other, so each set
  // describes a single file.
  for (const Expected& e : expected) {
    std::string set;
    // An `ASSERT` in this loop ends the whole test, so the files after a failed one are not tried;
    // the file name in the message tells which one it was.
    ASSERT_EQ(errors_of(files, e.file, &set), "") << e.file;
    auto read = velto::codegen::read_descriptor_set(set);
    ASSERT_TRUE(read.ok()) << read.error().message();
    auto generated = velto::codegen::generate(read.value(), {e.file}, {});
    ASSERT_TRUE(generated.ok()) << e.file << ": " << generated.error().message();
    // One file was asked for, so its code is the first entry. The reference points into
    // `generated`, which lives until the end of this pass.
    const std::string& code = generated.value()[0].content;
    for (const char* item : e.present)
      EXPECT_NE(code.find(item), std::string::npos) << item << "\n" << code;
    // Needed because the searches above would still succeed if `closed` were added to some other
    // field of the same file.
    for (const char* item : e.absent)
      EXPECT_EQ(code.find(item), std::string::npos) << item << "\n" << code;
  }
}

}  // namespace
