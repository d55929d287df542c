#include "syntax/printer.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace velto::syntax {

namespace {

// Flat view of a stream: invisible groups are replaced by their contents, so that the spacing
// rules see the tokens that actually meet in the text.
using Items = std::vector<const TokenTree*>;

void flatten(const TokenStream& tokens, Items& items) {
  for (const TokenTree& t : tokens) {
    if (t.kind == TokenKind::Group && t.delimiter == Delimiter::None) {
      flatten(t.stream, items);
    } else {
      items.push_back(&t);
    }
  }
}

bool one_of(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

// The strict and reserved keywords that the spacing rules know, looked up among those of the
// same length only: this test runs for every identifier printed.
bool is_keyword_text(std::string_view text) {
  switch (text.size()) {
    case 2:
      return one_of(text, {"as", "fn", "if", "in"});
    case 3:
      return one_of(text, {"box", "dyn", "for", "let", "mod", "mut", "pub", "ref", "use"});
    case 4:
      return one_of(text, {"else", "enum", "impl", "loop", "move", "self", "Self", "true", "type"});
    case 5:
      return one_of(text, {"async", "await", "break", "const", "crate", "false", "match", "super",
                           "trait", "where", "while", "yield"});
    case 6:
      return one_of(text, {"extern", "return", "static", "struct", "unsafe"});
    case 8:
      return text == "continue";
    default:
      return false;
  }
}

bool is_keyword(const TokenTree* t) {
  return t && t->kind == TokenKind::Ident && !t->raw && is_keyword_text(t->text);
}

// Keywords that keep a space before a `(` or `[` group: `if (a)`, `in [1, 2]`; but `fn(u8)`,
// `pub(crate)`, `Self(x)` and `self[0]` are written without.
bool keyword_spaced_before_group(const TokenTree* t) {
  return is_keyword(t) &&
         !one_of(t->text, {"self", "Self", "super", "crate", "true", "false", "pub", "fn"});
}

// Keywords that keep a space before `::`: `impl ::velto::Message`, but `crate::a`, `self::b`.
bool keyword_spaced_before_path(const TokenTree* t) {
  return is_keyword(t) && !one_of(t->text, {"self", "Self", "super", "crate"});
}

// Keywords after which `&`, `*`, `-`, `!` are prefix operators: `return -1`, `in &v`.
bool keyword_before_prefix_operator(const TokenTree* t) {
  return is_keyword(t) && one_of(t->text, {"return", "in", "if", "match", "while", "break", "else",
                                           "for", "as", "let", "mut", "yield", "box", "move"});
}

bool is_punct(const TokenTree* t, char c) {
  return t && t->kind == TokenKind::Punct && t->text.size() == 1 && t->text[0] == c;
}
bool is_punct(const TokenTree* t) {
  return t && t->kind == TokenKind::Punct;
}
bool is_joint(const TokenTree* t) {
  return is_punct(t) && t->spacing == Spacing::Joint;
}
char punct_char(const TokenTree* t) {
  return t->text.empty() ? '\0' : t->text[0];
}

class StreamPrinter {
 public:
  StreamPrinter(const Items& items, std::string& out) : items_(items), out_(out) {}

  void run();

 private:
  const TokenTree* at(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  // The first punct of the run of joint puncts that ends at `i`.
  std::size_t run_start(std::size_t i) const {
    while (i > 0 && is_joint(items_[i - 1]))
      --i;
    return i;
  }
  bool ends_path_separator(std::size_t i) const {
    return is_punct(at(i), ':') && i > 0 && is_punct(items_[i - 1], ':') && is_joint(items_[i - 1]);
  }
  bool starts_path_separator(std::size_t i) const {
    return is_punct(at(i), ':') && is_joint(at(i)) && is_punct(at(i + 1), ':');
  }
  bool prefix_operator(std::size_t i) const;
  void find_generics();
  void find_closures();
  bool space_between(std::size_t i) const;

  const Items& items_;
  std::string& out_;
  std::vector<bool> generic_open_;
  std::vector<bool> generic_close_;
  std::vector<bool> bar_open_;   // `|` opening the parameters of a closure
  std::vector<bool> bar_close_;  // `|` closing them
};

void print_tree(const TokenTree& t, std::string& out);

void print_items(const Items& items, std::string& out) {
  StreamPrinter(items, out).run();
}

// Writes an identifier, punct or literal as its source text; a group writes nothing here.
void append_leaf(const TokenTree& t, std::string& out) {
  if (t.kind == TokenKind::Ident && t.raw) out += "r#";
  if (t.kind != TokenKind::Group) out += t.text;
}

void print_tree(const TokenTree& t, std::string& out) {
  switch (t.kind) {
    case TokenKind::Ident:
    case TokenKind::Punct:
    case TokenKind::Literal:
      append_leaf(t, out);
      return;
    case TokenKind::Group: {
      Items inner;
      flatten(t.stream, inner);
      switch (t.delimiter) {
        case Delimiter::Parenthesis:
          out += '(';
          print_items(inner, out);
          out += ')';
          return;
        case Delimiter::Bracket:
          out += '[';
          print_items(inner, out);
          out += ']';
          return;
        case Delimiter::Brace:
          if (inner.empty()) {
            out += "{}";
            return;
          }
          out += "{ ";
          print_items(inner, out);
          out += " }";
          return;
        case Delimiter::None:
          print_items(inner, out);
          return;
      }
    }
  }
}

void StreamPrinter::run() {
  find_generics();
  find_closures();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0 && space_between(i)) out_ += ' ';
    print_tree(*items_[i], out_);
  }
}

// Marks the `<` and `>` that look like the brackets of generics: a `<` after an identifier, a
// `::` or at the start of a qualified path, whose matching `>` follows before anything that
// ends a type (`;`, a block, `&&`, `||`).
void StreamPrinter::find_generics() {
  const std::size_t n = items_.size();
  generic_open_.assign(n, false);
  generic_close_.assign(n, false);
  constexpr std::size_t kLookahead = 256;
  for (std::size_t i = 0; i < n; ++i) {
    const TokenTree* t = items_[i];
    if (!is_punct(t, '<')) continue;
    if (is_joint(t) && (is_punct(at(i + 1), '=') || is_punct(at(i + 1), '<'))) continue;
    const TokenTree* prev = i > 0 ? items_[i - 1] : nullptr;
    bool candidate =
        prev == nullptr || ends_path_separator(i - 1) ||
        (prev->is_ident() && (!is_keyword(prev) || prev->text == "impl" || prev->text == "for")) ||
        (is_punct(prev) && !is_punct(prev, '>'));
    if (!candidate) continue;
    std::size_t depth = 1;
    for (std::size_t k = i + 1; k < n && k <= i + kLookahead; ++k) {
      const TokenTree* u = items_[k];
      if (u->is_group(Delimiter::Brace) || is_punct(u, ';')) break;
      if ((is_punct(u, '&') || is_punct(u, '|')) && is_joint(u) &&
          is_punct(at(k + 1), punct_char(u))) {
        break;
      }
      if (is_punct(u, '<') && !(is_joint(u) && is_punct(at(k + 1), '='))) {
        ++depth;
      } else if (is_punct(u, '>')) {
        const TokenTree* before = items_[k - 1];
        if (is_joint(before) && (is_punct(before, '-') || is_punct(before, '='))) continue;
        if (is_joint(u) && is_punct(at(k + 1), '=')) break;
        if (--depth == 0) {
          generic_open_[i] = true;
          generic_close_[k] = true;
          break;
        }
      }
    }
  }
}

// Marks the `|` pairs around closure parameters: a `|` where an operand is expected (at the
// start, after a punct or after `move`, `return`...) and the next `|` on the same level.
void StreamPrinter::find_closures() {
  const std::size_t n = items_.size();
  bar_open_.assign(n, false);
  bar_close_.assign(n, false);
  constexpr std::size_t kLookahead = 256;
  for (std::size_t i = 0; i < n; ++i) {
    const TokenTree* t = items_[i];
    if (!is_punct(t, '|') || bar_close_[i]) continue;
    if (is_joint(t) && is_punct(at(i + 1), '|')) continue;  // `||`
    if (i > 0) {
      const TokenTree* before = items_[i - 1];
      if (is_joint(before)) continue;
      if (!(is_punct(before) || keyword_before_prefix_operator(before))) continue;
    }
    for (std::size_t k = i + 1; k < n && k <= i + kLookahead; ++k) {
      const TokenTree* u = items_[k];
      if (u->is_group(Delimiter::Brace) || is_punct(u, ';')) break;
      if (is_punct(u, '|')) {
        if ((is_joint(u) && is_punct(at(k + 1), '|')) || is_joint(items_[k - 1])) break;
        bar_open_[i] = true;
        bar_close_[k] = true;
        break;
      }
    }
  }
}

// True when the punct at `i` is a prefix operator: it follows nothing, a punct, or a keyword
// such as `return`, rather than an operand.
bool StreamPrinter::prefix_operator(std::size_t i) const {
  const TokenTree* t = items_[i];
  if (!(is_punct(t, '&') || is_punct(t, '*') || is_punct(t, '-') || is_punct(t, '!') ||
        is_punct(t, '?'))) {
    return false;
  }
  std::size_t start = run_start(i);
  if (start == 0) return true;
  const TokenTree* before = items_[start - 1];
  if (is_punct(before)) return !(is_punct(before, '>') && generic_close_[start - 1]);
  return keyword_before_prefix_operator(before);
}

// Whether a space goes between the tokens at `i - 1` and `i`. The first rules keep tokens
// from fusing or changing spacing when the text is lexed again; the rest are for readability.
bool StreamPrinter::space_between(std::size_t i) const {
  const TokenTree* prev = items_[i - 1];
  const TokenTree* cur = items_[i];
  const TokenTree* next = at(i + 1);

  // Safety.
  switch (prev->kind) {
    case TokenKind::Punct:
      if (prev->spacing == Spacing::Joint) {
        // A joint `/` before `/` or `*` would start a comment.
        return is_punct(prev, '/') && (is_punct(cur, '/') || is_punct(cur, '*'));
      }
      if (is_punct(cur)) return true;  // otherwise the two would lex as joint
      break;
    case TokenKind::Ident:
      // `a b`, `a 1`; `r #x`, `b 'a'` would lex as raw identifiers or prefixed literals.
      if (cur->is_ident() || cur->is_literal()) return true;
      if (is_punct(cur, '#') || is_punct(cur, '\'')) return true;
      break;
    case TokenKind::Literal:
      // `1 u8` would become a suffix, `1 .max()` a float, `1. .max()` a range.
      if (cur->is_ident() || cur->is_literal()) return true;
      if (prev->lit_kind == LitKind::Integer && is_punct(cur, '.') &&
          !(is_joint(cur) && is_punct(next, '.'))) {
        return true;
      }
      if (prev->lit_kind == LitKind::Float && !prev->text.empty() && prev->text.back() == '.') {
        return true;
      }
      if (is_punct(cur, '\'')) return true;
      break;
    case TokenKind::Group:
      break;
  }

  // Readability: what the previous token asks for.
  if (is_punct(prev)) {
    char p = punct_char(prev);
    std::size_t start = run_start(i - 1);
    if (p == '.' || is_punct(items_[start], '.')) return false;       // `a.b`, `0..n`, `..=n`
    if (ends_path_separator(i - 1)) return false;                     // `a::b`
    if (p == '\'' || p == '$') return false;                          // `'a`, `$x`
    if (p == '#' && cur->is_group(Delimiter::Bracket)) return false;  // `#[..]`
    if (p == '!' && (cur->is_group(Delimiter::Parenthesis) || cur->is_group(Delimiter::Bracket))) {
      return false;  // `name!(..)`, `#![..]`
    }
    if (generic_open_[i - 1]) return false;    // `Vec<u8`
    if (bar_open_[i - 1]) return false;        // `|x`
    if (prefix_operator(i - 1)) return false;  // `&self`, `-1`
  }

  // Readability: what the current token asks for.
  if (is_punct(cur)) {
    char c = punct_char(cur);
    if (c == ',' || c == ';' || c == '.' || c == '?') return false;
    if (c == '!' && cur->spacing == Spacing::Alone && prev->is_ident() && !is_keyword(prev)) {
      return false;  // `vec![..]`, `macro_rules! name`
    }
    if (c == ':') {
      if (starts_path_separator(i)) {
        if (prev->is_ident()) return keyword_spaced_before_path(prev);
        return !is_punct(prev, '>');
      }
      return false;  // `a: i32`
    }
    if (c == '>' && generic_close_[i]) return false;
    if (c == '|' && bar_close_[i]) return false;
    if (c == '<' && generic_open_[i] &&
        ((prev->is_ident() && !prev->raw) || ends_path_separator(i - 1))) {
      return false;
    }
    return true;
  }
  if (cur->is_group(Delimiter::Parenthesis) || cur->is_group(Delimiter::Bracket)) {
    if (prev->is_ident()) return keyword_spaced_before_group(prev);  // `f(x)`, `if (a)`
    if (prev->is_group(Delimiter::Parenthesis) || prev->is_group(Delimiter::Bracket)) {
      return false;  // `f()()`, `a[0][1]`
    }
    if (cur->is_group(Delimiter::Parenthesis) && is_punct(prev, '>') && generic_close_[i - 1]) {
      return false;  // `f::<T>(x)`
    }
  }
  return true;
}

}  // namespace

std::string print(const TokenStream& tokens) {
  Items items;
  flatten(tokens, items);
  std::string out;
  print_items(items, out);
  return out;
}

std::string print(const TokenTree& token) {
  std::string out;
  print_tree(token, out);
  return out;
}

namespace {

void append_delimiter(Delimiter delimiter, bool open, std::string& out) {
  switch (delimiter) {
    case Delimiter::Parenthesis:
      out += open ? '(' : ')';
      return;
    case Delimiter::Bracket:
      out += open ? '[' : ']';
      return;
    case Delimiter::Brace:
      out += open ? '{' : '}';
      return;
    case Delimiter::None:
      return;
  }
}

void print_compact_into(const TokenStream& tokens, std::string& out) {
  for (const TokenTree& t : tokens) {
    if (t.kind == TokenKind::Group) {
      append_delimiter(t.delimiter, true, out);
      print_compact_into(t.stream, out);
      append_delimiter(t.delimiter, false, out);
    } else {
      append_leaf(t, out);
    }
    if (!(t.kind == TokenKind::Punct && t.spacing == Spacing::Joint)) out += ' ';
  }
}

}  // namespace

std::string print_compact(const TokenStream& tokens) {
  std::string out;
  print_compact_into(tokens, out);
  return out;
}

}  // namespace velto::syntax
