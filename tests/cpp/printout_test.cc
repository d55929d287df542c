// velto-expand's pieces: finding derived items in a source file, and laying out code without
// changing its tokens.
#include "printout/pretty.h"
#include "printout/source_items.h"
#include "test_util.h"

namespace velto::printout {
namespace {

// The search goes into modules but not into function bodies, so `Hidden` is not expected. A derive
// counts with or without its `velto::` path, and no `use` is needed: `Enumeration` is never
// imported here. Other derives, such as `Clone`, are dropped from `derives`.
TEST(DerivedItems, FindsEveryItemThatNamesAVeltoDerive) {
  const char* source = R"(
    use velto::Message;
    /// A point.
    #[derive(Clone, velto::Message)]
    pub struct Point { #[velto(int32)] x: i32 }
    #[derive(Debug)] struct Plain;
    mod inner {
        #[derive(Enumeration, ::velto::Oneof)] pub(crate) enum Kind<T> where T: Copy { A = 1 }
        fn f() { #[derive(Message)] struct Hidden; }
    }
    #[derive(Message)] struct Unit;
    #[derive(Message)] struct Tuple<T>(T) where T: Clone;
  )";
  syntax::Result<std::vector<SourceItem>> items = derived_items(source);
  ASSERT_TRUE(items.ok());
  struct Expected {
    const char* name;
    std::vector<std::string> derives;
    const char* text;
  };
  const Expected expected[] = {
      {"Point",
       {"Message"},
       "/// A point.\n#[derive(Clone, velto::Message)] pub struct Point { #[velto(int32)] x: i32 "
       "}"},
      {"Kind",
       {"Enumeration", "Oneof"},
       "#[derive(Enumeration, ::velto::Oneof)] pub(crate) enum Kind<T> where T: Copy { A = 1 }"},
      {"Unit", {"Message"}, "#[derive(Message)] struct Unit;"},
      {"Tuple", {"Message"}, "#[derive(Message)] struct Tuple<T>(T) where T: Clone;"},
  };
  // The sizes must match before the loop indexes both lists; items come in source order.
  ASSERT_EQ(items.value().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const SourceItem& item = items.value()[i];
    SCOPED_TRACE(item.name);
    EXPECT_EQ(item.name, expected[i].name);
    EXPECT_EQ(item.derives, expected[i].derives);
    // Both sides are compared as tokens, so the line breaks of the source do not matter, while the
    // doc comment must stay with its item.
    test::expect_tokens(test::tokens(item.text), expected[i].text);
  }
}

TEST(DerivedItems, SourceThatDoesNotLexIsAnError) {
  EXPECT_FALSE(derived_items("struct S { \"unterminated }").ok());
}

TEST(Pretty, ChangesOnlyWhiteSpace) {
  const char* code =
      "impl<T> A for B<T> where T: C<D, E> { #[inline] fn f(&self, x: u8) -> Result<(), E> { "
      "match x { 1 => { g(); }, _ => {} } } fn h() {} } struct S; impl<T> F for T where T: G, {}";
  std::string laid_out = pretty(code);
  // Lexing the result again shows that no token was lost, added or joined to its neighbour.
  test::expect_tokens(test::tokens(laid_out), code);
  // The attribute gets its own line, and the commas inside parentheses and angle brackets do not
  // break the signature.
  EXPECT_NE(laid_out.find("\n    #[inline]\n    fn f(&self, x: u8) -> Result<(), E> {\n"),
            std::string::npos)
      << laid_out;
  // An empty body stays on the line of its header, even after the trailing comma of a `where`
  // clause.
  EXPECT_NE(laid_out.find("\nimpl<T> F for T where T: G, {}\n"), std::string::npos) << laid_out;
}

}  // namespace
}  // namespace velto::printout
