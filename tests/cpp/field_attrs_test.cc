// The attribute helpers that every field kind reads its items with.
#include <string>

#include "field/attrs.h"
#include "syntax/parser.h"
#include "test_util.h"

namespace velto::field {
namespace {

// Parses `text` as a single attribute item. If that fails, the test is marked as failed and goes
// on with an empty Meta.
Meta item(const char* text) {
  Result<Meta> meta = syntax::parse_meta(test::tokens(text));
  EXPECT_TRUE(meta.ok()) << text;
  return meta.ok() ? meta.value() : Meta{};
}

// What a helper answered, written as one text: "none", "error: MESSAGE", or the value.
template <typename T, typename Show>
std::string outcome(const Result<velto::syntax::Maybe<T>>& answer, Show show) {
  // The outer Result tells a malformed attribute from a readable one, and the empty Maybe says
  // that the item is not the attribute asked for. `show` is called only when there is a value, and
  // causes of an error are not shown.
  if (!answer.ok()) return "error: " + answer.error().message();
  return answer.value() ? show(*answer.value()) : "none";
}

std::string show_tag(std::uint32_t tag) {
  return std::to_string(tag);
}

std::string show_tags(const std::vector<std::uint32_t>& tags) {
  return debug_form(tags);
}

std::string show_bool(bool value) {
  return value ? "true" : "false";
}

// Shared by the tables for `tag`, `tags` and the flags. The expected text has the form that the
// function `outcome` writes.
struct Case {
  const char* item;
  std::string outcome;
};

TEST(TagAttr, ReadsEveryAcceptedFormAndRejectsTheRest) {
  const std::string invalid_digit = "error: invalid digit found in string";
  const std::string too_large = "error: number too large to fit in target type";
  // The two spellings follow different rules. An integer literal may have a radix prefix,
  // underscores and a suffix, so `1_0` is 10. A string takes plain decimal digits with an optional
  // plus, so `"0x5"` and surrounding spaces are refused. The largest tag is 4294967295, and
  // `0x1_0000_0000` is one more. The 39-digit literal is 2 to the power of 128, which must be
  // reported as too large too. A name that differs, even in case or by a path, is no error but
  // `none`.
  const Case cases[] = {
      {"tag = \"5\"", "5"},
      {"tag = 5", "5"},
      {"tag = 0x5", "5"},
      {"tag = 0b101", "5"},
      {"tag = 0o5", "5"},
      {"tag = 5u64", "5"},
      {"tag = 1_0", "10"},
      {"tag(5)", "5"},
      {"tag = \"+5\"", "5"},
      {"tag = \"4294967295\"", "4294967295"},
      {"tag = 4294967295", "4294967295"},
      {"tag = \" 5\"", invalid_digit},
      {"tag = \"5 \"", invalid_digit},
      {"tag = \"0x5\"", invalid_digit},
      {"tag = \"-5\"", invalid_digit},
      {"tag = -5", invalid_digit},
      {"tag = \"\"", "error: cannot parse integer from empty string"},
      {"tag = \"4294967296\"", too_large},
      {"tag = 4294967296", too_large},
      {"tag = 0x1_0000_0000", too_large},
      {"tag = 340282366920938463463374607431768211456", too_large},
      {"tag", "error: invalid tag attribute: tag"},
      {"tag = 1.5", "error: invalid tag attribute: tag = 1.5"},
      {"tag = true", "error: invalid tag attribute: tag = true"},
      {"tag = Color", "error: invalid tag attribute: tag = Color"},
      {"tag = -1.5", "error: invalid tag attribute: tag = -1.5"},
      {"tags = \"5\"", "none"},
      {"a::tag = 5", "none"},
      {"Tag = 5", "none"},
      {"int32", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(outcome(tag_attr(item(c.item)), show_tag), c.outcome);
  }
}

// A string is refused inside the parentheses although `tag = "5"` is accepted. Only the failure is
// checked here, not its wording.
TEST(TagAttr, ListFormNeedsExactlyOneIntegerLiteral) {
  for (const char* text : {"tag()", "tag(\"5\")", "tag(5, 6)", "tag(x)"}) {
    SCOPED_TRACE(text);
    Result<velto::syntax::Maybe<std::uint32_t>> answer = tag_attr(item(text));
    EXPECT_FALSE(answer.ok());
  }
}

TEST(TagsAttr, ReadsListsInTheOrderWritten) {
  const std::string empty = "error: cannot parse integer from empty string";
  // The string form is split at commas and the parts are trimmed, so `" 7 "` is accepted here
  // although `tag = " 5"` is not. An empty part is an error, which makes `"1,"` fail while the
  // list form allows a trailing comma. Likewise `tags()` is an empty list but `tags = ""` is an
  // error. Repeated numbers are kept, as in `[2, 1, 2]`.
  const Case cases[] = {
      {"tags = \"1, 2,3\"", "[1, 2, 3]"},
      {"tags(1, 2, 3,)", "[1, 2, 3]"},
      {"tags = \"2, 1, 2\"", "[2, 1, 2]"},
      {"tags = \" 7 \"", "[7]"},
      {"tags()", "[]"},
      {"tags(0x10)", "[16]"},
      {"tags = \"\"", empty},
      {"tags = \"1,,2\"", empty},
      {"tags = \"1,\"", empty},
      {"tags = \"1, x\"", "error: invalid digit found in string"},
      {"tags = \"1, 4294967296\"", "error: number too large to fit in target type"},
      {"tags = 5", "error: invalid tag attribute: tags = 5"},
      {"tags", "error: invalid tag attribute: tags"},
      {"tag = \"1\"", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(outcome(tags_attr(item(c.item)), show_tags), c.outcome);
  }
  EXPECT_FALSE(tags_attr(item("tags(1 2)")).ok());
}

TEST(BoolAttr, ReadsTheFlagForms) {
  // The bare word means true. A string must be exactly `true` or `false`, case included, and has
  // its own message; a number or a plain word after the equals sign gets the general one. Another
  // name, or the right name behind a path, answers `none`.
  const Case cases[] = {
      {"packed", "true"},
      {"packed = true", "true"},
      {"packed = false", "false"},
      {"packed = \"true\"", "true"},
      {"packed = \"false\"", "false"},
      {"packed(true)", "true"},
      {"packed(false)", "false"},
      {"packed = \"no\"", "error: provided string was not `true` or `false`"},
      {"packed = \"True\"", "error: provided string was not `true` or `false`"},
      {"packed = 1", "error: invalid packed attribute"},
      {"packed = yes", "error: invalid packed attribute"},
      {"boxed", "none"},
      {"a::packed", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(outcome(bool_attr("packed", item(c.item)), show_bool), c.outcome);
  }
  EXPECT_FALSE(bool_attr("packed", item("packed(1)")).ok());
  EXPECT_FALSE(bool_attr("packed", item("packed()")).ok());
}

// Neither helper reports an error: an item with a value, a list or a path simply does not match,
// and a misspelt label like `repeeted` is just no label.
TEST(WordAttrAndLabel, RecogniseOnlyTheBareWord) {
  EXPECT_TRUE(word_attr("message", item("message")));
  for (const char* text : {"message = true", "message()", "a::message", "Message", "boxed"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(word_attr("message", item(text)));
  }
  struct LabelCase {
    const char* item;
    velto::syntax::Maybe<Label> label;
  };
  const LabelCase cases[] = {
      {"optional", Label(Label::Optional)}, {"required", Label(Label::Required)},
      {"repeated", Label(Label::Repeated)}, {"required = true", std::nullopt},
      {"a::required", std::nullopt},        {"Required", std::nullopt},
      {"required()", std::nullopt},         {"repeeted", std::nullopt},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.item);
    velto::syntax::Maybe<Label> label = Label::from_attr(item(c.item));
    // Stops unless both sides agree on having a label, which makes it valid to dereference
    // `c.label` below.
    ASSERT_EQ(label.has_value(), c.label.has_value());
    if (label) {
      EXPECT_EQ(*label, *c.label);
    }
  }
  // Joining the words fixes both their spelling and the order in which `variants()` gives them.
  std::string words;
  for (Label l : Label::variants())
    words += std::string(l.as_str()) + " ";
  EXPECT_EQ(words, "optional required repeated ");
}

TEST(SetOption, StoresOnceAndNamesBothValuesOnTheSecond) {
  velto::syntax::Maybe<std::uint32_t> tag;
  EXPECT_TRUE(set_option(tag, 1u, "duplicate tag attributes").ok());
  // The refused call must leave the first value in place, and the message names the stored value
  // before the new one.
  Status again = set_option(tag, 2u, "duplicate tag attributes");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message(), "duplicate tag attributes: 1 and 2");
  EXPECT_EQ(*tag, 1u);

  velto::syntax::Maybe<Label> label;
  EXPECT_TRUE(set_option(label, Label(Label::Optional), "duplicate label attributes").ok());
  EXPECT_EQ(
      set_option(label, Label(Label::Repeated), "duplicate label attributes").error().message(),
      "duplicate label attributes: optional and repeated");

  // A stored `false` counts as given. What matters is whether the Maybe holds something, not
  // whether the value is true.
  velto::syntax::Maybe<bool> packed;
  EXPECT_TRUE(set_option(packed, false, "duplicate packed attributes").ok());
  EXPECT_EQ(set_option(packed, true, "duplicate packed attributes").error().message(),
            "duplicate packed attributes: false and true");

  // An empty list is a value like any other and is written as `[]` in the message.
  velto::syntax::Maybe<std::vector<std::uint32_t>> tags;
  EXPECT_TRUE(set_option(tags, std::vector<std::uint32_t>{1, 2}, "duplicate tags attributes").ok());
  EXPECT_EQ(
      set_option(tags, std::vector<std::uint32_t>{}, "duplicate tags attributes").error().message(),
      "duplicate tags attributes: [1, 2] and []");
}

// The flag is its own record of having been set: it must start as false, and a second call finds
// it true and fails. There are no two differing values to name.
TEST(SetBool, SetsOnceAndAnswersTheMessageAlone) {
  bool flag = false;
  EXPECT_TRUE(set_bool(flag, "duplicate boxed attribute").ok());
  EXPECT_TRUE(flag);
  Status again = set_bool(flag, "duplicate boxed attribute");
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message(), "duplicate boxed attribute");
}

// Puts the attributes on the only field of a struct, parses it and prints each item that
// `velto_attrs` collects from that field. A failure of `velto_attrs` gives the single text
// `error`.
std::vector<std::string> printed_items(const char* field_attributes) {
  std::string text = std::string("struct S { ") + field_attributes + " a: i32 }";
  Result<syntax::DeriveInput> input = syntax::parse_derive_input(test::tokens(text));
  EXPECT_TRUE(input.ok()) << text;
  std::vector<std::string> out;
  // The test has already failed at this point. Returning here keeps `value()` from being called on
  // a failed Result.
  if (!input.ok()) return out;
  Result<std::vector<Meta>> items = velto_attrs(input.value().fields[0].attrs);
  if (!items.ok()) return {"error"};
  for (const Meta& m : items.value())
    out.push_back(syntax::print(m.tokens));
  return out;
}

TEST(VeltoAttrs, ConcatenatesTheItemsOfEveryVeltoListInSourceOrder) {
  using Items = std::vector<std::string>;
  EXPECT_EQ(printed_items("#[velto(int32)] #[velto(tag = \"1\")]"),
            (Items{"int32", "tag = \"1\""}));
  EXPECT_EQ(printed_items("#[velto(int32, tag = \"1\",)]"), (Items{"int32", "tag = \"1\""}));
  // None of these forms contributes an item, and none is an error. The newline after `doc` is
  // needed: without it the comment would swallow the last attribute and the rest of the struct.
  EXPECT_EQ(printed_items("#[velto] #[velto = \"int32\"] #[serde(x)] /// doc\n#[velto()]"),
            Items{});
  // The commas inside the parentheses do not separate items, so `map(string, int32)` stays whole.
  EXPECT_EQ(printed_items("#[velto(map(string, int32), tags(1, 2))]"),
            (Items{"map(string, int32)", "tags(1, 2)"}));
  // A missing comma and an empty item between two commas both fail, whereas the single trailing
  // comma above is accepted.
  EXPECT_EQ(printed_items("#[velto(int32 tag)]"), Items{"error"});
  EXPECT_EQ(printed_items("#[velto(int32,, tag)]"), Items{"error"});
}

}  // namespace
}  // namespace velto::field
