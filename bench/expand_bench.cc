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
      // No field kind exists yet: the derive lexes and parses the whole struct, then rejects
      // the first field. Replace this row by an expansion case once `int32` fields expand.
      {"BM_Message20Fields_ParseAndReject", VELTO_DERIVE_MESSAGE,
       struct_with_fields(20, "int32", "i32"), VELTO_STATUS_ERROR, "no type attribute"},
      {"BM_Message10NestedFields", VELTO_DERIVE_MESSAGE,
       struct_with_fields(10, "message", "Option < Inner >"), VELTO_STATUS_OK,
       "message :: encoded_len (10u32 , msg )"},
      {"BM_Oneof10MessageVariants", VELTO_DERIVE_ONEOF, oneof_with_message_variants(10),
       VELTO_STATUS_OK, "Choice :: V10 (owned_value )"},
  };
  return table;
}

// Expands once, for the check before timing; answers an error text or empty when the outcome
// is the expected one.
std::string check_outcome(const Case& c) {
  char* out = nullptr;
  size_t out_len = 0;
  velto_status status = velto_expand(c.derive, c.input.data(), c.input.size(), &out, &out_len);
  std::string text(out == nullptr ? "" : out, out_len);
  velto_free(out);
  if (status != c.expected)
    return "unexpected status " + std::to_string(status) + ": " + text;
  if (text.find(c.expected_text) == std::string::npos)
    return std::string("output lacks \"") + c.expected_text + "\": " + text;
  return {};
}

void run_case(benchmark::State& state, const Case* c) {
  std::string problem = check_outcome(*c);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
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
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
