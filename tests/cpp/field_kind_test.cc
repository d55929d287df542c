// The scan helpers that every field kind shares: typed options and flags with their own
// duplicate messages, the unknown-items message, tag resolution and the oneof label check.
#include "field/kind.h"

#include <string>
#include <utility>
#include <vector>

#include "test_util.h"

namespace velto::field {
namespace {

using test::error_of;
using test::meta_items;

// A second `set` fails and leaves the first value in place: after 1 and then 2, `get` still
// answers 1, and the message lists both values in the order they came.
TEST(KindScan, AttrAndFlagRaiseTheirOwnDuplicateMessages) {
  Attr<std::uint32_t> tag("duplicate tag attributes");
  EXPECT_TRUE(tag.set(1).ok());
  EXPECT_EQ(error_of(tag.set(2)), "duplicate tag attributes: 1 and 2");
  EXPECT_EQ(tag.get(), velto::syntax::Maybe<std::uint32_t>(1));

  // The same template prints a label by its attribute word, so the message reads `optional and
  // repeated` rather than showing two numbers.
  Attr<Label> label("duplicate label attributes");
  EXPECT_TRUE(label.set(Label::Optional).ok());
  EXPECT_EQ(error_of(label.set(Label::Repeated)),
            "duplicate label attributes: optional and repeated");

  // A flag starts out false and its `set` takes no value, which is why its duplicate message has
  // no `x and y` part.
  Flag boxed("duplicate boxed attribute");
  EXPECT_FALSE(boxed.get());
  EXPECT_TRUE(boxed.set().ok());
  EXPECT_TRUE(boxed.get());
  EXPECT_EQ(error_of(boxed.set()), "duplicate boxed attribute");
}

// A record that counts its deletions.
class CountedRecord final : public Record {
 public:
  explicit CountedRecord(int& deleted) : deleted_(deleted) {}
  ~CountedRecord() override { ++deleted_; }
  std::vector<std::uint32_t> tags() const override { return {1}; }
  Result<TokenStream> fragment(Operation, const TokenStream&) const override {
    return TokenStream{};
  }

 private:
  // Copies of a record share this reference, so the destructor of every copy adds to the one
  // counter, and the counter must outlive them all.
  int& deleted_;
};

TEST(OwnedRecord, MovingHandsTheRecordOverAndItsOwnerDeletesItOnce) {
  int deleted = 0;
  {
    Claim claimed = claim(CountedRecord(deleted));
    ASSERT_TRUE(claimed.ok());
    // The record passed by value is a temporary, deleted as such, not through its owner.
    const int temporaries = deleted;
    const Record* record = claimed.value().get();
    OwnedRecord moved = std::move(claimed.value());
    // A moved-from owner is empty, so its own destructor has nothing left to delete.
    EXPECT_FALSE(claimed.value());
    EXPECT_EQ(moved.get(), record);
    OwnedRecord other;
    other = std::move(moved);
    EXPECT_EQ(other.get(), record);
    EXPECT_EQ(other->tags(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(deleted, temporaries);
    // Clearing the count leaves out the temporaries, so the 1 expected after the block is the
    // deletion by `other` alone.
    deleted = 0;
  }
  EXPECT_EQ(deleted, 1);
}

TEST(KindScan, UnknownItemsAreWrittenBackInOrder) {
  EXPECT_EQ(unknown_attributes("", meta_items("foo")).message(),
            "unknown attribute(s): #[velto(foo)]");
  EXPECT_EQ(
      unknown_attributes(" for message field", meta_items("packed, a = \"x\", b(1, 2)")).message(),
      "unknown attribute(s) for message field: #[velto(packed, a = \"x\", b(1, 2))]");
}

TEST(KindScan, TagIsExplicitElseInferredElseTheKindsError) {
  // The explicit tag 7 wins over the inferred 3. The error text passed in is used only when both
  // are absent.
  EXPECT_EQ(resolve_tag(7u, 3u, "missing").value(), 7u);
  EXPECT_EQ(resolve_tag(std::nullopt, 3u, "missing").value(), 3u);
  EXPECT_EQ(error_of(resolve_tag(std::nullopt, std::nullopt,
                                 "message field is missing a tag "
                                 "attribute")),
            "message field is missing a tag attribute");
}

TEST(KindScan, OneofVariantsRejectTheFirstLabelWord) {
  // Only the bare word counts as a label here: `optional = true` passes, while `repeated,
  // optional` fails on `repeated`, the first of the two.
  EXPECT_TRUE(reject_oneof_label(meta_items("message, tag = 1, optional = true")).ok());
  EXPECT_EQ(error_of(reject_oneof_label(meta_items("message, repeated, optional"))),
            "invalid attribute for oneof field: repeated");
}

}  // namespace
}  // namespace velto::field
