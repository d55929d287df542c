#include "field/type_fit.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "syntax/lexer.h"

namespace velto::field {

using syntax::TokenStream;
using syntax::TokenTree;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace type_fit {
namespace {

bool at_separator(const TokenStream& tokens, std::size_t i) {
  return i + 1 < tokens.size() && tokens[i].is_punct(':') && tokens[i + 1].is_punct(':');
}

#ifdef VELTO_WITH_DIAGNOSTICS
// The names of the standard types that the check is sure of; every other name fits anything.
constexpr std::string_view kKnownNames[] = {
    "bool",  "char", "i8",     "i16",  "i32",     "i64",      "i128",     "isize", "u8",
    "u16",   "u32",  "u64",    "u128", "usize",   "f32",      "f64",      "str",   "String",
    "Bytes", "Vec",  "Option", "Box",  "HashMap", "BTreeMap", "VecDeque",
};

// A type reduced to the last segment of its path and that segment's type arguments; a type
// that is no path (a reference, a tuple, an array, `_`) is a wildcard.
struct Shape {
  std::string name;
  std::vector<Shape> arguments;
  bool wildcard = true;
};

bool is_known(const std::string& name) {
  return std::find(std::begin(kKnownNames), std::end(kKnownNames), name) != std::end(kKnownNames);
}

// Reads the shape of the type that starts at `i` and moves `i` past it: to the `,` or `>`
// that ends it at its own depth, or to the end.
Shape read_shape(const TokenStream& tokens, std::size_t& i, std::size_t depth) {
  Shape shape;
  if (at_separator(tokens, i)) i += 2;
  while (i < tokens.size() && tokens[i].is_ident() && tokens[i].text != "_") {
    shape.name = tokens[i].text;
    shape.wildcard = false;
    ++i;
    if (!at_separator(tokens, i)) break;
    i += 2;
  }
  if (!shape.wildcard && i < tokens.size() && tokens[i].is_punct('<') && depth < 16) {
    ++i;
    while (i < tokens.size() && !tokens[i].is_punct('>')) {
      shape.arguments.push_back(read_shape(tokens, i, depth + 1));
      if (i < tokens.size() && tokens[i].is_punct(',')) ++i;
    }
    if (i < tokens.size()) ++i;
  }
  // Whatever else the type holds (`&`, `dyn`, a lifetime) makes it one the check is not sure
  // of; skip to its end.
  std::size_t open = 0;
  while (i < tokens.size() && (open > 0 || !(tokens[i].is_punct(',') || tokens[i].is_punct('>')))) {
    if (tokens[i].is_punct('<')) ++open;
    if (tokens[i].is_punct('>')) --open;
    shape.wildcard = true;
    ++i;
  }
  return shape;
}

Shape shape_of(const TokenStream& tokens) {
  std::size_t i = 0;
  return read_shape(tokens, i, 0);
}

bool fits(const Shape& written, const Shape& expected) {
  if (written.wildcard || expected.wildcard || !is_known(written.name)) return true;
  if (written.name != expected.name) return false;
  const std::size_t shared = std::min(written.arguments.size(), expected.arguments.size());
  for (std::size_t k = 0; k < shared; ++k) {
    if (!fits(written.arguments[k], expected.arguments[k])) return false;
  }
  return true;
}
#endif

}  // namespace
}  // namespace type_fit

#ifdef VELTO_WITH_DIAGNOSTICS
syntax::Status check_type_fit(const ExpectedType& expected, const TokenStream& written) {
  VELTO_TRY(expected_tokens, syntax::lex(expected.type));
  if (type_fit::fits(type_fit::shape_of(written), type_fit::shape_of(expected_tokens))) {
    return syntax::success();
  }
  return syntax::Error("expected type `" + expected.type + "` for a field declared `" +
                       expected.kind + "`")
      .at(syntax::place_of(written));
}
#endif

std::string short_type(const TokenStream& type) {
  std::string out;
  for (std::size_t i = 0; i < type.size(); ++i) {
    if (type_fit::at_separator(type, i)) {
      ++i;
      continue;
    }
    if (type[i].is_ident() && type_fit::at_separator(type, i + 1)) continue;
    out += type[i].text;
    if (type[i].is_punct(',')) out += ' ';
  }
  return out;
}

}  // namespace velto::field
