// The attribute record of one field: what each item is, by its form and path, and which items a
// kind that knows some of them did not understand.
#include "field/attr_record.h"

#include <string>
#include <vector>

#include "syntax/printer.h"
#include "test_util.h"

namespace velto::field {
namespace {

const char* name_of(ItemKind kind) {
  switch (kind) {
    case ItemKind::Type:
      return "Type";
    case ItemKind::Packed:
      return "Packed";
    case ItemKind::Closed:
      return "Closed";
    case ItemKind::Tag:
      return "Tag";
    case ItemKind::Label:
      return "Label";
    case ItemKind::Default:
      return "Default";
    case ItemKind::Message:
      return "Message";
    case ItemKind::Group:
      return "Group";
    case ItemKind::Boxed:
      return "Boxed";
    case ItemKind::MapType:
      return "MapType";
    case ItemKind::Oneof:
      return "Oneof";
    case ItemKind::Tags:
      return "Tags";
    case ItemKind::Utf8Unchecked:
      return "Utf8Unchecked";
    case ItemKind::JsonName:
      return "JsonName";
    case ItemKind::ProtoName:
      return "ProtoName";
    case ItemKind::UnknownFields:
      return "UnknownFields";
    case ItemKind::Unknown:
      return "Unknown";
  }
  return "";
}

// The kinds of the record of `list`, separated by spaces.
std::string kinds_of(const char* list) {
  Result<AttrRecord> record = AttrRecord::read(test::meta_items(list));
  if (!record.ok()) return "error: " + record.error().message();
  std::string out;
  for (ItemKind kind : record.value().kinds())
    out += std::string(out.empty() ? "" : " ") + name_of(kind);
  return out;
}

TEST(AttrRecord, SortsEachItemByWhatItIs) {
  struct Case {
    const char* items;
    const char* kinds;
  };
  const Case cases[] = {
      {"int32, bytes = \"bytes\", enumeration(Color)",
       "error: duplicate type attributes: int32 and bytes"},
      {"sint64, packed = false, tag(3), repeated, default = 1", "Type Packed Tag Label Default"},
      {"message, group, boxed", "Message Group Boxed"},
      // The claiming words and `boxed` are words only; a type word's other forms are no type.
      {"message = \"M\", group(), boxed = true, bytes = 1", "Unknown Unknown Unknown Unknown"},
      {"map, hash_map = 5, btree_map(int64, message), a::map = \"x\"",
       "MapType MapType MapType Unknown"},
      {"oneof = \"K\", oneof, tags = \"1, 2\", tags(3)", "Oneof Oneof Tags Tags"},
      {"unknown_fields, unknown_fields = 1, a::unknown_fields",
       "UnknownFields UnknownFields Unknown"},
      {"repeeted, skip_debug", "Unknown Unknown"},
      {"json_name = \"fooBar\", proto_name = \"FOO_bar\"", "JsonName ProtoName"},
      {"json_name = \"a\", json_name = \"b\"",
       "error: duplicate json_name attributes: \"a\" and \"b\""},
      {"json_name(a)", "error: invalid json_name attribute"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    EXPECT_EQ(kinds_of(c.items), c.kinds);
  }
}

TEST(AttrRecord, KeepsWhatItReadsAndTheItemsAKindDoesNotKnow) {
  Result<AttrRecord> record = AttrRecord::read(
      test::meta_items("tag = 4, message, json_name = \"x\", optional, packed, foo(1), boxed"));
  ASSERT_TRUE(record.ok()) << record.error().message();
  EXPECT_EQ(record.value().tag(), syntax::Maybe<std::uint32_t>(4));
  EXPECT_EQ(record.value().label(), syntax::Maybe<Label>(Label::Optional));
  EXPECT_EQ(record.value().packed(), syntax::Maybe<bool>(true));
  EXPECT_FALSE(record.value().ty());
  // Every kind takes the JSON names: no kind counts them unknown.
  EXPECT_EQ(record.value().json_name(), syntax::Maybe<std::string>("x"));
  EXPECT_TRUE(record.value().has(ItemKind::Boxed));
  EXPECT_FALSE(record.value().has(ItemKind::MapType));
  std::vector<std::string> unknown;
  for (const Meta& item : record.value().items_except(
           {ItemKind::Message, ItemKind::Boxed, ItemKind::Tag, ItemKind::Label}))
    unknown.push_back(syntax::print(item.tokens));
  EXPECT_EQ(unknown, (std::vector<std::string>{"packed", "foo(1)"}));
}

// The first bad item is the record's status, placed at it; the items after it are sorted all
// the same, so that the diagnostics can name the words among them that nobody understood.
TEST(AttrRecord, SortsEveryItemPastTheFirstBadOne) {
  // tag 0 = 1 "x" 2 , 3 lazzy 4 , 5 int32 6 , 7 tag 8 = 9 1 10 , 11 int32 12
  AttrRecord record =
      AttrRecord::sort(test::meta_items("tag = \"x\", lazzy, int32, tag = 1, int32"));
  std::string kinds;
  for (ItemKind kind : record.kinds())
    kinds += std::string(kinds.empty() ? "" : " ") + name_of(kind);
  EXPECT_EQ(kinds, "Tag Unknown Type Tag Type");
  Status status = record.status();
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().message(), "invalid digit found in string");
  EXPECT_EQ(status.error().place().first, 0u);
  EXPECT_EQ(status.error().place().last, 2u);
}

}  // namespace
}  // namespace velto::field
