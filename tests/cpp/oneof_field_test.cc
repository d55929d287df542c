// The oneof field kind: which fields it claims, declines or rejects, the record it builds, and
// its four fragments token for token.
#include <cstdint>
#include <string>
#include <vector>

#include "field/oneof.h"
#include "syntax/parser.h"
#include "test_util.h"

namespace velto::field {
namespace {

using syntax::TokenStream;
using test::error_of;

// Folds the three results a claim can have into one string, so that a table row can name any of
// them. The error check comes first because `value()` is read only on a claim that is ok.
std::string outcome(const Claim& claim) {
  if (!claim.ok()) return claim.error().message();
  return claim.value() ? "<claimed>" : "<declined>";
}

Claim oneof_field(const char* list) {
  return test::ask_record(list, [](const AttrRecord& r) { return oneof::new_field(r); });
}

// Without a `oneof` item the field is declined even if unknown items stand beside `tags`. With
// one, all unknown items are gathered into a single message, as in `#[velto(boxed, tag = 1)]`.
TEST(OneofField, ClaimsDeclinesOrFails) {
  struct Case {
    const char* items;
    std::string outcome;
  };
  // The string form of `oneof` takes a path such as `a::Kind`; a bare word or a number after `=`
  // is invalid. A second `tags` is a duplicate even when it repeats the value, and the list form
  // counts against the string form.
  const Case cases[] = {
      {"oneof = \"Kind\", tags = \"1, 2\"", "<claimed>"},
      {"tags(1, 2), oneof(Kind)", "<claimed>"},
      {"tags = \"1, 2\"", "<declined>"},
      {"tags = \"1, 2\", packed, message", "<declined>"},
      {"oneof = \"Kind\"", "oneof field is missing a tags attribute"},
      {"oneof = \"Kind\", tags = \"1\", boxed",
       "unknown attribute(s) for message field: #[velto(boxed)]"},
      // Unknown items come before the missing tags.
      {"boxed, oneof = \"Kind\", tag = 1",
       "unknown attribute(s) for message field: #[velto(boxed, tag = 1)]"},
      {"oneof", "invalid oneof attribute: oneof"},
      {"oneof = 3, tags = \"1\"", "invalid oneof attribute: oneof = 3"},
      {"oneof = Kind, tags = \"1\"", "invalid oneof attribute: oneof = Kind"},
      {"oneof = \"Kind\", tags = \"1\", oneof(Other)", "duplicate oneof attribute: Kind and Other"},
      {"oneof = \"a::Kind\", tags = \"1\", tags(2, 3)",
       "duplicate tags attributes: [1] and [2, 3]"},
      // Errors inside the loop come in item order, even on a field that is then declined.
      {"oneof, tags = \"\"", "invalid oneof attribute: oneof"},
      {"tags = \"\", oneof", "cannot parse integer from empty string"},
      {"tags = 5", "invalid tag attribute: tags = 5"},
      {"tags = \"1\", tags = \"1\"", "duplicate tags attributes: [1] and [1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(outcome(oneof_field(c.items)), c.outcome);
  }
}

TEST(OneofField, PathsThatDoNotParseGiveTheParsersMessage) {
  // The expected texts come from the parser itself, so new wording there does not break this test.
  // The string form goes through the path parser and the list form through the identifier parser,
  // which is why `a::b` fails only in a list.
  std::string not_a_path = error_of(syntax::parse_path_str("a b"));
  std::string not_an_ident = error_of(syntax::parse_ident(test::tokens("a::b")));
  ASSERT_NE(not_a_path, "<no error>");
  ASSERT_NE(not_an_ident, "<no error>");
  EXPECT_EQ(outcome(oneof_field("oneof = \"a b\", tags = \"1\"")), not_a_path);
  EXPECT_EQ(outcome(oneof_field("oneof(a::b), tags = \"1\"")), not_an_ident);
}

TEST(OneofField, FourFragmentsCallTheEnumsFunctions) {
  // The tags are given out of order, and `tags()` must return 3, 1, 2 as written, not sorted.
  Claim claim = oneof_field("oneof = \"super::Kind\", tags = \"3, 1, 2\"");
  // Both halves guard the dereference below: a declined claim is also ok but holds no record.
  ASSERT_TRUE(claim.ok() && claim.value());
  const Record& record = *claim.value();
  const TokenStream place = test::tokens("self.kind");
  EXPECT_EQ(record.tags(), (std::vector<std::uint32_t>{3, 1, 2}));
  test::expect_tokens(record.fragment(Operation::Encode, place).value(),
                      "if let Some(ref oneof) = self.kind { oneof.encode_in(buf, lengths) }");
  test::expect_tokens(record.fragment(Operation::Merge, test::tokens("value")).value(),
                      "super::Kind::merge(value, tag, wire_type, buf, ctx)");
  test::expect_tokens(
      record.fragment(Operation::EncodedLen, place).value(),
      "if let Some(ref oneof) = self.kind { len += oneof.encoded_len_in(lengths); }");
  test::expect_tokens(record.fragment(Operation::Clear, place).value(),
                      "self.kind = ::core::option::Option::None");
  // The default value does not mention the field, so an empty place is enough.
  test::expect_tokens(record.fragment(Operation::Default, {}).value(),
                      "::core::default::Default::default()");
  test::expect_tokens(record.fragment(Operation::Debug, place).value(), "&self.kind");
  EXPECT_FALSE(record.methods(test::tokens("kind")).value());
}

TEST(OneofField, ListAndStringFormsGiveTheSameRecord) {
  Claim written = oneof_field("oneof = \"Kind\", tags = \"1, 2\"");
  Claim listed = oneof_field("oneof(Kind), tags(1, 2)");
  ASSERT_TRUE(written.ok() && written.value() && listed.ok() && listed.value());
  EXPECT_EQ(written.value()->tags(), listed.value()->tags());
  const TokenStream value = test::tokens("value");
  EXPECT_TRUE(test::same_tokens(written.value()->fragment(Operation::Merge, value).value(),
                                listed.value()->fragment(Operation::Merge, value).value()));
  // The two forms could agree and both be wrong, so one of them is also held to the exact tokens.
  test::expect_tokens(listed.value()->fragment(Operation::Merge, value).value(),
                      "Kind::merge(value, tag, wire_type, buf, ctx)");
}

}  // namespace
}  // namespace velto::field
