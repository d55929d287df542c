// Attribute items: the three forms, the classification of name-value expressions, lists of
// items, and the errors of malformed lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/parser.h"
#include "test_util.h"

namespace velto::syntax {
namespace {

using test::error_of;
using test::expect_tokens;
using test::tokens;

struct MetaCase {
  std::string text;
  Meta::Form form;
  std::string path;
  Delimiter delimiter;  // List only
  std::string args;     // List: the arguments; NameValue: the expression
  Expr::Kind expr;      // NameValue only
  std::string lit;      // Lit and NegLit: the literal's value
};

TEST(MetaTest, ItemForms) {
  // These two also serve as fillers: a word has no delimiter or expression to compare, so its row
  // holds `paren` and `other` without their being checked.
  const auto paren = Delimiter::Parenthesis;
  const auto other = Expr::Kind::Other;
  // The last column is the literal as read, not as written: quotes and the `f32` suffix are gone,
  // 0x10 becomes 16, and the sign of -1 shows only in the kind NegLit. A minus counts as part of a
  // literal only when it stands once before a number, so `-"a"` and `- -1` are Other. Keywords
  // such as `type` and `crate` are accepted in paths.
  const std::vector<MetaCase> cases = {
      {"int32", Meta::Form::Word, "int32", paren, "", other, ""},
      {"a::b", Meta::Form::Word, "a::b", paren, "", other, ""},
      {"::a", Meta::Form::Word, "::a", paren, "", other, ""},
      {"type", Meta::Form::Word, "type", paren, "", other, ""},
      {"r#type", Meta::Form::Word, "r#type", paren, "", other, ""},
      {"tags(1, 2)", Meta::Form::List, "tags", paren, "1, 2", other, ""},
      {"a[b]", Meta::Form::List, "a", Delimiter::Bracket, "b", other, ""},
      {"a{b c}", Meta::Form::List, "a", Delimiter::Brace, "b c", other, ""},
      {"self()", Meta::Form::List, "self", paren, "", other, ""},
      {"tag = \"1\"", Meta::Form::NameValue, "tag", paren, "\"1\"", Expr::Kind::Lit, "1"},
      {"tag = 0x10", Meta::Form::NameValue, "tag", paren, "0x10", Expr::Kind::Lit, "16"},
      {"packed = false", Meta::Form::NameValue, "packed", paren, "false", Expr::Kind::Lit, ""},
      {"tag = -1", Meta::Form::NameValue, "tag", paren, "-1", Expr::Kind::NegLit, "1"},
      {"default = -1.5f32", Meta::Form::NameValue, "default", paren, "-1.5f32", Expr::Kind::NegLit,
       "1.5"},
      {"x = -\"a\"", Meta::Form::NameValue, "x", paren, "-\"a\"", other, ""},
      {"x = - -1", Meta::Form::NameValue, "x", paren, "- -1", other, ""},
      {"enumeration = Color", Meta::Form::NameValue, "enumeration", paren, "Color", other, ""},
      {"x = 1 + 1", Meta::Form::NameValue, "x", paren, "1 + 1", other, ""},
      {"crate::x = f(1, 2)", Meta::Form::NameValue, "crate::x", paren, "f(1, 2)", other, ""},
  };
  for (const MetaCase& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Meta> parsed = parse_meta(tokens(c.text));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    // A reference into `parsed`, which must therefore stay alive for the rest of the iteration.
    const Meta& meta = parsed.value();
    EXPECT_EQ(meta.form, c.form);
    expect_tokens(meta.path.to_tokens(), c.path);
    // The item keeps all of its tokens, including delimiters or the equals sign, beside the parts
    // it was split into.
    expect_tokens(meta.tokens, c.text);
    if (c.form == Meta::Form::List) {
      EXPECT_EQ(meta.delimiter, c.delimiter);
      expect_tokens(meta.args, c.args);
    }
    if (c.form == Meta::Form::NameValue) {
      EXPECT_EQ(meta.value.kind, c.expr);
      expect_tokens(meta.value.tokens, c.args);
      if (c.expr != other) {
        EXPECT_EQ(meta.value.lit.value, c.lit);
      }
    }
  }
  // The table cannot show a boolean's truth, since its lit.value is empty; it is held in
  // bool_value.
  EXPECT_TRUE(parse_meta(tokens("packed = true")).value().value.lit.bool_value);
}

TEST(MetaTest, Lists) {
  // Only commas outside groups separate items. The text has seven commas, two of them inside
  // parentheses and one trailing, and gives five items.
  Result<std::vector<Meta>> items =
      parse_meta_list(tokens("int32, tag = \"1\", tags(1, 2), default = -5, other = f(a, b),"));
  ASSERT_TRUE(items.ok()) << items.error().message();
  // Stops the test on a wrong count, because the loop below indexes by the expected texts.
  ASSERT_EQ(items.value().size(), 5u);
  const std::vector<std::string> written = {"int32", "tag = \"1\"", "tags(1, 2)", "default = -5",
                                            "other = f(a, b)"};
  for (std::size_t i = 0; i < written.size(); ++i)
    expect_tokens(items.value()[i].tokens, written[i]);
  EXPECT_EQ(items.value()[3].value.kind, Expr::Kind::NegLit);

  // An empty list is valid, although an empty single item is an error in the next test.
  EXPECT_TRUE(parse_meta_list(tokens("")).value().empty());
  EXPECT_EQ(parse_meta_list(tokens("skip_debug,")).value().size(), 1u);
}

TEST(MetaTest, MalformedItems) {
  struct ErrorCase {
    std::string text;
    bool list;
    std::string message;
  };
  // The flag chooses the parser, and the message for leftover tokens depends on it: `a(1) b` as a
  // single item reports the unexpected token, while `a(1) (2)` in a list reports a missing comma.
  // A comma is allowed only after an item, so `,` alone and `a,,b` fail.
  const std::vector<ErrorCase> cases = {
      {"", false, "expected identifier"},          {"= 5", false, "expected identifier"},
      {"5", false, "expected identifier"},         {"a =", false, "expected expression"},
      {"a b", false, "unexpected token: `b`"},     {"a(1) b", false, "unexpected token: `b`"},
      {"a == b", false, "unexpected token: `=`"},  {"a::", false, "expected identifier"},
      {"int32 tag = \"1\"", true, "expected `,`"}, {"= 5", true, "expected identifier"},
      {"a,,b", true, "expected identifier"},       {",", true, "expected identifier"},
      {"a = ,", true, "expected expression"},      {"a(1) (2)", true, "expected `,`"},
  };
  for (const ErrorCase& c : cases) {
    const TokenStream input = tokens(c.text);
    // Only the chosen parser runs. The two return different result types, and error_of brings both
    // to text that can be compared.
    EXPECT_EQ(c.list ? error_of(parse_meta_list(input)) : error_of(parse_meta(input)), c.message)
        << c.text;
  }
  // A literal whose value cannot be read fails the item.
  const TokenStream bad_escape = {TokenTree::ident("a"), TokenTree::punct('='),
                                  TokenTree::literal(LitKind::Str, "\"\\q\"")};
  // The item is made of tokens put together by hand, so the error comes from parse_meta reading
  // the literal's value.
  EXPECT_EQ(error_of(parse_meta(bad_escape)), "invalid escape in literal");
}

}  // namespace
}  // namespace velto::syntax
