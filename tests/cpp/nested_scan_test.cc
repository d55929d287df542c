// The scan that the message and group kinds share: which fields each claims, declines or
// rejects, with each kind's own messages, and the record it builds, on struct fields and on
// oneof variants.
#include <cstdint>
#include <string>
#include <vector>

#include "field/nested.h"
#include "syntax/maybe.h"
#include "test_util.h"

namespace velto::field {
namespace {

using syntax::TokenStream;

// One of the two twin kinds, as the field model reaches it.
struct TwinKind {
  const char* word;
  // Refers to the kind object and does not copy it, so that object must outlive the entry.
  const nested::Kind& kind;
};

// The order matters: the tests hold index 0 against their message_kind column and index 1 against
// group_kind.
const TwinKind kTwins[] = {
    {"message", nested::kMessage},
    {"group", nested::kGroup},
};

// `list` with every `$` replaced by the kind's word.
std::string text_for(const TwinKind& kind, const std::string& list) {
  // For the group kind, "$, boxed, tag = 1" turns into "group, boxed, tag = 1". Every dollar sign
  // is replaced, so a list cannot hold one for its own sake.
  std::string text;
  for (char c : list) {
    if (c == '$') {
      text += kind.word;
    } else {
      text += c;
    }
  }
  return text;
}

// The kind's answers for `list`, read into its attribute record first.
Claim field_of(const TwinKind& kind, const std::string& list,
               velto::syntax::Maybe<std::uint32_t> inferred_tag) {
  return test::ask_record(text_for(kind, list), [&](const AttrRecord& r) {
    // The inferred tag is used when the list names none; nullopt leaves nothing to fall back on.
    return nested::new_field(kind.kind, r, inferred_tag);
  });
}
// Takes no inferred tag, unlike field_of, because new_oneof is not given one: a variant has to
// name its tag itself.
Claim variant_of(const TwinKind& kind, const std::string& list) {
  return test::ask_record(text_for(kind, list),
                          [&](const AttrRecord& r) { return nested::new_oneof(kind.kind, r); });
}

constexpr const char* kDeclined = "<declined>";
constexpr const char* kClaimed = "<claimed>";

// What a scan answered: the error's message, or one of the two markers above.
std::string outcome(const Claim& claim) {
  // The error is looked at first because value() is there only for a scan that succeeded. Within a
  // success, an empty value means that the kind declined the field.
  if (!claim.ok()) return claim.error().message();
  return claim.value() ? kClaimed : kDeclined;
}

// All four fragments of a record, for comparing two records.
std::vector<TokenStream> fragments(const Claim& claim) {
  // The ASSERT macros of gtest need a function that returns void, so this one uses EXPECT_TRUE and
  // then leaves by hand with an empty list before the claim is dereferenced.
  EXPECT_TRUE(claim.ok() && claim.value()) << outcome(claim);
  if (!claim.ok() || !claim.value()) return {};
  const Record& record = *claim.value();
  TokenStream place = test::tokens("self.inner");
  TokenStream value = test::tokens("value");
  return {record.fragment(Operation::Encode, place).value(),
          record.fragment(Operation::Merge, value).value(),
          record.fragment(Operation::EncodedLen, place).value(),
          record.fragment(Operation::Clear, place).value()};
}

// Two records count as the same when their four fragments and their tags agree. The label is not
// compared by itself; it shows in the shape of the fragments.
void expect_same_record(const Claim& actual, const Claim& expected) {
  std::vector<TokenStream> a = fragments(actual);
  std::vector<TokenStream> b = fragments(expected);
  // A usable claim against a failed one gives sizes 4 and 0; stopping here keeps the loop from
  // reading past the shorter list.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_TRUE(test::same_tokens(a[i], b[i])) << syntax::print(a[i]) << "\n"
                                               << syntax::print(b[i]);
  }
  EXPECT_EQ(actual.value()->tags(), expected.value()->tags());
}

TEST(NestedScan, ClaimsDeclinesOrFailsWithEachKindsMessages) {
  struct Case {
    const char* items;
    velto::syntax::Maybe<std::uint32_t> inferred_tag;
    const char* message_kind;
    const char* group_kind;
  };
  // The rows follow the order of the checks: repeated or malformed items fail first, then a list
  // without the bare word is declined, then unknown items are reported, and last a missing tag. So
  // "$(), tag = 1" is declined, as $() is not the bare word, and boxed() counts as unknown for the
  // same reason.
  const Case cases[] = {
      {"$, tag = 1", std::nullopt, kClaimed, kClaimed},
      {"$", 4u, kClaimed, kClaimed},
      {"tag = 1, packed, optional", 1u, kDeclined, kDeclined},
      {"$ = \"x\", tag = 1", 1u, kDeclined, kDeclined},
      {"$(), tag = 1", 1u, kDeclined, kDeclined},
      {"$, $", 1u, "duplicate message attribute", "duplicate group attributes"},
      {"$, boxed, boxed", 1u, "duplicate boxed attribute", "duplicate boxed attributes"},
      // The record is read whole before the kind declines a field without its word.
      {"boxed, int32, boxed", 1u, "duplicate boxed attribute", "duplicate boxed attributes"},
      {"tag = 1, tag = \"2\"", 1u, "duplicate tag attributes: 1 and 2",
       "duplicate tag attributes: 1 and 2"},
      {"$, optional, repeated", 1u, "duplicate label attributes: optional and repeated",
       "duplicate label attributes: optional and repeated"},
      {"$, tag = 1.5", 1u, "invalid tag attribute: tag = 1.5", "invalid tag attribute: tag = 1.5"},
      {"$, tag = \"x\"", 1u, "invalid digit found in string", "invalid digit found in string"},
      {"$, tag = \"1\", packed, default = 3, boxed()", 1u,
       "unknown attribute(s) for message field: #[velto(packed, default = 3, boxed())]",
       "unknown attribute(s) for group field: #[velto(packed, default = 3, boxed())]"},
      // Unknown items come before a missing tag.
      {"packed, $", std::nullopt, "unknown attribute(s) for message field: #[velto(packed)]",
       "unknown attribute(s) for group field: #[velto(packed)]"},
      {"$, repeated", std::nullopt, "message field is missing a tag attribute",
       "group field is missing a tag attribute"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    // Both kinds read the same list and the same inferred tag, so a row differs between them only
    // by the word put in for $ and by the wording of the error.
    EXPECT_EQ(outcome(field_of(kTwins[0], c.items, c.inferred_tag)), c.message_kind);
    EXPECT_EQ(outcome(field_of(kTwins[1], c.items, c.inferred_tag)), c.group_kind);
  }
}

TEST(NestedScan, RecordHoldsTheTagAndTheLabelOptionalByDefault) {
  for (const TwinKind& kind : kTwins) {
    SCOPED_TRACE(kind.word);
    auto field = [&kind](const char* list, velto::syntax::Maybe<std::uint32_t> inferred) {
      return field_of(kind, list, inferred);
    };
    // A tag in the list wins over the inferred one: 3 is kept and 9 is ignored. In the next check
    // nothing is listed, so 9 is taken.
    EXPECT_EQ(field("$, tag = 3", 9u).value()->tags(), std::vector<std::uint32_t>{3});
    EXPECT_EQ(field("$", 9u).value()->tags(), std::vector<std::uint32_t>{9});
    // Neither the order of the items nor the spelling of the tag matters, and a missing label
    // gives the same record as optional. The inferred 1 on the right is ignored in favour of the
    // listed 3.
    expect_same_record(field("tag(3), $", std::nullopt), field("optional, $, tag = 3", 1u));
    // The word boxed is accepted but changes none of the fragments, and a quoted tag is read as
    // the same number.
    expect_same_record(field("$, boxed, tag = \"1\"", std::nullopt), field("$, tag = 1", 1u));
    Claim optional = field("$, tag = 1", 1u);
    Claim required = field("$, required, tag = 1", 1u);
    Claim repeated = field("repeated, $, tag = 1", 1u);
    // Index 0 is the encode fragment, where the labels differ plainly: an if let for optional, a
    // bare call for required and a loop for repeated.
    EXPECT_FALSE(test::same_tokens(fragments(optional)[0], fragments(required)[0]));
    EXPECT_FALSE(test::same_tokens(fragments(required)[0], fragments(repeated)[0]));
  }
}

TEST(NestedScan, OneofVariantsNeedATagAndTakeNoLabel) {
  struct Case {
    const char* items;
    const char* message_kind;
    const char* group_kind;
  };
  // A repeated label fails while the list is read, before the check that a variant takes no label
  // at all, so the last row reports the duplicate and not an invalid attribute.
  const Case cases[] = {
      {"$, tag = 5", kClaimed, kClaimed},
      {"tag = 5, optional", kDeclined, kDeclined},
      {"$", "message field is missing a tag attribute", "group field is missing a tag attribute"},
      // The scan's own checks come before the label check, the unknown items first.
      {"$, optional", "message field is missing a tag attribute",
       "group field is missing a tag attribute"},
      {"$, packed, optional", "unknown attribute(s) for message field: #[velto(packed)]",
       "unknown attribute(s) for group field: #[velto(packed)]"},
      {"$, optional, tag = 5", "invalid attribute for oneof field: optional",
       "invalid attribute for oneof field: optional"},
      {"$, required, tag = 4", "invalid attribute for oneof field: required",
       "invalid attribute for oneof field: required"},
      {"$, tag = 4, repeated, required", "duplicate label attributes: repeated and required",
       "duplicate label attributes: repeated and required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(outcome(variant_of(kTwins[0], c.items)), c.message_kind);
    EXPECT_EQ(outcome(variant_of(kTwins[1], c.items)), c.group_kind);
  }
  for (const TwinKind& kind : kTwins) {
    SCOPED_TRACE(kind.word);
    // A variant holds its payload directly, with no Option or Vec around it, so its record equals
    // that of a required field. The label is implied: writing required on a variant is an error,
    // as the table above shows.
    expect_same_record(variant_of(kind, "$, tag = 5"),
                       field_of(kind, "$, required, tag = 5", std::nullopt));
  }
}

}  // namespace
}  // namespace velto::field
