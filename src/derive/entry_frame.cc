#include "derive/derives.h"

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

using Worker = Result<TokenStream> (*)(const TokenStream&, const Outputs&, Diagnostics*);

// The flags of the outputs that the core generates.
constexpr std::uint32_t kOutputFlags = VELTO_OUTPUT_JSON | VELTO_OUTPUT_TEXT;

Expansion run(Worker worker, const Outputs& outputs, std::string_view source) {
  Result<TokenStream> lexed = syntax::lex(source);
  Result<TokenStream> generated = lexed.ok() ? worker(lexed.value(), outputs, nullptr)
                                             : Result<TokenStream>(lexed.take_error());
  if (generated.ok()) return {true, syntax::print_compact(generated.value())};
  const syntax::Error& error = generated.error();
  if (error.is_stop()) return {false, error.message()};
  return {false, std::string(kUnwrapPrefix) + error.render()};
}

// The outputs that the flags of a derive selector ask for.
Outputs outputs_of(std::uint32_t derive) {
  Outputs outputs;
  outputs.json = (derive & VELTO_OUTPUT_JSON) != 0;
  outputs.text = (derive & VELTO_OUTPUT_TEXT) != 0;
  return outputs;
}

// The worker of a derive selector without its output flags; nullptr for an unknown one.
Worker worker_of(std::uint32_t derive) {
  switch (derive & ~kOutputFlags) {
    case VELTO_DERIVE_MESSAGE:
      return try_message;
    case VELTO_DERIVE_ENUMERATION:
      return try_enumeration;
    case VELTO_DERIVE_ONEOF:
      return try_oneof;
    default:
      return nullptr;
  }
}

// Why the core cannot run a derive selector, `diagnosing` as the build with diagnostics: an
// unknown derive, or an output or the diagnostics that this core was built without
// (velto-core's build script compiles the JSON and text outputs and the diagnostics' checks
// only with the crate's features `json`, `text` and `diagnostics`, which the derive crate's
// `serde`, `text` and `diagnostics` turn on); empty when it can.
std::string refusal(std::uint32_t derive, [[maybe_unused]] bool diagnosing) {
  if (worker_of(derive) == nullptr)
    return "internal error: unknown derive " + std::to_string(derive);
#ifndef VELTO_WITH_JSON
  if ((derive & VELTO_OUTPUT_JSON) != 0) {
    return "internal error: velto-core was built without its feature `json`, which the JSON "
           "output needs";
  }
#endif
#ifndef VELTO_WITH_TEXT
  if ((derive & VELTO_OUTPUT_TEXT) != 0) {
    return "internal error: velto-core was built without its feature `text`, which the text "
           "format output needs";
  }
#endif
#ifndef VELTO_WITH_DIAGNOSTICS
  if (diagnosing) {
    return "internal error: velto-core was built without its feature `diagnostics`, which the "
           "build with diagnostics needs";
  }
#endif
  return {};
}

std::uint32_t count_tokens(const TokenStream& tokens) {
  std::uint32_t count = 0;
  for (const syntax::TokenTree& token : tokens)
    count += 1 + (token.is_group() ? count_tokens(token.stream) : 0);
  return count;
}

void add_placed(Diagnosis& diagnosis, const syntax::Error& error) {
  diagnosis.errors.push_back({error.place(), error.is_stop() ? error.message() : error.render()});
}

}  // namespace
}  // namespace entry

Expansion message(std::string_view source) {
  return entry::run(try_message, Outputs{}, source);
}

Expansion enumeration(std::string_view source) {
  return entry::run(try_enumeration, Outputs{}, source);
}

Expansion oneof(std::string_view source) {
  return entry::run(try_oneof, Outputs{}, source);
}

Expansion expand(std::uint32_t derive, std::string_view source) {
  std::string refusal = entry::refusal(derive, false);
  if (!refusal.empty()) return {false, std::move(refusal)};
  return entry::run(entry::worker_of(derive), entry::outputs_of(derive), source);
}

Diagnosis diagnose(std::uint32_t derive, std::string_view source) {
  Diagnosis diagnosis;
  std::string refusal = entry::refusal(derive, true);
  if (!refusal.empty()) {
    diagnosis.errors.push_back({syntax::Place{}, std::move(refusal)});
    return diagnosis;
  }
  entry::Worker worker = entry::worker_of(derive);
  Result<TokenStream> lexed = syntax::lex(source);
  if (!lexed.ok()) {
    entry::add_placed(diagnosis, lexed.error());
    return diagnosis;
  }
  diagnosis.token_count = entry::count_tokens(lexed.value());
  Diagnostics more;
  Result<TokenStream> generated = worker(lexed.value(), entry::outputs_of(derive), &more);
  if (generated.ok()) {
    diagnosis.ok = true;
    diagnosis.code = syntax::print_compact(generated.value());
    return diagnosis;
  }
  entry::add_placed(diagnosis, generated.error());
  for (const syntax::Error& error : more.errors())
    entry::add_placed(diagnosis, error);
  return diagnosis;
}

bool item_word(const std::vector<syntax::Attribute>& attrs, std::string_view word) {
  for (const syntax::Attribute& attr : attrs) {
    const syntax::Meta& meta = attr.meta;
    if (meta.form == syntax::Meta::Form::List && meta.path.is_ident("velto") &&
        meta.args.size() == 1 && meta.args[0].is_ident(word)) {
      return true;
    }
  }
  return false;
}

syntax::Place declared_at(const std::vector<syntax::Attribute>& attrs, syntax::Place name) {
  for (const syntax::Attribute& attr : attrs) {
    if (!attr.tokens.empty() && attr.tokens.front().is_ident("velto")) {
      return {attr.position, attr.position};
    }
  }
  return name;
}

bool skip_debug(const std::vector<syntax::Attribute>& attrs) {
  return item_word(attrs, "skip_debug");
}

std::vector<std::size_t> stable_order(const std::vector<std::uint32_t>& keys) {
  std::vector<std::pair<std::uint32_t, std::size_t>> keyed;
  keyed.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    keyed.emplace_back(keys[i], i);
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::size_t> order;
  order.reserve(keyed.size());
  for (const auto& entry : keyed)
    order.push_back(entry.second);
  return order;
}

Maybe<std::uint32_t> first_repeated(const std::vector<std::uint32_t>& values) {
  // In the stable order, a value's second occurrence is the one that follows its first, and
  // the earliest of those positions names the answer.
  const std::vector<std::size_t> order = stable_order(values);
  Maybe<std::size_t> earliest;
  for (std::size_t i = 1; i < order.size(); ++i) {
    const std::uint32_t value = values[order[i]];
    bool second = value == values[order[i - 1]] && (i < 2 || values[order[i - 2]] != value);
    if (second && (!earliest || order[i] < *earliest)) earliest = order[i];
  }
  if (!earliest) return std::nullopt;
  return values[*earliest];
}

Result<TokenStream> impl_item(const syntax::DeriveInput& item, TokenStream trait,
                              TokenStream body) {
  const syntax::Generics& g = item.generics;
  if (trait.empty()) {
    return syntax::fill(
        VELTO_TEMPLATE("impl #impl_generics #ident #type_generics #where_clause { #body }"),
        {{"impl_generics", g.impl_generics},
         {"ident", syntax::single(item.ident)},
         {"type_generics", g.type_generics},
         {"where_clause", g.where_clause},
         {"body", std::move(body)}});
  }
  return syntax::fill(
      VELTO_TEMPLATE(
          "impl #impl_generics #trait for #ident #type_generics #where_clause { #body }"),
      {{"impl_generics", g.impl_generics},
       {"trait", std::move(trait)},
       {"ident", syntax::single(item.ident)},
       {"type_generics", g.type_generics},
       {"where_clause", g.where_clause},
       {"body", std::move(body)}});
}

}  // namespace velto
