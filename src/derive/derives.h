// The derive front end: the three workers that turn an annotated item into generated items,
// and the entry frame that runs a worker on the compiler's text and turns its answer into
// either the generated code or the text with which the derive panics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "derive/diagnostics.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto {

using syntax::Maybe;
using syntax::Result;
using syntax::TokenStream;

// What a derive generates beyond the binary format, as the flags that the C interface's callers
// add to the derive selector ask (`VELTO_OUTPUT_JSON`).
struct Outputs {
  // The proto3 JSON mapping through serde: `Serialize`, `Deserialize` and the JSON hooks of
  // `::velto::json`.
  bool json = false;
};

// The three workers, generating `outputs` besides the binary format. Given `more`, a worker
// diagnoses as the build with diagnostics does (diagnostics.h): it reads on past the error of one
// field or variant, checks what only that build checks, and adds every error after the first, which
// it answers, to `more`. Every error it answers or adds is placed at the token it is about, the
// item's name when it is about the item as a whole.

// `#[derive(Message)]` on a struct: the `Message`, `Default` and `Debug` implementations and
// the accessor methods.
Result<TokenStream> try_message(const TokenStream& input, const Outputs& outputs,
                                Diagnostics* more);
inline Result<TokenStream> try_message(const TokenStream& input, Diagnostics* more) {
  return try_message(input, Outputs{}, more);
}
inline Result<TokenStream> try_message(const TokenStream& input) {
  return try_message(input, Outputs{}, nullptr);
}

// `#[derive(Enumeration)]` on a field-less enum: `is_valid`, `from_i32`, `Default`, `From`
// and `TryFrom`. An enum without variants ends with a stop error (`Error::is_stop`).
Result<TokenStream> try_enumeration(const TokenStream& input, const Outputs& outputs,
                                    Diagnostics* more);
inline Result<TokenStream> try_enumeration(const TokenStream& input, Diagnostics* more) {
  return try_enumeration(input, Outputs{}, more);
}
inline Result<TokenStream> try_enumeration(const TokenStream& input) {
  return try_enumeration(input, Outputs{}, nullptr);
}

// `#[derive(Oneof)]` on an enum whose variants hold one field each: `encode`, `merge`,
// `encoded_len` and `Debug`.
Result<TokenStream> try_oneof(const TokenStream& input, const Outputs& outputs, Diagnostics* more);
inline Result<TokenStream> try_oneof(const TokenStream& input, Diagnostics* more) {
  return try_oneof(input, Outputs{}, more);
}
inline Result<TokenStream> try_oneof(const TokenStream& input) {
  return try_oneof(input, Outputs{}, nullptr);
}

// What an entry function hands back: the generated code as text, or the complete panic text.
struct Expansion {
  bool ok = false;
  std::string text;
};

// The entry functions of the three derives, taking the item's source text.
Expansion message(std::string_view source);
Expansion enumeration(std::string_view source);
Expansion oneof(std::string_view source);

// The entry of the derive that `derive` names, one of the C interface's `VELTO_DERIVE_`
// values with the `VELTO_OUTPUT_` flags of the outputs to generate. The selector is any 32-bit
// value a caller passed; one that names no derive is answered like a failed derive, with an error
// text.
Expansion expand(std::uint32_t derive, std::string_view source);

// An error of the build with diagnostics: the input tokens it is about and its rendering,
// without the prefix of the panic text.
struct PlacedError {
  syntax::Place place;
  std::string text;
};

// What the entry of the build with diagnostics hands back: the generated code, or every error
// of the expansion in source order, the first being the one that the panic text would show;
// and the number of token trees lexed from the input, groups included, against which the
// derive crate checks its own count before it trusts a position.
struct Diagnosis {
  bool ok = false;
  std::string code;
  std::vector<PlacedError> errors;
  std::uint32_t token_count = 0;
};

// The derive that `derive` names on the item's source text, every error placed.
Diagnosis diagnose(std::uint32_t derive, std::string_view source);

// Whether some attribute of an item is `#[velto(WORD)]`, its argument list being exactly that
// one identifier. No other attribute counts, and none raises an error.
bool item_word(const std::vector<syntax::Attribute>& attrs, std::string_view word);

// Where an error about a field or variant stands when nothing nearer is known: its first
// `velto` attribute, else `name`.
syntax::Place declared_at(const std::vector<syntax::Attribute>& attrs, syntax::Place name);

// The `skip_debug` flag: `item_word(attrs, "skip_debug")`.
bool skip_debug(const std::vector<syntax::Attribute>& attrs);

// The positions 0 to `keys.size() - 1` ordered by their key in `keys`, equal keys keeping their
// order: a stable sort, the one sort of the core, so that it is compiled once.
std::vector<std::size_t> stable_order(const std::vector<std::uint32_t>& keys);

// The first value in `values` that occurs a second time, in the order of the second
// occurrences.
Maybe<std::uint32_t> first_repeated(const std::vector<std::uint32_t>& values);

// `impl IMPL_GENERICS TRAIT for ITEM TYPE_GENERICS WHERE_CLAUSE { BODY }`, with the item's
// generics pieces unchanged; an empty `trait` gives the inherent `impl ... ITEM ... { BODY }`.
Result<TokenStream> impl_item(const syntax::DeriveInput& item, TokenStream trait, TokenStream body);

}  // namespace velto
