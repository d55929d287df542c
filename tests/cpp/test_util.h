// Helpers shared by the C++ tests: token streams from Rust text, and their printed form.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/lexer.h"
#include "syntax/printer.h"

namespace velto::test {

// Lexes `source`, failing the test when it does not lex.
inline syntax::TokenStream tokens(std::string_view source) {
  syntax::Result<syntax::TokenStream> lexed = syntax::lex(source);
  EXPECT_TRUE(lexed.ok()) << "does not lex: " << source << "\n"
                          << (lexed.ok() ? "" : lexed.error().message());
  return lexed.ok() ? lexed.value() : syntax::TokenStream{};
}

}  // namespace velto::test
