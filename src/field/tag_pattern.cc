#include "field/tag_pattern.h"

#include <cstddef>
#include <utility>

#include "field/codec.h"
#include "syntax/quote.h"

namespace velto::field {

using syntax::Maybe;
using syntax::Result;

// This file's helpers, in a namespace of their own: anonymous namespaces of several files
// merge when the build script compiles them as one translation unit.
namespace tag_patterns {
namespace {

// Lists up to this long keep their pattern as written; so do patterns of ranges up to this
// many alternatives.
constexpr std::size_t short_list = 16;

// One run of consecutive tags.
struct TagRun {
  std::uint32_t first;
  std::uint32_t last;
};

std::vector<TagRun> runs(const std::vector<std::uint32_t>& sorted) {
  std::vector<TagRun> out;
  for (std::uint32_t tag : sorted) {
    if (!out.empty() && out.back().last + 1 == tag) {
      out.back().last = tag;
    } else {
      out.push_back({tag, tag});
    }
  }
  return out;
}

void append_alternative(syntax::TokenStream& pattern, syntax::TokenStream alternative) {
  if (!pattern.empty()) pattern.push_back(syntax::TokenTree::punct('|'));
  syntax::append(pattern, std::move(alternative));
}

syntax::TokenStream alternatives(const std::vector<std::uint32_t>& tags) {
  syntax::TokenStream pattern;
  for (std::uint32_t tag : tags)
    append_alternative(pattern, syntax::single(tag_literal(tag)));
  return pattern;
}

Result<syntax::TokenStream> ranges(const std::vector<TagRun>& tag_runs) {
  const Result<syntax::Template>& range = VELTO_TEMPLATE("#first..=#last");
  syntax::TokenStream pattern;
  for (const TagRun& run : tag_runs) {
    if (run.first == run.last) {
      append_alternative(pattern, syntax::single(tag_literal(run.first)));
      continue;
    }
    VELTO_TRY(alternative, syntax::fill(range, {{"first", syntax::single(tag_literal(run.first))},
                                                {"last", syntax::single(tag_literal(run.last))}}));
    append_alternative(pattern, std::move(alternative));
  }
  return pattern;
}

Result<TagPattern> lookup(const std::vector<std::uint32_t>& sorted) {
  VELTO_TRY(wildcard, syntax::fill(VELTO_TEMPLATE("_"), {}));
  VELTO_TRY(guard, syntax::fill(VELTO_TEMPLATE(R"(
      <[u32]>::binary_search({ const TAGS: &[u32] = &[#tags]; TAGS }, &tag).is_ok())"),
                                {{"tags", tag_literals(sorted)}}));
  return TagPattern{std::move(wildcard), Maybe<syntax::TokenStream>(std::move(guard))};
}

}  // namespace
}  // namespace tag_patterns

Result<TagPattern> tag_pattern(const std::vector<std::uint32_t>& tags) {
  using namespace tag_patterns;
  if (tags.size() <= short_list)
    return TagPattern{alternatives(tags), Maybe<syntax::TokenStream>()};
  std::vector<std::uint32_t> sorted = ascending(tags);
  std::vector<TagRun> tag_runs = runs(sorted);
  if (tag_runs.size() > short_list) return lookup(sorted);
  VELTO_TRY(pattern, ranges(tag_runs));
  return TagPattern{std::move(pattern), Maybe<syntax::TokenStream>()};
}

}  // namespace velto::field
