// The attribute printer of generated code: every field form that the generator writes reads
// back through the attribute record to the field it describes.
#include "field/attr_printer.h"

#include <string>
#include <vector>

#include "derive/derives.h"
#include "field/attr_record.h"
#include "field/unknown_fields.h"
#include "syntax/parser.h"
#include "test_util.h"

namespace velto::field {
namespace {

using scalar::BytesTy;
using scalar::Ty;

// A field the generator writes, and the default it states as the record reads it back.
struct Case {
  PrintedField field;
  syntax::Lit::Kind default_kind = syntax::Lit::Kind::Str;
  std::string default_value;
};

PrintedField printed(TypeItem type, std::string type_text, LabelItem label, std::uint32_t tag) {
  PrintedField field;
  field.type = type;
  field.type_text = std::move(type_text);
  field.label = label;
  field.tag = tag;
  return field;
}

PrintedField boxed(PrintedField field) {
  field.boxed = true;
  return field;
}

PrintedField unpacked(PrintedField field) {
  field.unpacked = true;
  return field;
}

PrintedField closed(PrintedField field) {
  field.closed = true;
  return field;
}

PrintedField unchecked(PrintedField field) {
  field.utf8_unchecked = true;
  return field;
}

Case plain(PrintedField field) {
  return Case{std::move(field), syntax::Lit::Kind::Str, ""};
}

Case with_default(PrintedField field, std::string literal, syntax::Lit::Kind kind,
                  std::string value) {
  field.default_literal = std::move(literal);
  return Case{std::move(field), kind, std::move(value)};
}

// Every form of field that the generator writes: each type word under each label, the other
// type items, `boxed`, `packed = "false"`, and a default of each literal form.
std::vector<Case> cases() {
  using K = syntax::Lit::Kind;
  const LabelItem labels[] = {LabelItem::None, LabelItem::Optional, LabelItem::Required,
                              LabelItem::Repeated};
  std::vector<Case> out;
  std::uint32_t tag = 1;
  for (std::string_view word : Ty::words()) {
    for (LabelItem label : labels)
      out.push_back(plain(printed(TypeItem::Word, std::string(word), label, tag++)));
  }
  for (const char* word : {"int32", "double", "bool", "sint64", "fixed32"})
    out.push_back(plain(unpacked(printed(TypeItem::Word, word, LabelItem::Repeated, tag++))));
  for (LabelItem label : labels) {
    out.push_back(plain(printed(TypeItem::SharedBytes, "", label, tag++)));
    out.push_back(plain(printed(TypeItem::Enumeration, "super::Color", label, tag++)));
    out.push_back(plain(printed(TypeItem::Message, "", label, tag++)));
    out.push_back(plain(printed(TypeItem::Group, "", label, tag++)));
    out.push_back(plain(boxed(printed(TypeItem::Message, "", label, tag++))));
    out.push_back(plain(boxed(printed(TypeItem::Group, "", label, tag++))));
  }
  out.push_back(
      plain(unpacked(printed(TypeItem::Enumeration, "Kind", LabelItem::Repeated, 536870911))));
  for (LabelItem label : labels)
    out.push_back(plain(closed(printed(TypeItem::Enumeration, "Kind", label, tag++))));
  out.push_back(
      plain(closed(unpacked(printed(TypeItem::Enumeration, "Kind", LabelItem::Repeated, tag++)))));
  out.push_back(plain(
      closed(printed(TypeItem::BTreeMap, "int32, enumeration(Kind)", LabelItem::None, tag++))));
  out.push_back(plain(printed(TypeItem::HashMap, "string, int32", LabelItem::None, tag++)));
  out.push_back(plain(
      printed(TypeItem::HashMap, "string, enumeration(super::Color)", LabelItem::None, tag++)));
  out.push_back(plain(printed(TypeItem::BTreeMap, "uint32, message", LabelItem::None, tag++)));
  for (LabelItem label : labels)
    out.push_back(plain(unchecked(printed(TypeItem::Word, "bytes", label, tag++))));
  out.push_back(
      plain(unchecked(printed(TypeItem::BTreeMap, "int64, bytes", LabelItem::None, tag++))));
  PrintedField number = printed(TypeItem::Word, "double", LabelItem::Optional, tag++);
  out.push_back(with_default(number, R"("1.5")", K::Str, "1.5"));
  out.push_back(with_default(number, R"("-inf")", K::Str, "-inf"));
  out.push_back(with_default(number, R"("1e+10")", K::Str, "1e+10"));
  PrintedField required = printed(TypeItem::Word, "fixed32", LabelItem::Required, tag++);
  out.push_back(with_default(required, R"("7")", K::Str, "7"));
  PrintedField text = printed(TypeItem::Word, "string", LabelItem::Optional, tag++);
  out.push_back(with_default(text, R"("hi\n\u{01}")", K::Str, "hi\n\x01"));
  PrintedField bytes = printed(TypeItem::Word, "bytes", LabelItem::Optional, tag++);
  out.push_back(with_default(bytes, R"(b"\0\x01ab\xff")", K::ByteStr,
                             std::string("\0\x01"
                                         "ab\xff",
                                         5)));
  PrintedField color = printed(TypeItem::Enumeration, "Color", LabelItem::Optional, tag++);
  out.push_back(with_default(color, R"("Red")", K::Str, "Red"));
  return out;
}

// The items that a record of `field` holds, in the order the printer writes them.
std::vector<ItemKind> kinds_of(const PrintedField& field) {
  const ItemKind type_kinds[] = {ItemKind::Type,    ItemKind::Type,  ItemKind::Type,
                                 ItemKind::Message, ItemKind::Group, ItemKind::MapType,
                                 ItemKind::MapType};
  std::vector<ItemKind> kinds{type_kinds[static_cast<int>(field.type)]};
  if (field.label != LabelItem::None) kinds.push_back(ItemKind::Label);
  if (field.boxed) kinds.push_back(ItemKind::Boxed);
  if (field.unpacked) kinds.push_back(ItemKind::Packed);
  if (field.closed) kinds.push_back(ItemKind::Closed);
  if (field.utf8_unchecked) kinds.push_back(ItemKind::Utf8Unchecked);
  if (!field.default_literal.empty()) kinds.push_back(ItemKind::Default);
  kinds.push_back(ItemKind::Tag);
  return kinds;
}

// The scalar type that `field` names, if any.
Maybe<Ty> ty_of(const PrintedField& field) {
  switch (field.type) {
    case TypeItem::Word:
      return Ty::from_str(field.type_text).value();
    case TypeItem::SharedBytes:
      return Ty::bytes(BytesTy::Bytes);
    case TypeItem::Enumeration:
      return Ty::from_str("enumeration(" + field.type_text + ")").value();
    default:
      return {};
  }
}

Maybe<Label> label_of(LabelItem label) {
  const Label labels[] = {Label::Optional, Label::Optional, Label::Required, Label::Repeated};
  if (label == LabelItem::None) return {};
  return labels[static_cast<int>(label)];
}

void expect_reads_back(const Case& c) {
  const PrintedField& field = c.field;
  std::string text = print_attr(field);
  SCOPED_TRACE(text);
  Result<AttrRecord> read = AttrRecord::read(test::meta_items(text));
  ASSERT_TRUE(read.ok()) << read.error().message();
  const AttrRecord& record = read.value();
  EXPECT_EQ(record.kinds(), kinds_of(field));
  Maybe<Ty> ty = ty_of(field);
  ASSERT_EQ(bool(record.ty()), bool(ty));
  if (ty) {
    EXPECT_EQ(*record.ty(), *ty);
  }
  Maybe<Label> label = label_of(field.label);
  ASSERT_EQ(bool(record.label()), bool(label));
  if (label) {
    EXPECT_EQ(Label::Value(*record.label()), Label::Value(*label));
  }
  ASSERT_EQ(bool(record.packed()), field.unpacked);
  if (field.unpacked) {
    EXPECT_FALSE(*record.packed());
  }
  EXPECT_EQ(record.closed().value_or(false), field.closed);
  EXPECT_EQ(record.utf8_unchecked().value_or(false), field.utf8_unchecked);
  ASSERT_TRUE(record.tag());
  EXPECT_EQ(*record.tag(), field.tag);
  ASSERT_EQ(bool(record.default_lit()), !field.default_literal.empty());
  if (record.default_lit()) {
    EXPECT_EQ(record.default_lit()->kind, c.default_kind);
    EXPECT_EQ(record.default_lit()->value, c.default_value);
  }
  if (field.type == TypeItem::HashMap || field.type == TypeItem::BTreeMap) {
    const Meta& item = record.items().front();
    EXPECT_TRUE(item.path.is_ident(field.type == TypeItem::HashMap ? "map" : "btree_map"));
    EXPECT_EQ(item.value.lit.value, field.type_text);
  }
}

TEST(AttrPrinter, EveryPrintedFieldReadsBackToItsRecord) {
  for (const Case& c : cases())
    expect_reads_back(c);
}

TEST(AttrPrinter, TheItemsInTheGeneratedOrder) {
  PrintedField field = printed(TypeItem::Message, "", LabelItem::Optional, 4);
  EXPECT_EQ(print_attr(boxed(field)), R"(message, optional, boxed, tag = "4")");
  field = with_default(unpacked(printed(TypeItem::Word, "int32", LabelItem::Repeated, 2)), "5",
                       syntax::Lit::Kind::Int, "5")
              .field;
  EXPECT_EQ(print_attr(field), R"(int32, repeated, packed = "false", default = 5, tag = "2")");
  field = closed(unpacked(printed(TypeItem::Enumeration, "E", LabelItem::Repeated, 6)));
  EXPECT_EQ(print_attr(field),
            R"(enumeration = "E", repeated, packed = "false", closed, tag = "6")");
  EXPECT_EQ(print_attr(printed(TypeItem::SharedBytes, "", LabelItem::None, 1)),
            R"(bytes = "bytes", tag = "1")");
  EXPECT_EQ(print_attr(printed(TypeItem::BTreeMap, "uint32, message", LabelItem::None, 3)),
            R"(btree_map = "uint32, message", tag = "3")");
}

TEST(AttrPrinter, TheJsonNamesReadBackEscaped) {
  const char* names[][2] = {{"strokePx", ""}, {"", "Zoom_Level"}, {"a\"b\\", "c"}};
  for (const auto& [json, proto] : names) {
    std::string text = print_json_names(json, proto);
    SCOPED_TRACE(text);
    Result<AttrRecord> read = AttrRecord::read(test::meta_items(text));
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(read.value().json_name().value_or(""), json);
    EXPECT_EQ(read.value().proto_name().value_or(""), proto);
  }
  EXPECT_EQ(print_json_names("", ""), "");
}

TEST(AttrPrinter, AOneofFieldReadsBackToItsTags) {
  const std::vector<std::uint32_t> lists[] = {{1}, {2, 5}, {7, 3, 536870911}};
  for (const std::vector<std::uint32_t>& tags : lists) {
    std::string text = print_oneof_attr("message::Choice", tags);
    SCOPED_TRACE(text);
    Result<AttrRecord> read = AttrRecord::read(test::meta_items(text));
    ASSERT_TRUE(read.ok()) << read.error().message();
    const AttrRecord& record = read.value();
    EXPECT_EQ(record.kinds(), (std::vector<ItemKind>{ItemKind::Oneof, ItemKind::Tags}));
    EXPECT_EQ(record.items()[0].value.lit.value, "message::Choice");
    Result<Maybe<std::vector<std::uint32_t>>> read_tags = tags_attr(record.items()[1]);
    ASSERT_TRUE(read_tags.ok() && read_tags.value());
    EXPECT_EQ(*read_tags.value(), tags);
  }
  EXPECT_EQ(print_oneof_attr("Choice", {2, 5}), R"(oneof = "Choice", tags = "2, 5")");
}

// The two one-word items: the unknown-fields field's reads back to the record's mark, which
// marks the field; the Oneof enum's is the one form in which the derive takes it.
TEST(AttrPrinter, TheUnknownFieldsAndTagListWordsReadBack) {
  Result<AttrRecord> read = AttrRecord::read(test::meta_items(print_unknown_fields_attr()));
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_EQ(read.value().kinds(), (std::vector<ItemKind>{ItemKind::UnknownFields}));
  Result<bool> marked = unknown_fields::is_marked(read.value());
  ASSERT_TRUE(marked.ok()) << marked.error().message();
  EXPECT_TRUE(marked.value());

  const std::string item = "#[velto(" + print_tag_list_attr() + ")] enum K { A(i32) }";
  Result<syntax::DeriveInput> input = syntax::parse_derive_input(test::tokens(item));
  ASSERT_TRUE(input.ok()) << input.error().message();
  EXPECT_TRUE(item_word(input.value().attrs, "tag_list"));
}

}  // namespace
}  // namespace velto::field
