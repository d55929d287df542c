// The token loop of the lexer: white space, comments, delimiter groups, identifiers, lifetimes
// and puncts; where a literal starts it hands over to the literal readers of lexer_literal.cc.
#include "syntax/lexer.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "syntax/chars.h"
#include "syntax/lexer_internal.h"
#include "syntax/maybe.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

// The scratch stack is reserved for one token per `kSourceBytesPerToken` bytes of source plus
// `kScratchReserve`: room for the open groups of an ordinary item, so that it rarely grows.
constexpr std::size_t kScratchReserve = 64;
constexpr std::size_t kSourceBytesPerToken = 8;

const char* open_text(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "(";
    case Delimiter::Bracket:
      return "[";
    case Delimiter::Brace:
      return "{";
    case Delimiter::None:
      break;
  }
  return "";
}

class Lexer {
 public:
  explicit Lexer(std::string_view src) : source_(src) {}

  Result<TokenStream> run();

 private:
  std::uint32_t byte_at(std::size_t pos) const { return source_.byte_at(pos); }
  std::uint32_t char_at(std::size_t pos, std::size_t* length = nullptr) const {
    return source_.char_at(pos, length);
  }

  // True when the `'` at `pos` begins a lifetime rather than a character literal.
  bool quote_is_lifetime(std::size_t pos) const {
    std::size_t len1;
    std::uint32_t first = char_at(pos + 1, &len1);
    if (char_at(pos + 1 + len1) == '\'') return false;
    if (!(is_id_start(first) || is_dec_digit(first))) return false;
    std::size_t end = source_.identifier_end(pos + 1 + len1);
    return byte_at(end) != '\'';
  }

  // True when the punct char at `pos` is followed directly by a punct token.
  bool next_is_punct_token(std::size_t pos) const {
    std::uint32_t next = byte_at(pos);
    if (next == lexing::kEof || !is_punct_char(next)) return false;
    if (next == '/') {
      std::uint32_t after = byte_at(pos + 1);
      if (after == '/' || after == '*') return false;
    }
    if (next == '\'') return quote_is_lifetime(pos);
    return true;
  }

  // Builds a token of `kind` with `text` in place on top of the scratch stack, so that no
  // temporary token or string is made and moved.
  TokenTree& push_token(TokenKind kind, std::string_view text) {
    TokenTree& t = scratch_.emplace_back();
    t.kind = kind;
    t.text.assign(text.data(), text.size());
    t.position = next_position_++;
    return t;
  }
  void push_ident(std::string_view name, bool raw = false) {
    push_token(TokenKind::Ident, name).raw = raw;
  }
  void push_punct(char c, Spacing spacing) {
    push_token(TokenKind::Punct, std::string_view(&c, 1)).spacing = spacing;
  }
  // A group takes the position that `open_group` reserved for it, before its contents'.
  void push_group(Delimiter d, Position position, TokenStream stream) {
    TokenTree& t = scratch_.emplace_back();
    t.kind = TokenKind::Group;
    t.delimiter = d;
    t.position = position;
    t.stream = std::move(stream);
  }
  // Moves the tokens from `start` on out of the scratch stack into a stream of their own.
  TokenStream take_from(std::size_t start) {
    const auto first = scratch_.begin() + static_cast<std::ptrdiff_t>(start);
    TokenStream out(std::make_move_iterator(first), std::make_move_iterator(scratch_.end()));
    scratch_.erase(first, scratch_.end());
    return out;
  }

  Status open_group(Delimiter d);
  Status close_group(Delimiter d, char c);
  void lex_non_ascii();
  void lex_line_comment();
  Status lex_block_comment();
  void push_doc(bool inner, std::string_view text);
  Status lex_quote();
  Status lex_lifetime_rest(std::size_t start);
  Status lex_raw_identifier();
  // Pushes the literal that the literal reader found at the current position.
  Status push_literal(Result<lexing::LiteralEnd> found) {
    if (!found.ok()) return found.take_error();
    const lexing::LiteralEnd literal = found.value();
    push_token(TokenKind::Literal, source_.slice(i_, literal.end)).lit_kind = literal.kind;
    i_ = literal.end;
    return success();
  }

  // An open group: its delimiter and where its tokens begin on the scratch stack. All open
  // groups share the one stack, so that a closed group's stream is allocated once, at its
  // final size; the outermost stream is the stack itself, handed out whole at the end.
  struct Frame {
    Delimiter delimiter;
    std::size_t start;
    Position position;
  };

  lexing::Source source_;
  std::size_t i_ = 0;
  std::vector<Frame> frames_;
  TokenStream scratch_;
  Position next_position_ = 0;
};

Result<TokenStream> Lexer::run() {
  const std::size_t n = source_.size();
  const unsigned char* p = source_.bytes();
  if (!valid_utf8(source_.text())) return Error("input is not valid UTF-8");
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) i_ = 3;  // byte order mark
  frames_.push_back(Frame{Delimiter::None, 0, kNoPosition});
  scratch_.reserve(kScratchReserve + n / kSourceBytesPerToken);
  while (i_ < n) {
    const unsigned char c = p[i_];
    if (c >= 0x80) {
      lex_non_ascii();
      continue;
    }
    if (is_ascii_white_space(c)) {
      ++i_;
      continue;
    }
    switch (c) {
      case '(':
        VELTO_CHECK(open_group(Delimiter::Parenthesis));
        continue;
      case '[':
        VELTO_CHECK(open_group(Delimiter::Bracket));
        continue;
      case '{':
        VELTO_CHECK(open_group(Delimiter::Brace));
        continue;
      case ')':
        VELTO_CHECK(close_group(Delimiter::Parenthesis, ')'));
        continue;
      case ']':
        VELTO_CHECK(close_group(Delimiter::Bracket, ']'));
        continue;
      case '}':
        VELTO_CHECK(close_group(Delimiter::Brace, '}'));
        continue;
      case '"':
        VELTO_CHECK(push_literal(lexing::lex_quoted(source_, i_, LitKind::Str)));
        continue;
      case '\'':
        VELTO_CHECK(lex_quote());
        continue;
      case '/':
        if (byte_at(i_ + 1) == '/') {
          lex_line_comment();
          continue;
        }
        if (byte_at(i_ + 1) == '*') {
          VELTO_CHECK(lex_block_comment());
          continue;
        }
        break;
      default:
        break;
    }
    if (is_dec_digit(c)) {
      VELTO_CHECK(push_literal(lexing::lex_number(source_, i_)));
      continue;
    }
    if (c == 'r' || c == 'b' || c == 'c') {
      if (Maybe<LitKind> kind = lexing::prefixed_literal_at(source_, i_)) {
        VELTO_CHECK(push_literal(lexing::lex_quoted(source_, i_, *kind)));
        continue;
      }
      if (c == 'r' && byte_at(i_ + 1) == '#' && is_id_start(char_at(i_ + 2))) {
        VELTO_CHECK(lex_raw_identifier());
        continue;
      }
    }
    if (is_id_start(c)) {
      std::size_t end = source_.identifier_end(i_ + 1);
      push_ident(source_.slice(i_, end));
      i_ = end;
      continue;
    }
    if (is_punct_char(c)) {
      bool joint = next_is_punct_token(i_ + 1);
      push_punct(static_cast<char>(c), joint ? Spacing::Joint : Spacing::Alone);
      ++i_;
      continue;
    }
    return Error("unknown start of token: " + lexing::describe_char(c));
  }
  if (frames_.size() > 1) {
    return Error(std::string("unclosed delimiter: `") + open_text(frames_.back().delimiter) + "`");
  }
  return std::move(scratch_);
}

// A character beyond ASCII: white space, or the start of an identifier.
void Lexer::lex_non_ascii() {
  std::size_t length;
  const std::uint32_t c = char_at(i_, &length);
  if (is_unicode_white_space(c)) {
    i_ += length;
    return;
  }
  const std::size_t end = source_.identifier_end(i_ + length);
  push_ident(source_.slice(i_, end));
  i_ = end;
}

// `r#name`.
Status Lexer::lex_raw_identifier() {
  const std::size_t start = i_ + 2;
  const std::size_t end = source_.identifier_end(start);
  const std::string_view name = source_.slice(start, end);
  if (name == "_" || name == "crate" || name == "self" || name == "super" || name == "Self") {
    return Error("`r#" + std::string(name) + "` is not a valid raw identifier");
  }
  push_ident(name, true);
  i_ = end;
  return success();
}

Status Lexer::open_group(Delimiter d) {
  if (frames_.size() > kMaxNesting) {
    return Error("delimiters nested too deeply: more than " + std::to_string(kMaxNesting) +
                 " levels");
  }
  frames_.push_back(Frame{d, scratch_.size(), next_position_++});
  ++i_;
  return success();
}

Status Lexer::close_group(Delimiter d, char c) {
  if (frames_.size() == 1) {
    return Error(std::string("unexpected closing delimiter: `") + c + "`");
  }
  if (frames_.back().delimiter != d) {
    return Error(std::string("mismatched closing delimiter: `") + c + "` (the group opened with `" +
                 open_text(frames_.back().delimiter) + "` is not closed)");
  }
  const Frame frame = frames_.back();
  frames_.pop_back();
  push_group(d, frame.position, take_from(frame.start));
  ++i_;
  return success();
}

void Lexer::push_doc(bool inner, std::string_view text) {
  push_punct('#', Spacing::Alone);
  if (inner) push_punct('!', Spacing::Alone);
  const Position position = next_position_++;
  TokenStream attr;
  attr.reserve(3);
  attr.push_back(TokenTree::ident("doc"));
  attr.push_back(TokenTree::punct('=', Spacing::Alone));
  attr.push_back(TokenTree::literal(LitKind::StrRaw, raw_string_text(text)));
  for (TokenTree& t : attr)
    t.position = next_position_++;
  push_group(Delimiter::Bracket, position, std::move(attr));
}

void Lexer::lex_line_comment() {
  const std::size_t start = i_;
  const std::size_t newline = source_.text().find('\n', start);
  const std::size_t end = newline == std::string_view::npos ? source_.size() : newline;
  i_ = end;
  std::uint32_t c2 = byte_at(start + 2);
  bool outer = c2 == '/' && byte_at(start + 3) != '/';
  bool inner = c2 == '!';
  if (!outer && !inner) return;
  std::string_view text = source_.slice(start + 3, end);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  push_doc(inner, text);
}

Status Lexer::lex_block_comment() {
  std::size_t start = i_;
  std::size_t pos = i_ + 2;
  std::size_t depth = 1;
  while (depth > 0) {
    if (pos >= source_.size()) return Error("unterminated block comment");
    std::uint32_t c = byte_at(pos);
    if (c == '/' && byte_at(pos + 1) == '*') {
      ++depth;
      pos += 2;
    } else if (c == '*' && byte_at(pos + 1) == '/') {
      --depth;
      pos += 2;
    } else {
      ++pos;
    }
  }
  i_ = pos;
  std::uint32_t c2 = byte_at(start + 2);
  std::uint32_t c3 = byte_at(start + 3);
  // `/**/` and `/***...` are plain comments; the content must fit between `/**` and `*/`.
  bool outer = c2 == '*' && c3 != '*' && c3 != '/';
  bool inner = c2 == '!';
  if (!outer && !inner) return success();
  push_doc(inner, source_.slice(start + 3, pos - 2));
  return success();
}

Status Lexer::lex_quote() {
  if (!quote_is_lifetime(i_)) return push_literal(lexing::lex_quoted(source_, i_, LitKind::Char));
  return lex_lifetime_rest(i_);
}

Status Lexer::lex_lifetime_rest(std::size_t start) {
  std::size_t pos = start + 1;
  if (is_dec_digit(byte_at(pos))) {
    std::size_t end = source_.identifier_end(pos);
    return Error("lifetimes cannot start with a number: `" +
                 std::string(source_.slice(start, end)) + "`");
  }
  push_punct('\'', Spacing::Joint);
  bool raw = false;
  if (byte_at(pos) == 'r' && byte_at(pos + 1) == '#' && is_id_start(char_at(pos + 2))) {
    raw = true;
    pos += 2;
  }
  std::size_t end = source_.identifier_end(pos);
  push_ident(source_.slice(pos, end), raw);
  i_ = end;
  return success();
}

}  // namespace

std::string raw_string_text(std::string_view text) {
  std::size_t hashes = 0;
  std::size_t run = 0;
  for (char c : text) {
    if (c == '"') {
      run = 1;
    } else if (c == '#' && run > 0) {
      ++run;
    } else {
      run = 0;
    }
    if (run > hashes) hashes = run;
  }
  std::string out;
  out.reserve(text.size() + 3 + 2 * hashes);
  out += 'r';
  out.append(hashes, '#');
  out += '"';
  out.append(text);
  out += '"';
  out.append(hashes, '#');
  return out;
}

Result<TokenStream> lex(std::string_view source) {
  return Lexer(source).run();
}

}  // namespace velto::syntax
