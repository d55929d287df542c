// What the order in which the field model asks the kinds means for message, group and oneof
// fields, seen through the derives' panic texts: a kind asked early reads every item and may
// claim or reject a field that names a later kind too.
#include <string>

#include "derive/derives.h"
#include "test_util.h"

namespace velto {
namespace {

const std::string kPrefix = "called `Result::unwrap()` on an `Err` value: ";

std::string field_error(const std::string& where, const std::string& cause) {
  return kPrefix + "invalid message field " + where + "\n\nCaused by:\n    " + cause;
}

TEST(NestedDispatch, EarlierKindsReadEveryItemFirst) {
  struct Case {
    Expansion (*entry)(std::string_view);
    const char* item;
    std::string text;
  };
  const Case cases[] = {
      // The message kind knows `boxed` too and is asked before the group kind.
      {message, "struct S { #[velto(group, boxed, boxed, tag = \"1\")] a: G }",
       field_error("S.a", "duplicate boxed attribute")},
      {message, "struct S { #[velto(group, message, tag = \"1\")] a: G }",
       field_error("S.a", "unknown attribute(s) for message field: #[velto(group)]")},
      {message, "struct S { #[velto(oneof = \"K\", tags = \"1\")] #[velto(message)] k: K }",
       field_error(
           "S.k", "unknown attribute(s) for message field: #[velto(oneof = \"K\", tags = \"1\")]")},
      // The oneof kind is asked before the group kind; its unknown items carry the message
      // kind's wording.
      {message, "struct S { #[velto(oneof = \"K\", tags = \"1\", group)] k: K }",
       field_error("S.k", "unknown attribute(s) for message field: #[velto(group)]")},
      {message, "struct S { #[velto(group, group)] a: G }",
       field_error("S.a", "duplicate group attributes")},
      // A oneof variant's errors pass through the Oneof derive unchanged; unknown items are
      // reported before the missing tag.
      {oneof, "enum O { #[velto(message, packed)] A(M) }",
       kPrefix + "unknown attribute(s) for message field: #[velto(packed)]"},
      {oneof, "enum O { #[velto(group, packed)] A(G) }",
       kPrefix + "unknown attribute(s) for group field: #[velto(packed)]"},
      {oneof, "enum O { #[velto(group)] A(G) }",
       kPrefix + "group field is missing a tag attribute"},
      {oneof, "enum O { #[velto(group, repeated, tag = \"4\")] A(G) }",
       kPrefix + "invalid attribute for oneof field: repeated"},
      {oneof, "enum O { #[velto(message, optional, tag = \"5\")] A(M) }",
       kPrefix + "invalid attribute for oneof field: optional"},
      // A oneof variant cannot hold a oneof: the oneof kind is not asked.
      {oneof, "enum O { #[velto(oneof = \"K\", tags = \"1, 2\")] A(K) }",
       kPrefix + "no type attribute for oneof field"},
      {oneof, "enum O { #[velto(message, tag = 1)] A(M), #[velto(group, tag = 1)] B(G) }",
       kPrefix + "invalid oneof O: multiple variants have tag 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Expansion out = c.entry(c.item);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.text);
  }
}

// The map kind declines a field with items other than tags beside its map-type item; when no
// later kind claims it either, the error names those items rather than a missing type.
TEST(NestedDispatch, AnUnclaimedMapFieldNamesTheItemsItDoesNotTake) {
  struct Case {
    Expansion (*entry)(std::string_view);
    const char* item;
    std::string text;
  };
  const Case cases[] = {
      {message, "struct S { #[velto(map = \"string, int32\", packed, tag = \"1\")] m: M }",
       field_error("S.m", "unknown attribute(s) for map field: #[velto(packed)]")},
      {message, "struct S { #[velto(optional, tag = 2, btree_map(int64, message), boxed)] m: M }",
       field_error("S.m", "unknown attribute(s) for map field: #[velto(optional, boxed)]")},
      {oneof, "enum O { #[velto(hash_map = \"string, bytes\", tag = 1, foo)] A(M) }",
       kPrefix + "unknown attribute(s) for map field: #[velto(foo)]"},
      // A kind that claims the field keeps its own word for the map-type item.
      {message, "struct S { #[velto(group, map = \"string, int32\", tag = \"1\")] g: G }",
       field_error("S.g",
                   "unknown attribute(s) for group field: #[velto(map = \"string, int32\")]")},
      // With nothing beside it but tags, an unclaimed map-type item is still no type.
      {message, "struct S { #[velto(map, tag = \"1\")] m: M }",
       field_error("S.m", "no type attribute")},
      {oneof, "enum O { #[velto(map = \"string, int32\")] A(M) }",
       kPrefix + "no type attribute for oneof field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Expansion out = c.entry(c.item);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.text);
  }
}

TEST(NestedDispatch, MessageDeriveTakesAOneofFieldsTagsForOrderAndUniqueness) {
  struct Case {
    const char* item;
    std::string text;
  };
  const Case cases[] = {
      {"struct S { #[velto(message, tag = 2)] a: M, #[velto(oneof = \"K\", tags = \"1, 2\")] k: "
       "Option<K> }",
       kPrefix + "message S has multiple fields with tag 2"},
      // The field after a oneof field is offered one more than the oneof's largest tag.
      {"struct S { #[velto(oneof = \"K\", tags = \"3, 9, 1\")] k: Option<K>, #[velto(group)] g: "
       "Option<G>, #[velto(message, tag = 10)] m: M }",
       kPrefix + "message S has multiple fields with tag 10"},
      {"struct S { #[velto(oneof = \"K\", tags())] k: Option<K> }",
       field_error("S.k", "oneof field has an empty tags list")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Expansion out = message(c.item);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.text, c.text);
  }
}

}  // namespace
}  // namespace velto
