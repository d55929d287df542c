/*
 * Turns a derive's source text into generated Rust text: `expand` picks a worker by number, and
 * `run` lexes the source, calls the worker and prints its tokens. Failures come back in the same
 * `Expansion` type, with a false flag and the message in place of the code. The remaining
 * functions are helpers on parsed input: an attribute test, a search for duplicates and the
 * wrapper for an `impl` block.
 */
#include "lib.h"

#include <algorithm>
#include <utility>

#include "syntax/lexer.h"
#include "syntax/printer.h"
#include "syntax/quote.h"
#include "velto.h"

namespace velto {

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace entry {
namespace {

constexpr std::string_view kUnwrapPrefix = "called `Result::unwrap()` on an `Err` value: ";

// The worker is called only when lexing succeeds; otherwise the lexer's error is moved into
// `generated`, so both kinds of failure are reported by the code below.
Expansion run(Result<TokenStream> (*worker)(const TokenStream&), std::string_view source) {
  Result<TokenStream> lexed = syntax::lex(source);
  Result<TokenStream> generated =
      lexed.ok() ? worker(lexed.value()) : Result<TokenStream>(lexed.take_error());
  if (generated.ok()) return {true, syntax::print_compact(generated.value())};
  const syntax::Error& error = generated.error();
  // A stop error gives its bare message, while any other is rendered and put behind the unwrap
  // prefix.
  if (error.is_stop()) return {false, error.message()};
  return {false, std::string(kUnwrapPrefix) + error.render()};
}

}  // namespace
}  // namespace entry

Expansion message(std::string_view source) {
  return entry::run(try_message, source);
}

Expansion enumeration(std::string_view source) {
  return entry::run(try_enumeration, source);
}

Expansion oneof(std::string_view source) {
  return entry::run(try_oneof, source);
}

Expansion expand(std::uint32_t derive, std::string_view source) {
  switch (derive) {
    case VELTO_DERIVE_MESSAGE:
      return message(source);
    case VELTO_DERIVE_ENUMERATION:
      return enumeration(source);
    case VELTO_DERIVE_ONEOF:
      return oneof(source);
    // An unknown number becomes a failed expansion, as any other error does.
    default:
      return {false, "internal error: unknown derive " + std::to_string(derive)};
  }
}

bool skip_debug(const std::vector<syntax::Attribute>& attrs) {
  for (const syntax::Attribute& attr : attrs) {
    const syntax::Meta& meta = attr.meta;
    // The list must hold `skip_debug` alone: `velto(skip_debug, other)` does not match. Separate
    // attributes are examined one by one, so one match among several is enough.
    if (meta.form == syntax::Meta::Form::List && meta.path.is_ident("velto") &&
        meta.args.size() == 1 && meta.args[0].is_ident("skip_debug")) {
      return true;
    }
  }
  return false;
}

// Returns the value whose repetition shows up first in the input, not the smallest repeated one.
// For {5, 3, 3, 5} the sorted pairs are (3,1), (3,2), (5,0), (5,3); the second occurrences are at
// positions 2 and 3, so the answer is 3. Without a repetition the result is empty.
std::optional<std::uint32_t> first_repeated(const std::vector<std::uint32_t>& values) {
  // Sort (value, position) pairs; a value's second occurrence is the one that follows its
  // first in the sorted order, and the earliest of those positions names the answer.
  std::vector<std::pair<std::uint32_t, std::size_t>> sorted;
  sorted.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    sorted.emplace_back(values[i], i);
  std::sort(sorted.begin(), sorted.end());
  std::optional<std::size_t> earliest;
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // The `i < 2` test comes first so that `sorted[i - 2]` is never read before the start.
    bool second =
        sorted[i].first == sorted[i - 1].first && (i < 2 || sorted[i - 2].first != sorted[i].first);
    if (second && (!earliest || sorted[i].second < *earliest)) earliest = sorted[i].second;
  }
  if (!earliest) return std::nullopt;
  return values[*earliest];
}

Result<TokenStream> impl_item(const syntax::DeriveInput& item, const TokenStream& trait,
                              const TokenStream& body) {
  const syntax::Generics& g = item.generics;
  TokenStream ident = syntax::single(item.ident);
  // An empty `trait` asks for an inherent `impl`, which needs its own template because the `for`
  // keyword must go too.
  if (trait.empty()) {
    return syntax::fill(
        VELTO_TEMPLATE("impl #impl_generics #ident #type_generics #where_clause { #body }"),
                         {{"impl_generics", g.impl_generics},
                          {"ident", ident},
                          {"type_generics", g.type_generics},
                          {"where_clause", g.where_clause},
                          {"body", body}});
  }
  return syntax::fill(
      VELTO_TEMPLATE("impl #impl_generics #trait for #ident #type_generics #where_clause { #body }"),
      {{"impl_generics", g.impl_generics},
       {"trait", trait},
       {"ident", ident},
       {"type_generics", g.type_generics},
       {"where_clause", g.where_clause},
       {"body", body}});
}

}  // namespace velto
