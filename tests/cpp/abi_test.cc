// The C interface: answers on every input, frees what it allocates, and stays bounded on
// malformed, deeply nested and very large inputs.
#include <cstdint>
#include <string>

#include "test_util.h"
#include "velto.h"

namespace {

// An owned copy of what one call answered, so that tests need not manage the library's buffers.
struct Answer {
  velto_status status;
  std::string text;
};

// Copies the text by its length, so embedded NULs survive, before the buffer is freed. A null
// output reads as an empty text.
Answer expand(std::uint32_t derive, const std::string& input) {
  char* output = nullptr;
  size_t length = 0;
  velto_status status = velto_expand(derive, input.data(), input.size(), &output, &length);
  Answer answer{status, output == nullptr ? std::string() : std::string(output, length)};
  velto_free(output);
  return answer;
}

// Expected at the start of a failed derive's text. The error for an unknown derive number comes
// without it.
constexpr const char* kPrefix = "called `Result::unwrap()` on an `Err` value: ";

TEST(Abi, ReportsItsVersion) {
  EXPECT_EQ(velto_abi_version(), VELTO_ABI_VERSION);
}

// The same enum goes to two derives: one accepts it, the other answers its panic text through the
// same output buffer.
TEST(Abi, AnswersGeneratedCodeOrThePanicText) {
  Answer ok = expand(VELTO_DERIVE_ENUMERATION, "enum E { A = 1 }");
  EXPECT_EQ(ok.status, VELTO_STATUS_OK);
  EXPECT_NE(ok.text.find("fn is_valid"), std::string::npos);
  Answer failed = expand(VELTO_DERIVE_MESSAGE, "enum E { A = 1 }");
  EXPECT_EQ(failed.status, VELTO_STATUS_ERROR);
  EXPECT_EQ(failed.text, std::string(kPrefix) + "Message can not be derived for an enum");
  // `velto_free` has to accept null, since `expand` above calls it even when no output was set.
  velto_free(nullptr);
}

TEST(Abi, AnUnknownDeriveIsAnErrorText) {
  // The number is expected in unsigned decimal, so 0xffffffff must appear as 4294967295.
  for (std::uint32_t derive : {3u, 7u, 0xffffffffu}) {
    Answer unknown = expand(derive, "struct S;");
    EXPECT_EQ(unknown.status, VELTO_STATUS_ERROR);
    EXPECT_EQ(unknown.text, "internal error: unknown derive " + std::to_string(derive));
  }
}

TEST(Abi, MalformedInputIsAnErrorNeverACrash) {
  // The input with a NUL gives its length, 12, because a plain conversion would stop at the NUL
  // and test only `struct `. The runs of 50000 and 100000 brackets would exhaust the stack of a
  // parser that recursed once per level without a limit.
  const std::string inputs[] = {
      "",
      "struct S {",
      "struct S }",
      "struct S { a: (i32] }",
      "struct S { a: &'static str = \"unterminated }",
      "struct S { /* unterminated comment }",
      "struct S { a: [u8; 'x }",
      "struct S { r#\"x\" }",
      std::string("struct S { a: \xff\xfe i32 }"),
      std::string("struct \0S {}", 12),
      std::string(100000, '(') + std::string(100000, ')'),
      std::string(100000, '{'),
      "#[velto(" + std::string(50000, '[') + ")] struct S;",
  };
  for (const std::string& input : inputs) {
    // Cut to 40 characters so that a failure on one of the huge inputs stays readable.
    SCOPED_TRACE(input.substr(0, 40));
    for (std::uint32_t derive :
         {VELTO_DERIVE_MESSAGE, VELTO_DERIVE_ENUMERATION, VELTO_DERIVE_ONEOF}) {
      Answer answer = expand(derive, input);
      EXPECT_EQ(answer.status, VELTO_STATUS_ERROR);
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(answer.text.rfind(kPrefix, 0), 0u) << answer.text.substr(0, 200);
    }
  }
}

TEST(Abi, LargeItemsExpand) {
  std::string variants;
  for (int i = 0; i < 20000; ++i)
    variants += "V" + std::to_string(i) + " = " + std::to_string(i) + ",";
  Answer enumeration = expand(VELTO_DERIVE_ENUMERATION, "enum Big { " + variants + " }");
  ASSERT_EQ(enumeration.status, VELTO_STATUS_OK);
  // Lexing and printing the code again settles its spacing, so the search below does not depend on
  // how the derive spaces its tokens.
  std::string readable = velto::syntax::print(velto::test::tokens(enumeration.text));
  EXPECT_NE(readable.find("19999 => ::core::result::Result::Ok(Big::V19999)"), std::string::npos);

  // A 10 MB struct: parsed whole, then rejected at its first field.
  std::string fields;
  fields.reserve(10u << 20);
  // Stops after the first field that reaches 10 << 20 (10485760) bytes, so the total ends slightly
  // above it.
  for (int i = 0; fields.size() < (10u << 20); ++i)
    fields += " f" + std::to_string(i) + ": u8,";
  Answer message = expand(VELTO_DERIVE_MESSAGE, "struct Huge {" + fields + "}");
  EXPECT_EQ(message.status, VELTO_STATUS_ERROR);
  EXPECT_EQ(message.text, std::string(kPrefix) +
                              "invalid message field Huge.f0\n\nCaused by:\n    no type attribute");
}

// Both texts of one `velto_expand_file` call: the code laid out and the errors.
struct Printed {
  velto_status status;
  std::string out;
  std::string err;
};

// The two buffers are separate allocations, so both are copied and then both freed, whatever the
// status.
Printed expand_file(std::uint32_t derive, const std::string& name, const std::string& input) {
  char* output = nullptr;
  char* errors = nullptr;
  size_t output_len = 0;
  size_t errors_len = 0;
  velto_status status = velto_expand_file(derive, name.data(), name.size(), input.data(),
                                          input.size(), &output, &output_len, &errors, &errors_len);
  Printed printed{status, std::string(output, output_len), std::string(errors, errors_len)};
  velto_free(output);
  velto_free(errors);
  return printed;
}

// Mixes success and failure in one source: `E` derives one thing it can and one it cannot, and
// `Ping` sits inside a module. One failing derive makes the whole status an error, yet the rest is
// still printed.
TEST(AbiExpandFile, PrintsEveryDerivedItemLaidOutAndEachFailureOnALine) {
  Printed printed = expand_file(VELTO_EXPAND_ITEMS, "a.rs",
                                "#[derive(velto::Enumeration, Message)] enum E { A = 1 }\n"
                                "mod m { #[derive(Message)] struct Ping {} }");
  EXPECT_EQ(printed.status, VELTO_STATUS_ERROR);
  // The source writes `velto::Enumeration`; the heading shows just the last segment of the path.
  EXPECT_EQ(printed.out.rfind("// #[derive(Enumeration)] on E\nimpl E {\n", 0), 0u);
  // The heading is written before the derive runs, so a failed one leaves its heading with no code
  // and the next heading follows at once.
  EXPECT_NE(printed.out.find("\n// #[derive(Message)] on E\n// #[derive(Message)] on Ping\n"),
            std::string::npos);
  EXPECT_EQ(printed.err, std::string(kPrefix) + "Message can not be derived for an enum\n");

  Printed clean = expand_file(VELTO_EXPAND_ITEMS, "a.rs", "#[derive(Message)] struct Ping {}");
  EXPECT_EQ(clean.status, VELTO_STATUS_OK);
  EXPECT_NE(clean.out.find("impl ::velto::Message for Ping {\n"), std::string::npos);
  EXPECT_EQ(clean.err, "");
}

TEST(AbiExpandFile, OneItemOrAnError) {
  // The name is left empty because it matters only when a whole file is expanded.
  Printed one = expand_file(VELTO_DERIVE_ENUMERATION, "", "enum E { A = 1 }");
  EXPECT_EQ(one.status, VELTO_STATUS_OK);
  EXPECT_EQ(one.out.rfind("impl E {\n", 0), 0u);
  Printed unknown = expand_file(7, "", "enum E { A = 1 }");
  EXPECT_EQ(unknown.status, VELTO_STATUS_ERROR);
  EXPECT_EQ(unknown.err, "internal error: unknown derive 7\n");
  // The unterminated string stops the lexer before any item is found, so nothing reaches `out` and
  // the error opens with the given file name.
  Printed unlexed = expand_file(VELTO_EXPAND_ITEMS, "src/x.rs", "struct S { \"open }");
  EXPECT_EQ(unlexed.status, VELTO_STATUS_ERROR);
  EXPECT_EQ(unlexed.out, "");
  EXPECT_EQ(unlexed.err.rfind("velto-expand: src/x.rs: ", 0), 0u) << unlexed.err;
}

}  // namespace
