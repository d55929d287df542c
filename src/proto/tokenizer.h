// The tokens of a .proto file, as protoc's tokenizer reads them: identifiers, integers,
// floats, strings and one-character symbols, each with its line and column (zero-based; a tab
// advances the column to the next multiple of 8), and the comments around each token sorted
// into the previous token's trailing comment, detached comments and the next token's leading
// comment.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velto::proto {

enum class TokenType { Start, End, Identifier, Integer, Float, String, Symbol };

struct Token {
  TokenType type = TokenType::Start;
  std::string_view text;
  int line = 0;
  int column = 0;
  int end_column = 0;
};

// One error at a position of the file.
struct Diagnostic {
  int line = 0;
  int column = 0;
  std::string message;
};

// The comments that `Tokenizer::next_with_comments` collects between two tokens.
struct Comments {
  std::string previous_trailing;
  std::vector<std::string> detached;
  std::string next_leading;
};

class Tokenizer {
 public:
  Tokenizer(std::string_view text, std::vector<Diagnostic>& errors);

  const Token& current() const { return current_; }
  const Token& previous() const { return previous_; }

  // Moves to the next token, skipping comments; false at the end of the input.
  bool next();
  // Moves to the next token and sorts the comments passed on the way into `comments`.
  bool next_with_comments(Comments* comments);

 private:
  void next_char();
  bool try_consume(char c);
  bool at_end() const { return pos_ >= text_.size(); }
  char current_char() const { return at_end() ? '\0' : text_[pos_]; }
  void consume_whitespace_no_newline();
  enum class CommentStart { Line, Block, SlashNotComment, None };
  CommentStart try_consume_comment_start();
  void consume_line_comment(std::string* content);
  void consume_block_comment(std::string* content);
  void consume_string(char delimiter);
  TokenType consume_number(bool started_with_zero, bool started_with_dot);
  void start_token();
  void end_token();
  void error(int line, int column, std::string message);

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 0;
  int column_ = 0;
  std::size_t token_start_ = 0;
  Token current_;
  Token previous_;
  std::vector<Diagnostic>& errors_;
};

// The value of a string token, its quotes removed and escapes resolved as protoc resolves
// them (octal, hex, `\u` and `\U` as UTF-8, the C escapes).
std::string unescape_string(std::string_view token);

// The value of an integer token (decimal, hex or octal); nothing when it exceeds `max`.
bool parse_integer(std::string_view token, std::uint64_t max, std::uint64_t& value);

// The value of a float token, as protoc reads it (a trailing `f` allowed).
double parse_float(std::string_view token);

}  // namespace velto::proto
