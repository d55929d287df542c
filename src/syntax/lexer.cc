#include "syntax/lexer.h"

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "syntax/chars.h"
#include "syntax/escape.h"
#include "syntax/utf8.h"

namespace velto::syntax {

namespace {

constexpr std::uint32_t kEof = 0xFFFFFFFF;

// The scratch stack is reserved for one token per `kSourceBytesPerToken` bytes of source plus
// `kScratchReserve`: room for the open groups of an ordinary item, so that it rarely grows.
constexpr std::size_t kScratchReserve = 64;
constexpr std::size_t kSourceBytesPerToken = 8;

std::string describe_char(std::uint32_t c) {
  if (is_ascii_printable(c)) return std::string(1, static_cast<char>(c));
  static const char* digits = "0123456789abcdef";
  std::string hex;
  do {
    hex.insert(hex.begin(), digits[c & 0xF]);
    c >>= 4;
  } while (c != 0);
  return "\\u{" + hex + "}";
}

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
  explicit Lexer(std::string_view src)
      : src_(src), p_(reinterpret_cast<const unsigned char*>(src.data())), n_(src.size()) {}

  Result<TokenStream> run();

 private:
  // The code point at `pos` (kEof past the end) and its length in bytes.
  std::uint32_t cp_at(std::size_t pos, std::size_t* len = nullptr) const {
    if (pos >= n_) {
      if (len) *len = 0;
      return kEof;
    }
    unsigned char c = p_[pos];
    if (c < 0x80) {
      if (len) *len = 1;
      return c;
    }
    // The input was checked to be UTF-8 before lexing began.
    Utf8Char decoded = decode_utf8(src_.substr(pos));
    if (len) *len = decoded.length;
    return decoded.code_point;
  }
  std::uint32_t byte_at(std::size_t pos) const { return pos < n_ ? p_[pos] : kEof; }

  // The end of the identifier characters starting at `pos`.
  std::size_t skip_id_continue(std::size_t pos) const {
    for (;;) {
      if (pos < n_ && p_[pos] < 0x80) {
        if (!is_id_continue(p_[pos])) return pos;
        ++pos;
        continue;
      }
      std::size_t len;
      std::uint32_t c = cp_at(pos, &len);
      if (!is_id_continue(c)) return pos;
      pos += len;
    }
  }

  // True when the `'` at `pos` begins a lifetime rather than a character literal.
  bool quote_is_lifetime(std::size_t pos) const {
    std::size_t len1;
    std::uint32_t first = cp_at(pos + 1, &len1);
    if (cp_at(pos + 1 + len1) == '\'') return false;
    if (!(is_id_start(first) || is_dec_digit(first))) return false;
    std::size_t end = skip_id_continue(pos + 1 + len1);
    return byte_at(end) != '\'';
  }

  // True when the punct char at `pos` is followed directly by a punct token.
  bool next_is_punct_token(std::size_t pos) const {
    std::uint32_t next = byte_at(pos);
    if (next == kEof || !is_punct_char(next)) return false;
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
    return t;
  }
  void push_ident(std::string_view name, bool raw = false) {
    push_token(TokenKind::Ident, name).raw = raw;
  }
  void push_punct(char c, Spacing spacing) {
    push_token(TokenKind::Punct, std::string_view(&c, 1)).spacing = spacing;
  }
  void push_group(Delimiter d, TokenStream stream) {
    TokenTree& t = push_token(TokenKind::Group, {});
    t.delimiter = d;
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
  Status lex_line_comment();
  Status lex_block_comment();
  void push_doc(bool inner, std::string_view text);
  Status lex_number();
  Status lex_quote();
  Status lex_lifetime_rest(std::size_t start);
  Status lex_string(std::size_t start, std::size_t body, Quoted form, LitKind kind);
  Status lex_raw_string(std::size_t start, std::size_t hashes_at, Quoted form, LitKind kind);
  Status lex_quoted_char(std::size_t start, std::size_t body, Quoted form, LitKind kind);
  Error quoted_error(QuotedFault fault, std::size_t at, Quoted form, bool raw) const;
  std::size_t skip_suffix(std::size_t pos) const {
    if (is_id_start(cp_at(pos))) return skip_id_continue(pos);
    return pos;
  }
  void push_literal(LitKind kind, std::size_t start) {
    push_token(TokenKind::Literal, src_.substr(start, i_ - start)).lit_kind = kind;
  }

  // An open group: its delimiter and where its tokens begin on the scratch stack. All open
  // groups share the one stack, so that a closed group's stream is allocated once, at its
  // final size; the outermost stream is the stack itself, handed out whole at the end.
  struct Frame {
    Delimiter delimiter;
    std::size_t start;
  };

  std::string_view src_;
  const unsigned char* p_;
  std::size_t n_;
  std::size_t i_ = 0;
  std::vector<Frame> frames_;
  TokenStream scratch_;
};

Result<TokenStream> Lexer::run() {
  if (!valid_utf8(src_)) return Error("input is not valid UTF-8");
  if (n_ >= 3 && p_[0] == 0xEF && p_[1] == 0xBB && p_[2] == 0xBF) i_ = 3;  // byte order mark
  frames_.push_back(Frame{Delimiter::None, 0});
  scratch_.reserve(kScratchReserve + n_ / kSourceBytesPerToken);
  while (i_ < n_) {
    unsigned char c = p_[i_];
    if (c < 0x80) {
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
          VELTO_CHECK(lex_string(i_, i_ + 1, Quoted::Str, LitKind::Str));
          continue;
        case '\'':
          VELTO_CHECK(lex_quote());
          continue;
        case '/':
          if (byte_at(i_ + 1) == '/') {
            VELTO_CHECK(lex_line_comment());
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
        VELTO_CHECK(lex_number());
        continue;
      }
      if (c == 'r' || c == 'b' || c == 'c') {
        std::uint32_t c1 = byte_at(i_ + 1);
        std::uint32_t c2 = byte_at(i_ + 2);
        if (c == 'r') {
          if (c1 == '#' && is_id_start(cp_at(i_ + 2))) {
            std::size_t start = i_ + 2;
            std::size_t end = skip_id_continue(start);
            std::string_view name = src_.substr(start, end - start);
            if (name == "_" || name == "crate" || name == "self" || name == "super" ||
                name == "Self") {
              return Error("`r#" + std::string(name) + "` is not a valid raw identifier");
            }
            push_ident(name, true);
            i_ = end;
            continue;
          }
          if (c1 == '#' || c1 == '"') {
            VELTO_CHECK(lex_raw_string(i_, i_ + 1, Quoted::Str, LitKind::StrRaw));
            continue;
          }
        } else if (c == 'b') {
          if (c1 == '\'') {
            VELTO_CHECK(lex_quoted_char(i_, i_ + 2, Quoted::Byte, LitKind::Byte));
            continue;
          }
          if (c1 == '"') {
            VELTO_CHECK(lex_string(i_, i_ + 2, Quoted::ByteStr, LitKind::ByteStr));
            continue;
          }
          if (c1 == 'r' && (c2 == '"' || c2 == '#')) {
            VELTO_CHECK(lex_raw_string(i_, i_ + 2, Quoted::ByteStr, LitKind::ByteStrRaw));
            continue;
          }
        } else {
          if (c1 == '"') {
            VELTO_CHECK(lex_string(i_, i_ + 2, Quoted::CStr, LitKind::CStr));
            continue;
          }
          if (c1 == 'r' && (c2 == '"' || c2 == '#')) {
            VELTO_CHECK(lex_raw_string(i_, i_ + 2, Quoted::CStr, LitKind::CStrRaw));
            continue;
          }
        }
      }
      if (is_id_start(c)) {
        std::size_t end = skip_id_continue(i_ + 1);
        push_ident(src_.substr(i_, end - i_));
        i_ = end;
        continue;
      }
      if (is_punct_char(c)) {
        bool joint = next_is_punct_token(i_ + 1);
        push_punct(static_cast<char>(c), joint ? Spacing::Joint : Spacing::Alone);
        ++i_;
        continue;
      }
      return Error("unknown start of token: " + describe_char(c));
    }
    std::size_t len;
    std::uint32_t cp = cp_at(i_, &len);
    if (is_unicode_white_space(cp)) {
      i_ += len;
      continue;
    }
    // Any other non-ASCII character starts an identifier.
    std::size_t end = skip_id_continue(i_ + len);
    push_ident(src_.substr(i_, end - i_));
    i_ = end;
  }
  if (frames_.size() > 1) {
    return Error(std::string("unclosed delimiter: `") + open_text(frames_.back().delimiter) + "`");
  }
  return std::move(scratch_);
}

Status Lexer::open_group(Delimiter d) {
  if (frames_.size() > kMaxNesting) {
    return Error("delimiters nested too deeply: more than " + std::to_string(kMaxNesting) +
                 " levels");
  }
  frames_.push_back(Frame{d, scratch_.size()});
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
  TokenStream inner = take_from(frames_.back().start);
  frames_.pop_back();
  push_group(d, std::move(inner));
  ++i_;
  return success();
}

void Lexer::push_doc(bool inner, std::string_view text) {
  push_punct('#', Spacing::Alone);
  if (inner) push_punct('!', Spacing::Alone);
  TokenStream attr;
  attr.reserve(3);
  attr.push_back(TokenTree::ident("doc"));
  attr.push_back(TokenTree::punct('=', Spacing::Alone));
  attr.push_back(TokenTree::literal(LitKind::StrRaw, raw_string_text(text)));
  push_group(Delimiter::Bracket, std::move(attr));
}

Status Lexer::lex_line_comment() {
  std::size_t start = i_;
  const void* nl = std::memchr(p_ + i_, '\n', n_ - i_);
  std::size_t end = nl ? static_cast<std::size_t>(static_cast<const unsigned char*>(nl) - p_) : n_;
  i_ = end;
  std::uint32_t c2 = byte_at(start + 2);
  bool outer = c2 == '/' && byte_at(start + 3) != '/';
  bool inner = c2 == '!';
  if (!outer && !inner) return success();
  std::string_view text = src_.substr(start + 3, end - (start + 3));
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  push_doc(inner, text);
  return success();
}

Status Lexer::lex_block_comment() {
  std::size_t start = i_;
  std::size_t pos = i_ + 2;
  std::size_t depth = 1;
  while (depth > 0) {
    if (pos >= n_) return Error("unterminated block comment");
    unsigned char c = p_[pos];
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
  push_doc(inner, src_.substr(start + 3, pos - 2 - (start + 3)));
  return success();
}

Status Lexer::lex_number() {
  std::size_t start = i_;
  std::size_t pos = i_;
  int base = 10;
  auto eat_decimal = [&]() {
    bool any = false;
    while (pos < n_) {
      unsigned char c = p_[pos];
      if (is_dec_digit(c)) {
        any = true;
      } else if (c != '_') {
        break;
      }
      ++pos;
    }
    return any;
  };
  auto eat_hex = [&]() {
    bool any = false;
    while (pos < n_) {
      unsigned char c = p_[pos];
      if (is_hex_digit(c)) {
        any = true;
      } else if (c != '_') {
        break;
      }
      ++pos;
    }
    return any;
  };
  bool empty_int = false;
  std::size_t digits_start = pos;
  if (p_[pos] == '0') {
    ++pos;
    std::uint32_t c = byte_at(pos);
    if (c == 'b' || c == 'o') {
      base = c == 'b' ? 2 : 8;
      ++pos;
      digits_start = pos;
      empty_int = !eat_decimal();
    } else if (c == 'x') {
      base = 16;
      ++pos;
      digits_start = pos;
      empty_int = !eat_hex();
    } else if (is_dec_digit(c) || c == '_') {
      eat_decimal();
    }
  } else {
    eat_decimal();
  }
  std::size_t digits_end = pos;
  bool is_float = false;
  bool empty_exponent = false;
  if (!empty_int) {
    std::uint32_t c = byte_at(pos);
    auto eat_exponent = [&]() {
      ++pos;  // e or E
      std::uint32_t s = byte_at(pos);
      if (s == '+' || s == '-') ++pos;
      return eat_decimal();
    };
    if (c == '.' && byte_at(pos + 1) != '.' && !is_id_start(cp_at(pos + 1))) {
      is_float = true;
      ++pos;
      if (is_dec_digit(byte_at(pos))) {
        eat_decimal();
        std::uint32_t e = byte_at(pos);
        if (e == 'e' || e == 'E') empty_exponent = !eat_exponent();
      }
    } else if (c == 'e' || c == 'E') {
      is_float = true;
      empty_exponent = !eat_exponent();
    }
  }
  std::size_t suffix_start = pos;
  pos = skip_suffix(pos);
  i_ = pos;
  std::string_view text = src_.substr(start, pos - start);
  if (empty_int) return Error("no valid digits found for number `" + std::string(text) + "`");
  if (empty_exponent) {
    return Error("expected at least one digit in exponent: `" + std::string(text) + "`");
  }
  if (is_float && base != 10) {
    const char* name = base == 2 ? "binary" : base == 8 ? "octal" : "hexadecimal";
    return Error(std::string(name) + " float literal is not supported: `" + std::string(text) +
                 "`");
  }
  if (base == 2 || base == 8) {
    for (std::size_t k = digits_start; k < digits_end; ++k) {
      unsigned char c = p_[k];
      if (c != '_' && c - '0' >= base) {
        return Error("invalid digit for a base " + std::to_string(base) + " literal: `" +
                     std::string(text) + "`");
      }
    }
  }
  (void)suffix_start;
  push_literal(is_float ? LitKind::Float : LitKind::Integer, start);
  return success();
}

Status Lexer::lex_quote() {
  std::size_t start = i_;
  if (!quote_is_lifetime(start)) {
    return lex_quoted_char(start, start + 1, Quoted::Char, LitKind::Char);
  }
  return lex_lifetime_rest(start);
}

Status Lexer::lex_lifetime_rest(std::size_t start) {
  std::size_t pos = start + 1;
  if (is_dec_digit(byte_at(pos))) {
    std::size_t end = skip_id_continue(pos);
    return Error("lifetimes cannot start with a number: `" +
                 std::string(src_.substr(start, end - start)) + "`");
  }
  push_punct('\'', Spacing::Joint);
  bool raw = false;
  if (byte_at(pos) == 'r' && byte_at(pos + 1) == '#' && is_id_start(cp_at(pos + 2))) {
    raw = true;
    pos += 2;
  }
  std::size_t end = skip_id_continue(pos);
  push_ident(src_.substr(pos, end - pos), raw);
  i_ = end;
  return success();
}

// The lexer's wording of `fault`, found at `at` in a literal of `form`.
Error Lexer::quoted_error(QuotedFault fault, std::size_t at, Quoted form, bool raw) const {
  switch (fault) {
    case QuotedFault::None:
    case QuotedFault::Unterminated:
      break;
    case QuotedFault::UnknownEscape:
      return Error("unknown character escape: `" + describe_char(cp_at(at + 1)) + "`");
    case QuotedFault::HexDigits:
      return Error(
          "invalid character in numeric character escape: expected two hex digits after `\\x`");
    case QuotedFault::HexOutOfRange:
      return Error("out of range hex escape: `\\x" + describe_char(byte_at(at + 2)) +
                   describe_char(byte_at(at + 3)) + "` (must be at most \\x7F)");
    case QuotedFault::UnicodeInBytes:
      return Error("unicode escape in byte string");
    case QuotedFault::UnicodeBrace:
      return Error("incorrect unicode escape sequence: expected `{`");
    case QuotedFault::UnicodeDigit:
      return Error("invalid character in unicode escape: expected hex digits and `}`");
    case QuotedFault::UnicodeOverlong:
      return Error("overlong unicode escape: at most 6 hex digits");
    case QuotedFault::UnicodeEmpty:
      return Error("empty unicode escape: `\\u{}`");
    case QuotedFault::UnicodeTooLarge:
      return Error("invalid unicode character escape: above 10FFFF");
    case QuotedFault::UnicodeSurrogate:
      return Error("invalid unicode character escape: unicode escape must not be a surrogate");
    case QuotedFault::NonAscii:
      if (form == Quoted::Byte) return Error("non-ASCII character in byte literal");
      return Error(raw ? "non-ASCII character in raw byte string literal"
                       : "non-ASCII character in byte string literal");
    case QuotedFault::NulInCString:
      return Error("null characters in C string literals are not supported");
  }
  return Error("unterminated escape at end of input");
}

Status Lexer::lex_string(std::size_t start, std::size_t body, Quoted form, LitKind kind) {
  std::size_t pos = body;
  const QuotedFault fault = EscapeWalker(src_, form).read_until(pos, '"');
  if (fault == QuotedFault::Unterminated) {
    switch (form) {
      case Quoted::ByteStr:
        return Error("unterminated double quote byte string");
      case Quoted::CStr:
        return Error("unterminated C string");
      default:
        return Error("unterminated double quote string");
    }
  }
  if (fault != QuotedFault::None) return quoted_error(fault, pos, form, false);
  i_ = skip_suffix(pos + 1);
  push_literal(kind, start);
  return success();
}

Status Lexer::lex_raw_string(std::size_t start, std::size_t hashes_at, Quoted form, LitKind kind) {
  std::size_t pos = hashes_at;
  std::size_t hashes = 0;
  while (byte_at(pos) == '#') {
    ++hashes;
    ++pos;
  }
  if (hashes > 255) {
    return Error("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols");
  }
  if (byte_at(pos) != '"') {
    std::uint32_t c = cp_at(pos);
    if (c == kEof) return Error("unterminated raw string");
    return Error("found invalid character; only `#` is allowed in raw string delimitation: " +
                 describe_char(c));
  }
  ++pos;
  std::size_t body = pos;
  for (;;) {
    std::size_t q = src_.find('"', pos);
    if (q == std::string_view::npos) return Error("unterminated raw string");
    std::size_t k = 0;
    while (k < hashes && byte_at(q + 1 + k) == '#')
      ++k;
    if (k == hashes) {
      const QuotedFault fault = EscapeWalker(src_, form).read_raw(body, q);
      if (fault != QuotedFault::None) return quoted_error(fault, body, form, true);
      pos = q + 1 + hashes;
      break;
    }
    pos = q + 1;
  }
  i_ = skip_suffix(pos);
  push_literal(kind, start);
  return success();
}

Status Lexer::lex_quoted_char(std::size_t start, std::size_t body, Quoted form, LitKind kind) {
  const char* what = form == Quoted::Byte ? "byte literal" : "character literal";
  // Find the end as the compiler's lexer does, then check the content.
  std::size_t pos = body;
  bool terminated = false;
  std::size_t len0;
  std::uint32_t first = cp_at(pos, &len0);
  if (first != '\\' && first != kEof && cp_at(pos + len0) == '\'') {
    pos += len0 + 1;
    terminated = true;
  } else {
    for (;;) {
      std::size_t len;
      std::uint32_t c = cp_at(pos, &len);
      if (c == '\'') {
        ++pos;
        terminated = true;
        break;
      }
      if (c == kEof || c == '/' || (c == '\n' && cp_at(pos + 1) != '\'')) break;
      if (c == '\\') {
        pos += 1;
        std::size_t l2;
        cp_at(pos, &l2);
        pos += l2;
        continue;
      }
      pos += len;
    }
  }
  if (!terminated) return Error(std::string("unterminated ") + what);
  std::size_t body_end = pos - 1;
  if (body_end == body) return Error(std::string("empty ") + what);
  std::size_t q = body;
  std::uint32_t c = cp_at(q);
  if (c == '\'') return Error(std::string(what) + " `'` must be escaped: `\\'`");
  if (c == '\n' || c == '\r' || c == '\t') {
    return Error(std::string(what) + " must escape the control character " + describe_char(c));
  }
  EscapeWalker walker(src_, form);
  const QuotedFault fault = c == '\\' ? walker.read_escape(q) : walker.read_char(q);
  if (fault != QuotedFault::None) return quoted_error(fault, q, form, false);
  if (q != body_end) {
    return Error(std::string(what) + " may only contain one codepoint: `" +
                 std::string(src_.substr(start, pos - start)) + "`");
  }
  i_ = skip_suffix(pos);
  push_literal(kind, start);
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
