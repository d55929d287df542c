// The token model of the syntax layer, shaped like the compiler's own token trees: identifiers,
// single-character punctuation with joint or alone spacing, literals kept as their source text,
// and delimited groups holding a nested stream. Keeping this shape lets printing reproduce the
// input exactly and lets the derive crate hand token text back and forth without loss.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto::syntax {

enum class TokenKind : std::uint8_t { Ident, Punct, Literal, Group };

// Where a token stood in the input: its index among the token trees of the lexed text, counted
// depth first with each group before its contents, as the derive crate counts the compiler's
// tokens to find the span of one. Tokens that the core makes have none.
using Position = std::uint32_t;
inline constexpr Position kNoPosition = 0xFFFFFFFF;

// How a group is delimited. `None` is an invisible group, as macro fragments produce.
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };

// A punct is `Joint` when the next token is a punct that follows it without white space, so
// that `=>` is the two puncts `=` (joint) and `>` (alone).
enum class Spacing : std::uint8_t { Alone, Joint };

// The lexical form of a literal token. `true` and `false` are identifiers, as in the compiler.
enum class LitKind : std::uint8_t {
  Integer,
  Float,
  Str,
  StrRaw,
  ByteStr,
  ByteStrRaw,
  CStr,
  CStrRaw,
  Byte,
  Char,
};

struct TokenTree;
using TokenStream = std::vector<TokenTree>;

// One token tree. Only the members that belong to `kind` are meaningful.
struct TokenTree {
  TokenKind kind = TokenKind::Punct;
  // Ident: the name without any `r#` prefix. Punct: the one character. Literal: the literal's
  // complete source text, suffix included. Group: empty.
  std::string text;
  bool raw = false;                              // Ident: written as `r#name`
  Spacing spacing = Spacing::Alone;              // Punct
  LitKind lit_kind = LitKind::Integer;           // Literal
  Delimiter delimiter = Delimiter::Parenthesis;  // Group
  Position position = kNoPosition;               // see `Position`; not compared by `==`
  TokenStream stream;                            // Group: the tokens between the delimiters

  // Copying, moving and destroying are defined once, in the optimised token code, rather than
  // expanded wherever a token or stream is handled.
  TokenTree() = default;
  TokenTree(const TokenTree& other);
  TokenTree(TokenTree&& other) noexcept;
  TokenTree& operator=(const TokenTree& other);
  TokenTree& operator=(TokenTree&& other) noexcept;
  ~TokenTree();

  static TokenTree ident(std::string name, bool raw = false);
  static TokenTree punct(char c, Spacing spacing = Spacing::Alone);
  static TokenTree literal(LitKind kind, std::string text);
  static TokenTree group(Delimiter delimiter, TokenStream stream);

  bool is_ident() const { return kind == TokenKind::Ident; }
  bool is_literal() const { return kind == TokenKind::Literal; }
  bool is_group() const { return kind == TokenKind::Group; }
  // True for the identifier `name` (not raw).
  bool is_ident(std::string_view name) const;
  // True for the punct `c`.
  bool is_punct(char c) const;
  // True for a group with the given delimiter.
  bool is_group(Delimiter d) const { return kind == TokenKind::Group && delimiter == d; }
};

// The run of input tokens that something stands on: the positions of its first and its last
// token (the same for one token; a group's own position covers it up to its closing
// delimiter), both `kNoPosition` when it stands on none.
struct Place {
  Position first = kNoPosition;
  Position last = kNoPosition;

  bool known() const { return first != kNoPosition; }
};

// The place of one token tree, and of a run of them.
inline Place place_of(const TokenTree& token) {
  return {token.position, token.position};
}
inline Place place_of(const TokenStream& tokens) {
  if (tokens.empty()) return {};
  return {tokens.front().position, tokens.back().position};
}

// Token-for-token equality: kinds, texts, raw flags, literal kinds, delimiters and nested
// streams. Spacing of puncts is compared too, since it decides how `::` or `=>` read.
bool operator==(const TokenTree& a, const TokenTree& b);
inline bool operator!=(const TokenTree& a, const TokenTree& b) {
  return !(a == b);
}

// Appends every token of `tail` to `head`.
void append(TokenStream& head, const TokenStream& tail);
void append(TokenStream& head, TokenStream&& tail);

}  // namespace velto::syntax
