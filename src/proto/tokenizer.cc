/*
 * Cuts .proto text into tokens and turns their text into values. next skips whitespace and
 * comments, while next_with_comments first walks over the comments itself, sorts them through
 * CommentCollector, and then calls next for the token. Scanning errors go into the caller's list
 * with a position and mostly do not stop the scan, so the caller has to look at that list as well
 * as at the result. Tokens are views of the source text, which must outlive them. The conversion
 * functions at the end take a token's raw text, with quotes and escapes still in it.
 */
#include "proto/tokenizer.h"

#include <cstdlib>
#include <utility>

namespace velto::proto {

namespace tokenizer {
namespace {

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_octal(char c) {
  return c >= '0' && c <= '7';
}
bool is_hex(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool is_alphanumeric(char c) {
  return is_letter(c) || is_digit(c);
}
bool is_whitespace_no_newline(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool is_unprintable(char c) {
  return c > '\0' && c < ' ' && !is_whitespace_no_newline(c) && c != '\n';
}
bool is_escape(char c) {
  switch (c) {
    case 'a':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
    case 'v':
    case '\\':
    case '?':
    case '\'':
    case '"':
      return true;
    default:
      return false;
  }
}

int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // Larger than any base in use, so parse_integer rejects the character with its one range test.
  return 99;
}

// Sorts the comments between two tokens, as they are read, into the previous token's
// trailing comment, detached comments and the next token's leading comment.
class CommentCollector {
 public:
  // `out` may be null: comments are then still buffered and counted, but stored nowhere.
  explicit CommentCollector(Comments* out) : out_(out) {}
  // What is still buffered at the end becomes the next token's leading comment, so a comment that
  // must not go there has to be flushed or cleared before the collector goes out of scope.
  ~CommentCollector() {
    if (out_ != nullptr && has_comment_) out_->next_leading.swap(buffer_);
  }
  std::string* buffer_for_line_comment() {
    // Consecutive line comments share one buffer and form one comment; a block comment before them
    // is closed off first.
    if (has_comment_ && !is_line_comment_) flush();
    has_comment_ = true;
    is_line_comment_ = true;
    return &buffer_;
  }
  std::string* buffer_for_block_comment() {
    if (has_comment_) flush();
    has_comment_ = true;
    is_line_comment_ = false;
    return &buffer_;
  }
  void clear_buffer() {
    buffer_.clear();
    has_comment_ = false;
  }
  // The buffered comment is complete and not the next token's.
  void flush() {
    if (!has_comment_) return;
    // The first comment flushed goes to the previous token, unless detach_from_previous came
    // earlier. The ones after it are detached.
    if (can_attach_to_previous_) {
      if (out_ != nullptr) out_->previous_trailing += buffer_;
      has_trailing_comment_ = true;
      can_attach_to_previous_ = false;
    } else if (out_ != nullptr) {
      out_->detached.push_back(buffer_);
    }
    clear_buffer();
    ++comment_count_;
  }
  void detach_from_previous() { can_attach_to_previous_ = false; }
  // A lone comment between two tokens on one line belongs to neither.
  void maybe_detach_comment() {
    // The one comment may be flushed already or still buffered. If it was stored as trailing, it
    // is moved to the front of the detached list; if it is still buffered, flush stores it as
    // detached because attaching has just been turned off.
    int count = comment_count_ + (has_comment_ ? 1 : 0);
    if (count != 1) return;
    if (has_trailing_comment_ && out_ != nullptr) {
      out_->detached.insert(out_->detached.begin(), out_->previous_trailing);
      out_->previous_trailing.clear();
    }
    can_attach_to_previous_ = false;
    flush();
  }

 private:
  Comments* out_;
  std::string buffer_;
  bool has_comment_ = false;
  bool is_line_comment_ = false;
  bool can_attach_to_previous_ = true;
  bool has_trailing_comment_ = false;
  int comment_count_ = 0;
};

// Picks the shortest form for the code point and puts six bits in each byte after the first: 0xe9
// becomes 0xc3 0xa9.
void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3f)));
  }
}

char translate_escape(char c) {
  switch (c) {
    case 'a':
      return '\a';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return c;
  }
}

// Reads `count` hex digits at `i` of `text`; false when fewer are there.
bool read_hex(std::string_view text, std::size_t i, int count, std::uint32_t& value) {
  if (i + static_cast<std::size_t>(count) > text.size()) return false;
  value = 0;
  for (int k = 0; k < count; ++k) {
    char c = text[i + static_cast<std::size_t>(k)];
    if (!is_hex(c)) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit_value(c));
  }
  return true;
}

bool is_head_surrogate(std::uint32_t c) {
  return c >= 0xd800 && c < 0xdc00;
}
bool is_trail_surrogate(std::uint32_t c) {
  return c >= 0xdc00 && c < 0xe000;
}

// A `\u` or `\U` escape at `i` (the backslash) of `text`, appended as UTF-8; answers the
// length read, 0 when it is no such escape.
std::size_t unicode_escape(std::string_view text, std::size_t i, std::string& out) {
  std::uint32_t code = 0;
  if (text[i + 1] == 'u') {
    if (!read_hex(text, i + 2, 4, code)) return 0;
    std::size_t length = 6;
    std::uint32_t trail = 0;
    if (is_head_surrogate(code) && i + 7 < text.size() && text[i + 6] == '\\' &&
        text[i + 7] == 'u' && read_hex(text, i + 8, 4, trail) && is_trail_surrogate(trail)) {
      code = 0x10000 + ((code - 0xd800) << 10) + (trail - 0xdc00);
      length = 12;
    }
    append_utf8(out, code);
    return length;
  }
  if (!read_hex(text, i + 2, 8, code) || code > 0x10ffff) return 0;
  append_utf8(out, code);
  return 10;
}

}  // namespace
}  // namespace tokenizer

using namespace tokenizer;

Tokenizer::Tokenizer(std::string_view text, std::vector<Diagnostic>& errors)
    : text_(text), errors_(errors) {}

void Tokenizer::error(int line, int column, std::string message) {
  errors_.push_back({line, column, std::move(message)});
}

// Moves one byte on and keeps line and column in step, which changing pos_ alone would not do. A
// tab moves to the next multiple of 8: column 3 becomes 8, and 8 becomes 16. At the end of the
// text it does nothing.
void Tokenizer::next_char() {
  if (at_end()) return;
  char c = text_[pos_];
  if (c == '\n') {
    ++line_;
    column_ = 0;
  } else if (c == '\t') {
    column_ += 8 - (column_ % 8);
  } else {
    ++column_;
  }
  ++pos_;
}

bool Tokenizer::try_consume(char c) {
  if (at_end() || text_[pos_] != c) return false;
  next_char();
  return true;
}

void Tokenizer::consume_whitespace_no_newline() {
  while (!at_end() && is_whitespace_no_newline(text_[pos_]))
    next_char();
}

// The slash is consumed before the next character is known. When no comment follows, it is not put
// back but becomes the current Symbol token here, so callers must return it rather than read on.
Tokenizer::CommentStart Tokenizer::try_consume_comment_start() {
  if (!try_consume('/')) return CommentStart::None;
  if (try_consume('/')) return CommentStart::Line;
  if (try_consume('*')) return CommentStart::Block;
  current_.type = TokenType::Symbol;
  current_.text = text_.substr(pos_ - 1, 1);
  current_.line = line_;
  current_.column = column_ - 1;
  current_.end_column = column_;
  return CommentStart::SlashNotComment;
}

void Tokenizer::consume_line_comment(std::string* content) {
  std::size_t start = pos_;
  while (!at_end() && text_[pos_] != '\n')
    next_char();
  try_consume('\n');
  if (content != nullptr) content->append(text_.substr(start, pos_ - start));
}

void Tokenizer::consume_block_comment(std::string* content) {
  int start_line = line_;
  int start_column = column_ - 2;
  std::size_t start = pos_;
  while (true) {
    while (!at_end() && text_[pos_] != '*' && text_[pos_] != '/' && text_[pos_] != '\n') {
      next_char();
    }
    if (try_consume('\n')) {
      if (content != nullptr) content->append(text_.substr(start, pos_ - start));
      // Indentation and one `*` at the start of a continued line are dropped, so ` * foo` adds `
      // foo`. If `/` follows that star, the comment ends here.
      consume_whitespace_no_newline();
      if (try_consume('*') && try_consume('/')) return;
      start = pos_;
    } else if (try_consume('*') && try_consume('/')) {
      if (content != nullptr) content->append(text_.substr(start, pos_ - 2 - start));
      return;
    } else if (try_consume('/') && current_char() == '*') {
      error(line_, column_, "\"/*\" inside block comment.  Block comments cannot be nested.");
    } else if (at_end()) {
      error(line_, column_, "End-of-file inside block comment.");
      error(start_line, start_column, "  Comment started here.");
      if (content != nullptr) content->append(text_.substr(start, pos_ - start));
      return;
    }
  }
}

// Starts after the opening quote. A bad escape is reported and scanning goes on, but a newline or
// the end of the text ends the token without its closing quote, a case unescape_string allows for.
void Tokenizer::consume_string(char delimiter) {
  while (true) {
    char c = current_char();
    if (at_end()) {
      error(line_, column_, "Unexpected end of string.");
      return;
    }
    if (c == '\n') {
      error(line_, column_, "String literals cannot cross line boundaries.");
      return;
    }
    if (c == '\\') {
      next_char();
      char e = current_char();
      // One octal digit is enough here; further ones are taken as ordinary characters by later
      // rounds, as is a second hex digit after `\x`.
      if (!at_end() && (is_escape(e) || is_octal(e))) {
        next_char();
      } else if (try_consume('x')) {
        if (at_end() || !is_hex(current_char())) {
          error(line_, column_, "Expected hex digits for escape sequence.");
        } else {
          next_char();
        }
      } else if (try_consume('u')) {
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
          ok = !at_end() && is_hex(current_char());
          if (ok) next_char();
        }
        if (!ok) error(line_, column_, "Expected four hex digits for \\u escape sequence.");
      } else if (try_consume('U')) {
        bool ok = try_consume('0') && try_consume('0') && (try_consume('0') || try_consume('1'));
        for (int i = 0; i < 5 && ok; ++i) {
          ok = !at_end() && is_hex(current_char());
          if (ok) next_char();
        }
        if (!ok) {
          error(line_, column_, "Expected eight hex digits up to 10ffff for \\U escape sequence");
        }
      } else {
        error(line_, column_, "Invalid escape sequence in string literal.");
      }
      // Goes round without the delimiter test below, so an escaped quote does not end the string.
      continue;
    }
    next_char();
    if (c == delimiter) return;
  }
}

// The caller has consumed the start of the number, and the flags tell what it was: a leading `0`
// may open a hex or octal number, and a leading dot has had its first digit consumed too. Errors
// are reported, but the token still gets a type.
TokenType Tokenizer::consume_number(bool started_with_zero, bool started_with_dot) {
  bool is_float = false;
  if (started_with_zero && (try_consume('x') || try_consume('X'))) {
    if (at_end() || !is_hex(current_char())) {
      error(line_, column_, "\"0x\" must be followed by hex digits.");
    }
    while (!at_end() && is_hex(current_char()))
      next_char();
  } else if (started_with_zero && is_digit(current_char())) {
    while (is_octal(current_char()))
      next_char();
    if (is_digit(current_char())) {
      error(line_, column_, "Numbers starting with leading zero must be in octal.");
      while (is_digit(current_char()))
        next_char();
    }
  } else {
    if (started_with_dot) {
      is_float = true;
      while (is_digit(current_char()))
        next_char();
    } else {
      while (is_digit(current_char()))
        next_char();
      if (try_consume('.')) {
        is_float = true;
        while (is_digit(current_char()))
          next_char();
      }
    }
    if (try_consume('e') || try_consume('E')) {
      is_float = true;
      if (!try_consume('-')) try_consume('+');
      if (!is_digit(current_char())) {
        error(line_, column_, "\"e\" must be followed by exponent.");
      }
      while (is_digit(current_char()))
        next_char();
    }
  }
  // The offending character is not consumed: `12ab` gives an error, the integer `12` and then the
  // identifier `ab`.
  if (is_letter(current_char())) {
    error(line_, column_, "Need space between number and identifier.");
  } else if (current_char() == '.') {
    error(line_, column_,
          is_float ? "Already saw decimal point or exponent; can't have another one."
                   : "Hex and octal numbers must be integers.");
  }
  return is_float ? TokenType::Float : TokenType::Integer;
}

void Tokenizer::start_token() {
  token_start_ = pos_;
  current_.line = line_;
  current_.column = column_;
}

void Tokenizer::end_token() {
  current_.text = text_.substr(token_start_, pos_ - token_start_);
  current_.end_column = column_;
}

bool Tokenizer::next() {
  previous_ = current_;
  while (!at_end()) {
    while (!at_end() && (is_whitespace_no_newline(text_[pos_]) || text_[pos_] == '\n')) {
      next_char();
    }
    if (at_end()) break;
    CommentStart comment = try_consume_comment_start();
    if (comment == CommentStart::Line) {
      consume_line_comment(nullptr);
      continue;
    }
    if (comment == CommentStart::Block) {
      consume_block_comment(nullptr);
      continue;
    }
    if (comment == CommentStart::SlashNotComment) return true;
    char c = text_[pos_];
    if (is_unprintable(c) || c == '\0') {
      error(line_, column_, "Invalid control characters encountered in text.");
      next_char();
      while (!at_end() && (is_unprintable(text_[pos_]) || text_[pos_] == '\0'))
        next_char();
      continue;
    }
    start_token();
    if (is_letter(c)) {
      next_char();
      while (is_alphanumeric(current_char()))
        next_char();
      current_.type = TokenType::Identifier;
    } else if (try_consume('0')) {
      current_.type = consume_number(true, false);
    } else if (try_consume('.')) {
      if (is_digit(current_char())) {
        next_char();
        // In `foo.5` at the start of a line, previous_ ends at column 3, where the dot starts.
        // After the dot and one digit column_ is 5, so column_ - 2 points back at the dot.
        if (previous_.type == TokenType::Identifier && current_.line == previous_.line &&
            current_.column == previous_.end_column) {
          error(line_, column_ - 2, "Need space between identifier and decimal point.");
        }
        current_.type = consume_number(false, true);
      } else {
        current_.type = TokenType::Symbol;
      }
    } else if (is_digit(c)) {
      next_char();
      current_.type = consume_number(false, false);
    } else if (c == '"' || c == '\'') {
      next_char();
      consume_string(c);
      current_.type = TokenType::String;
    } else {
      // Each non-ASCII byte becomes a Symbol token of its own. The cast keeps the printed number
      // positive where char is signed.
      if ((static_cast<unsigned char>(c) & 0x80) != 0) {
        error(line_, column_,
              "Interpreting non ascii codepoint " + std::to_string(static_cast<unsigned char>(c)) +
                  ".");
      }
      next_char();
      current_.type = TokenType::Symbol;
    }
    end_token();
    return true;
  }
  current_.type = TokenType::End;
  current_.text = std::string_view();
  current_.line = line_;
  current_.column = column_;
  current_.end_column = column_;
  return false;
}

// Reads the next token as next does, but also fills `comments`. The part before the loop deals
// with the rest of the previous token's line, and the loop then takes one comment or one blank
// line at a time until a token starts.
bool Tokenizer::next_with_comments(Comments* comments) {
  CommentCollector collector(comments);
  int previous_line = line_;
  int trailing_comment_end_line = -1;
  if (current_.type == TokenType::Start) {
    if (text_.substr(0, 3) == "\xef\xbb\xbf") {
      // pos_ is raised directly so that the byte order mark does not count as columns.
      for (int i = 0; i < 3; ++i)
        ++pos_;
    } else if (!text_.empty() && text_[0] == '\xef') {
      error(0, 0,
            "Proto file starts with 0xEF but not UTF-8 BOM. Only UTF-8 is accepted for proto "
            "file.");
      return false;
    }
    collector.detach_from_previous();
  } else {
    consume_whitespace_no_newline();
    switch (try_consume_comment_start()) {
      case CommentStart::Line:
        trailing_comment_end_line = line_;
        consume_line_comment(collector.buffer_for_line_comment());
        collector.flush();
        break;
      case CommentStart::Block:
        consume_block_comment(collector.buffer_for_block_comment());
        trailing_comment_end_line = line_;
        consume_whitespace_no_newline();
        if (!try_consume('\n')) {
          collector.clear_buffer();
          return next();
        }
        collector.flush();
        break;
      case CommentStart::SlashNotComment:
        return true;
      case CommentStart::None:
        if (!try_consume('\n')) return next();
        break;
    }
  }
  while (true) {
    consume_whitespace_no_newline();
    switch (try_consume_comment_start()) {
      case CommentStart::Line:
        consume_line_comment(collector.buffer_for_line_comment());
        break;
      case CommentStart::Block:
        consume_block_comment(collector.buffer_for_block_comment());
        consume_whitespace_no_newline();
        try_consume('\n');
        break;
      case CommentStart::SlashNotComment:
        return true;
      case CommentStart::None:
        if (try_consume('\n')) {
          // A blank line ends the buffered comment. After `a;`, a comment on the next line
          // followed by a blank line becomes trailing for `;`, and from then on nothing more can
          // attach to it.
          collector.flush();
          collector.detach_from_previous();
        } else {
          bool result = next();
          // A comment ahead of a closing bracket or the end of the text is flushed, so that it is
          // not left as that token's leading comment.
          if (!result || current_.text == "}" || current_.text == "]" || current_.text == ")") {
            collector.flush();
          }
          if (result && (previous_line == line_ || trailing_comment_end_line == line_)) {
            collector.maybe_detach_comment();
          }
          return result;
        }
        break;
    }
  }
}

std::string unescape_string(std::string_view token) {
  std::string out;
  if (token.empty()) return out;
  char quote = token[0];
  std::size_t end = token.size();
  if (end >= 2 && token[end - 1] == quote) --end;
  for (std::size_t i = 1; i < end; ++i) {
    char c = token[i];
    if (c != '\\' || i + 1 >= end) {
      out.push_back(c);
      continue;
    }
    char e = token[i + 1];
    if (is_octal(e)) {
      int code = e - '0';
      std::size_t j = i + 2;
      // Takes up to three octal digits in total: `\101` goes 1, 8, 65, which is `A`. The outer
      // loop adds one to i, so i is then set to j - 1.
      for (int k = 0; k < 2 && j < end && is_octal(token[j]); ++k, ++j) {
        code = code * 8 + (token[j] - '0');
      }
      out.push_back(static_cast<char>(code));
      i = j - 1;
    } else if (e == 'x' && i + 2 < end && is_hex(token[i + 2])) {
      int code = digit_value(token[i + 2]);
      std::size_t j = i + 3;
      if (j < end && is_hex(token[j])) {
        code = code * 16 + digit_value(token[j]);
        ++j;
      }
      out.push_back(static_cast<char>(code));
      i = j - 1;
    } else if (e == 'u' || e == 'U') {
      // The view is cut at the closing quote but not at the front, so i stays valid. A result of 0
      // drops the backslash and keeps the letter.
      std::size_t length = unicode_escape(token.substr(0, end), i, out);
      if (length == 0) {
        out.push_back(e);
        ++i;
      } else {
        i += length - 1;
      }
    } else {
      out.push_back(translate_escape(e));
      ++i;
    }
  }
  return out;
}

bool parse_integer(std::string_view token, std::uint64_t max, std::uint64_t& value) {
  std::size_t i = 0;
  unsigned base = 10;
  if (token.size() > 1 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (token.size() > 1 && token[0] == '0') {
    base = 8;
    i = 1;
  }
  value = 0;
  // `0x` with no digits is refused, while a lone `0` does not enter the octal branch and is read
  // as decimal.
  if (i >= token.size() && base == 16) return false;
  for (; i < token.size(); ++i) {
    int digit = digit_value(token[i]);
    if (digit >= static_cast<int>(base)) return false;
    std::uint64_t d = static_cast<std::uint64_t>(digit);
    // Tests before multiplying, so value cannot wrap. With max 255 and value 25, the digit 5
    // passes as (255 - 5) / 10 = 25, and 6 fails as 249 / 10 = 24. max must be at least base - 1,
    // or the subtraction itself could wrap.
    if (value > (max - d) / base) return false;
    value = value * base + d;
  }
  return true;
}

double parse_float(std::string_view token) {
  std::string text(token);
  if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) text.pop_back();
  // A float token that ends in its exponent's letter ("1e") reads as its digits.
  if (!text.empty() && (text.back() == 'e' || text.back() == 'E')) text.pop_back();
  // strtod stops at the first character it cannot use, so `1e+` also reads as 1.
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace velto::proto
