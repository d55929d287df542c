// Expansion speed of the core, measured through the C interface as the derive crate calls it,
// plus the front end's lexing and parsing on their own.
//
// Inputs are written as the compiler renders an item's token stream: tokens separated by
// spaces, doc comments as `///` lines. Each case of `kCases` is one derive on one input and
// states the outcome it expects; a case whose outcome differs is reported as an error instead
// of a figure, so that a figure always measures what its name says. A new expansion case is one
// more row of the table.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/parser.h"
#include "velto.h"

namespace {

// A field-less enum with `count` variants, each with a doc line and a discriminant.
std::string enum_with_variants(int count) {
  std::string text = "#[repr(i32)] pub enum Kind {\n";
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    text += "    /// Variant number " + n + ".\n";
    text += "    V" + n + " = " + n + ",\n";
  }
  return text + "}";
}

// A struct with `count` fields of the given kind attribute (`int32`) and Rust type (`i32`),
// tags 1 to `count`, each with a doc line.
std::string struct_with_fields(int count, std::string_view kind, std::string_view rust_type) {
  std::string text = "pub struct Sample {\n";
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    text += "    /// Field number " + n + ".\n";
    text += "    #[velto(" + std::string(kind) + ", tag = \"" + n + "\")] pub f" + n + " : " +
            std::string(rust_type) + ",\n";
  }
  return text + "}";
}

// A Oneof enum with `count` variants, each holding a nested message of type `Inner` under the
// tags 1 to `count`, each with a doc line.
std::string oneof_with_message_variants(int count) {
  std::string text = "pub enum Choice {\n";
  for (int i = 1; i <= count; ++i) {
    std::string n = std::to_string(i);
    text += "    /// Variant number " + n + ".\n";
    text += "    #[velto(message, tag = \"" + n + "\")] V" + n + " (Inner),\n";
  }
  return text + "}";
}

// A field type as its attribute item, with the Rust type a field of it holds.
struct FieldType {
  const char* item;
  const char* rust_type;
};

// The scalar types.
constexpr FieldType kScalarTypes[] = {
    {"double", "f64"},    {"float", "f32"},
    {"int32", "i32"},     {"int64", "i64"},
    {"uint32", "u32"},    {"uint64", "u64"},
    {"sint32", "i32"},    {"sint64", "i64"},
    {"fixed32", "u32"},   {"fixed64", "u64"},
    {"sfixed32", "i32"},  {"sfixed64", "i64"},
    {"bool", "bool"},     {"string", "String"},
    {"bytes", "Vec<u8>"}, {"enumeration = \"Kind\"", "i32"},
};

// A struct with `count` fields that run through every scalar type and, in turn, every label:
// plain, optional, required, repeated (packed where numeric) and repeated unpacked.
std::string scalar_struct(int count) {
  const int types = static_cast<int>(std::size(kScalarTypes));
  std::string text = "pub struct Scalars {\n";
  for (int i = 0; i < count; ++i) {
    const FieldType& ty = kScalarTypes[i % types];
    const std::string rust_type = ty.rust_type;
    std::string label;
    std::string field_type = rust_type;
    switch (i % 5) {
      case 1:
        label = ", optional";
        field_type = "Option<" + rust_type + ">";
        break;
      case 2:
        label = ", required";
        break;
      case 3:
        label = ", repeated";
        field_type = "Vec<" + rust_type + ">";
        break;
      case 4:
        label = ", repeated, packed = \"false\"";
        field_type = "Vec<" + rust_type + ">";
        break;
    }
    std::string n = std::to_string(i + 1);
    text += "    /// Field number " + n + ".\n";
    text += "    #[velto(" + std::string(ty.item) + label + ", tag = \"" + n + "\")] pub f" + n +
            " : " + field_type + ",\n";
  }
  return text + "}";
}

// A Oneof enum with `count` variants running through the scalar types.
std::string scalar_oneof(int count) {
  const int types = static_cast<int>(std::size(kScalarTypes));
  std::string text = "pub enum Choice {\n";
  for (int i = 0; i < count; ++i) {
    const FieldType& ty = kScalarTypes[i % types];
    std::string n = std::to_string(i + 1);
    text += "    #[velto(" + std::string(ty.item) + ", tag = \"" + n + "\")] V" + n + " ( " +
            ty.rust_type + " ),\n";
  }
  return text + "}";
}

// Ten map types: both containers, keys of several types, and scalar, text, bytes, enumeration
// and message values.
constexpr FieldType kMapTypes[] = {
    {"map = \"string, string\"", "HashMap < String , String >"},
    {"btree_map = \"int32, int64\"", "BTreeMap < i32 , i64 >"},
    {"hash_map = \"uint64, double\"", "HashMap < u64 , f64 >"},
    {"map = \"sint32, enumeration(Kind)\"", "HashMap < i32 , i32 >"},
    {"btree_map = \"string, message\"", "BTreeMap < String , Inner >"},
    {"map = \"fixed32, bytes\"", "HashMap < u32 , Vec < u8 > >"},
    {"btree_map = \"bool, float\"", "BTreeMap < bool , f32 >"},
    {"map = \"sfixed64, uint32\"", "HashMap < i64 , u32 >"},
    {"hash_map = \"int64, message\"", "HashMap < i64 , Inner >"},
    {"btree_map = \"string, enumeration(Kind)\"", "BTreeMap < String , i32 >"},
};

// A struct with a field of each map type of `kMapTypes`, tags 1 on, each with a doc line.
std::string map_struct() {
  std::string text = "pub struct Maps {\n";
  int tag = 0;
  for (const FieldType& ty : kMapTypes) {
    std::string n = std::to_string(++tag);
    text += "    /// Field number " + n + ".\n";
    text += "    #[velto(" + std::string(ty.item) + ", tag = \"" + n + "\")] pub f" + n + " : " +
            ty.rust_type + ",\n";
  }
  return text + "}";
}

struct Case {
  const char* name;
  std::uint32_t derive;
  std::string input;
  velto_status expected;
  // A text that the output must contain; empty for none.
  const char* expected_text;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"BM_Enumeration50Variants", VELTO_DERIVE_ENUMERATION, enum_with_variants(50),
       VELTO_STATUS_OK, "TryFrom"},
      {"BM_MessageEmpty", VELTO_DERIVE_MESSAGE, "pub struct Empty {}", VELTO_STATUS_OK, "Message"},
      {"BM_Message20Int32Fields", VELTO_DERIVE_MESSAGE, struct_with_fields(20, "int32", "i32"),
       VELTO_STATUS_OK, "encoded_len"},
      {"BM_Message50ScalarFields", VELTO_DERIVE_MESSAGE, scalar_struct(50), VELTO_STATUS_OK,
       "encode_packed"},
      {"BM_Oneof20ScalarVariants", VELTO_DERIVE_ONEOF, scalar_oneof(20), VELTO_STATUS_OK, "V20"},
      {"BM_Message10NestedFields", VELTO_DERIVE_MESSAGE,
       struct_with_fields(10, "message", "Option < Inner >"), VELTO_STATUS_OK,
       "message :: encoded_len (10u32 , msg )"},
      {"BM_Oneof10MessageVariants", VELTO_DERIVE_ONEOF, oneof_with_message_variants(10),
       VELTO_STATUS_OK, "Choice :: V10 (owned_value )"},
      {"BM_Message10MapFields", VELTO_DERIVE_MESSAGE, map_struct(), VELTO_STATUS_OK,
       "btree_map :: encoded_len_with_default"},
  };
  return table;
}

// The tokens of `tokens` as the compiler's lexer counts them: every identifier, punct and
// literal, and both delimiters of every group.
std::size_t token_count(const velto::syntax::TokenStream& tokens) {
  std::size_t count = 0;
  for (const velto::syntax::TokenTree& t : tokens)
    count += t.is_group() ? 2 + token_count(t.stream) : 1;
  return count;
}

// What one expansion gives before timing: a problem when the outcome is not the expected one,
// else the number of tokens of the output.
struct Outcome {
  std::string problem;
  std::size_t tokens = 0;
};

Outcome check_outcome(const Case& c) {
  char* out = nullptr;
  size_t out_len = 0;
  velto_status status = velto_expand(c.derive, c.input.data(), c.input.size(), &out, &out_len);
  std::string text(out == nullptr ? "" : out, out_len);
  velto_free(out);
  if (status != c.expected) return {"unexpected status " + std::to_string(status) + ": " + text};
  if (text.find(c.expected_text) == std::string::npos)
    return {std::string("output lacks \"") + c.expected_text + "\": " + text};
  auto lexed = velto::syntax::lex(text);
  return {{}, lexed.ok() ? token_count(lexed.value()) : 0};
}

void run_case(benchmark::State& state, const Case* c) {
  Outcome outcome = check_outcome(*c);
  if (!outcome.problem.empty()) {
    state.SkipWithError(outcome.problem.c_str());
    return;
  }
  for (auto _ : state) {
    char* out = nullptr;
    size_t out_len = 0;
    velto_status status = velto_expand(c->derive, c->input.data(), c->input.size(), &out, &out_len);
    benchmark::DoNotOptimize(status);
    benchmark::DoNotOptimize(out_len);
    velto_free(out);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c->input.size()));
  const double tokens = static_cast<double>(outcome.tokens);
  state.counters["out_tokens"] = tokens;
  // Seconds per output token, shown with its SI prefix (`n` for nanoseconds).
  state.counters["time_per_token"] =
      benchmark::Counter(tokens * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

const std::string& twenty_field_struct() {
  static const std::string text = struct_with_fields(20, "int32", "i32");
  return text;
}

void BM_Lex20FieldStruct(benchmark::State& state) {
  const std::string& text = twenty_field_struct();
  for (auto _ : state) {
    auto tokens = velto::syntax::lex(text);
    benchmark::DoNotOptimize(tokens.ok());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lex20FieldStruct);

void BM_LexAndParse20FieldStruct(benchmark::State& state) {
  const std::string& text = twenty_field_struct();
  auto check = velto::syntax::lex(text);
  if (!check.ok() || !velto::syntax::parse_derive_input(check.value()).ok()) {
    state.SkipWithError("the 20-field struct does not lex and parse");
    return;
  }
  for (auto _ : state) {
    auto tokens = velto::syntax::lex(text);
    auto input = velto::syntax::parse_derive_input(tokens.value());
    benchmark::DoNotOptimize(input.ok());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LexAndParse20FieldStruct);

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : cases())
    benchmark::RegisterBenchmark(c.name, run_case, &c);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
