// The fragments of message and group fields, token for token for every label and operation,
// and the one table behind them: every template uses exactly the variables it is filled with.
#include <algorithm>
#include <string>
#include <vector>

#include "field/nested.h"
#include "test_util.h"

namespace velto::field {
namespace {

using syntax::TokenStream;

// The record of a field of the kind `word` with `label` and tag 7.
Claim record_of(const std::string& word, const char* label) {
  // For example, message with repeated gives "message, repeated, tag = 7". The label is spelled
  // out each time, so the default for a missing label plays no part here.
  std::string list = word + ", " + label + ", tag = 7";
  return test::ask_record(list, [&](const AttrRecord& r) {
    // Any word but message selects the group kind, so the table must hold just these two words. No
    // inferred tag is offered, which means that the 7u32 in the fragments comes from the list.
    return nested::new_field(word == "message" ? nested::kMessage : nested::kGroup, r,
                             std::nullopt);
  });
}

// One row of the table: a kind and a label, then the Rust text expected from the four operations
// whose output depends on the kind or the label.
struct FragmentCase {
  const char* word;
  const char* label;
  const char* encode;
  // An expression that yields the Result of the merge, unlike encode and encoded_len, which are
  // whole statements.
  const char* merge;
  const char* encoded_len;
  // Has no closing semicolon; the derive adds it when it builds the clear method.
  const char* clear;
};

// The fragments for the place `self.inner` (`value` for merge).
const FragmentCase kFragments[] = {
    {"message", "optional",
     "if let Some(ref msg) = self.inner { ::velto::encoding::message::encode_in(7u32, msg, buf, "
     "lengths); }",
     "::velto::encoding::message::merge(wire_type,"
     "    value.get_or_insert_with(::core::default::Default::default), buf, ctx)",
     "if let Some(ref msg) = self.inner { len += ::velto::encoding::message::encoded_len_in(7u32, "
     "msg, lengths); }",
     "self.inner = ::core::option::Option::None"},
    {"message", "required",
     "::velto::encoding::message::encode_in(7u32, &self.inner, buf, lengths);",
     "::velto::encoding::message::merge(wire_type, value, buf, ctx)",
     "len += ::velto::encoding::message::encoded_len_in(7u32, &self.inner, lengths);",
     "self.inner.clear()"},
    {"message", "repeated",
     "for msg in &self.inner { ::velto::encoding::message::encode_in(7u32, msg, buf, lengths); }",
     "{ ::velto::encoding::reserve_run(tag, value, buf, ctx); "
     "::velto::encoding::message::merge_repeated(wire_type, value, buf, ctx) }",
     "len += ::velto::encoding::message::encoded_len_repeated_in(7u32, &self.inner, lengths);",
     "self.inner.clear()"},
    {"group", "optional",
     "if let Some(ref msg) = self.inner { ::velto::encoding::group::encode_in(7u32, msg, buf, "
     "lengths); }",
     "::velto::encoding::group::merge(tag, wire_type,"
     "    value.get_or_insert_with(::core::default::Default::default), buf, ctx)",
     "if let Some(ref msg) = self.inner { len += ::velto::encoding::group::encoded_len_in(7u32, "
     "msg, lengths); }",
     "self.inner = ::core::option::Option::None"},
    {"group", "required", "::velto::encoding::group::encode_in(7u32, &self.inner, buf, lengths);",
     "::velto::encoding::group::merge(tag, wire_type, value, buf, ctx)",
     "len += ::velto::encoding::group::encoded_len_in(7u32, &self.inner, lengths);",
     "self.inner.clear()"},
    {"group", "repeated",
     "for msg in &self.inner { ::velto::encoding::group::encode_in(7u32, msg, buf, lengths); }",
     "::velto::encoding::group::merge_repeated(tag, wire_type, value, buf, ctx)",
     "len += ::velto::encoding::group::encoded_len_repeated_in(7u32, &self.inner, lengths);",
     "self.inner.clear()"},
};

TEST(NestedFragments, EveryLabelOfBothKindsTokenForToken) {
  const TokenStream place = test::tokens("self.inner");
  // The derives bind value to a mutable reference before the merge call, so this fragment speaks
  // of value and not of self.inner. An optional field is filled through value.get_or_insert_with,
  // which keeps a message that is already there and merges into it.
  const TokenStream value = test::tokens("value");
  for (const FragmentCase& c : kFragments) {
    SCOPED_TRACE(std::string(c.word) + " " + c.label);
    Claim claim = record_of(c.word, c.label);
    // The first half rules out an error, the second a kind that declined the field; the
    // dereference below needs both.
    ASSERT_TRUE(claim.ok() && claim.value());
    const Record& record = *claim.value();
    test::expect_tokens(record.fragment(Operation::Encode, place).value(), c.encode);
    // Repeated fields are where the kinds differ most: message calls reserve_run before
    // merge_repeated, group goes straight to merge_repeated.
    test::expect_tokens(record.fragment(Operation::Merge, value).value(), c.merge);
    test::expect_tokens(record.fragment(Operation::EncodedLen, place).value(), c.encoded_len);
    test::expect_tokens(record.fragment(Operation::Clear, place).value(), c.clear);
    // The operations that the field model answers for every nested field.
    test::expect_tokens(record.fragment(Operation::Default, {}).value(),
                        "::core::default::Default::default()");
    test::expect_tokens(record.fragment(Operation::Debug, place).value(), "&self.inner");
    // A nested field adds no methods of its own to the struct, whatever its kind or label.
    EXPECT_FALSE(record.methods(test::tokens("inner")).value());
  }
}

// The Oneof derive matches with ref value, so the payload is reached as *value and borrowed again
// as &*value. The calls have the form of a required field's, with no if let or loop around them.
TEST(NestedFragments, FragmentsOfAOneofVariantAreInTermsOfItsPlace) {
  Claim claim = test::ask_record(
      "group, tag = 4", [](const AttrRecord& r) { return nested::new_oneof(nested::kGroup, r); });
  ASSERT_TRUE(claim.ok() && claim.value());
  const TokenStream place = test::tokens("*value");
  test::expect_tokens(claim.value()->fragment(Operation::Encode, place).value(),
                      "::velto::encoding::group::encode_in(4u32, &*value, buf, lengths);");
  test::expect_tokens(claim.value()->fragment(Operation::EncodedLen, place).value(),
                      "len += ::velto::encoding::group::encoded_len_in(4u32, &*value, lengths);");
  test::expect_tokens(claim.value()->fragment(Operation::Debug, place).value(), "&*value");
}

// Works on a copy and keeps repeated names, so two lists are equal only if each name occurs
// equally often in both.
std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Checks both directions: a placeholder without a binding and a binding that no placeholder uses
// each make the lists differ.
TEST(NestedFragments, EveryTemplateUsesExactlyTheVariablesItIsFilledWith) {
  const Operation operations[] = {Operation::Encode, Operation::Merge,     Operation::EncodedLen,
                                  Operation::Clear,  Operation::TextPrint, Operation::TextMerge};
  const nested::Kind kind = {"message", ItemKind::Message, "", "", "", "", true};
  // Built directly, without the scan, since only the names of its bindings are read.
  const nested::Field record(kind, Label::Optional, 1);
  for (Operation operation : operations) {
    std::vector<std::string> bound;
    // The bindings are asked for once per operation, from a record labelled optional, and then
    // held against the templates of every label. The labels of one operation must therefore share
    // the same names: a variable added to just one of them fails here.
    for (const syntax::Binding& binding : record.bindings(operation, test::tokens("self.x")))
      bound.push_back(std::string(binding.name));
    for (Label label : Label::variants()) {
      SCOPED_TRACE(std::to_string(static_cast<int>(operation)) + " " + label.as_str());
      const Result<syntax::Template>& tmpl = nested::fragment_template(operation, label);
      ASSERT_TRUE(tmpl.ok()) << tmpl.error().message();
      EXPECT_EQ(sorted(tmpl.value().placeholders()), sorted(bound));
    }
  }
}

}  // namespace
}  // namespace velto::field
