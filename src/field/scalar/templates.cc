/*
 * Holds the Rust text of the scalar templates and turns a chosen one into tokens. Two tables, the
 * fragments by kind and operation and then the helpers, share one flat index that `fragment_index`
 * and `helper_index` compute and `cell` takes apart again. `expand` reads the variable set of the
 * cell at an index, asks the caller's `Variables` for those tokens, and fills the parsed form of
 * the same cell. The parsed forms are built together on first use and kept in the same order, so
 * an index means the same template in both places. A source may call `expand` again from its `get`
 * to build one variable out of a helper.
 */
#include "field/scalar/templates.h"

#include <iterator>
#include <vector>

namespace velto::field::scalar {

using syntax::Result;
using syntax::Template;
using syntax::TokenStream;

namespace {

// Entry `i` is the placeholder for the variable whose bit is `1u << i`, so this list must keep the
// order of `Var`: `kTag` is `1u << 1` and finds `tag` at 1. An entry missing at the end would
// still compile and leave a null pointer there.
constexpr const char* kVarNames[kVarCount] = {
    "place",    "tag",      "module",    "owned",    "item_type",
    "wrapper",  "single",   "inner",     "compared", "compared_default",
    "reset",    "value",    "enum_path", "field",    "get",
    "set",      "push",     "get_doc",   "set_doc",  "push_doc",
    "ref_type", "some_arm", "default",
};

// The Debug wrappers of the two kinds that hold several values, around the `Inner` wrapper of
// one value.
#define VELTO_CONTAINER_DEBUG(container, body)      \
  "struct #wrapper<'a>(&'a " container              \
  "<#item_type>);"                                  \
  "impl<'a> ::core::fmt::Debug for #wrapper<'a> {"  \
  "  fn fmt(&self, f: &mut ::core::fmt::Formatter)" \
  "      -> ::core::fmt::Result {" body             \
  "}"                                               \
  "}"

// A vector's wrapper prints the values as a list.
#define VELTO_VEC_DEBUG                                          \
  VELTO_CONTAINER_DEBUG("::velto::alloc::vec::Vec",              \
                        "let mut vec_builder = f.debug_list();"  \
                        "for v in self.0 {"                      \
                        "  #inner vec_builder.entry(&Inner(v));" \
                        "}"                                      \
                        "vec_builder.finish()")

// The variables of both container wrappers. The text of `VELTO_CONTAINER_DEBUG` uses the first
// two, and the body passed to it brings in `#inner`, so a new body must use `#inner` as well or
// have its own set.
constexpr std::uint32_t kContainerDebugVars = kWrapper | kItemType | kInner;

// Rows: Plain, Optional, Required, Repeated, Packed. Columns: the order of `Op`.
constexpr Cell kFragments[Kind::kCount][kOpCount] = {
    {
        {"if #compared != #compared_default {"
         "  ::velto::encoding::#module::encode(#tag, &#place, buf);"
         "}",
         kCompared | kComparedDefault | kModule | kTag | kPlace},
        {"::velto::encoding::#module::merge(wire_type, #place, buf, ctx)", kModule | kPlace},
        {"if #compared != #compared_default {"
         "  ::velto::encoding::#module::encoded_len(#tag, &#place)"
         "} else { 0 }",
         kCompared | kComparedDefault | kModule | kTag | kPlace},
        {"#reset", kReset},
        {"#owned", kOwned},
        {"#single", kSingle},
    },
    {
        {"if let ::core::option::Option::Some(ref value) = #place {"
         "  ::velto::encoding::#module::encode(#tag, value, buf);"
         "}",
         kPlace | kModule | kTag},
        {"::velto::encoding::#module::merge(wire_type,"
         "  #place.get_or_insert_with(::core::default::Default::default), buf, ctx)",
         kModule | kPlace},
        {"#place.as_ref().map_or(0, |value| ::velto::encoding::#module::encoded_len(#tag, value))",
         kPlace | kModule | kTag},
        {"#place = ::core::option::Option::None", kPlace},
        {"::core::option::Option::None", 0},
        {VELTO_CONTAINER_DEBUG("::core::option::Option",
                               "#inner ::core::fmt::Debug::fmt(&self.0.as_ref().map(Inner), f)"),
         kContainerDebugVars},
    },
    {
        {"::velto::encoding::#module::encode(#tag, &#place, buf);", kModule | kTag | kPlace},
        {"::velto::encoding::#module::merge(wire_type, #place, buf, ctx)", kModule | kPlace},
        {"::velto::encoding::#module::encoded_len(#tag, &#place)", kModule | kTag | kPlace},
        {"#reset", kReset},
        {"#owned", kOwned},
        {"#single", kSingle},
    },
    {
        {"::velto::encoding::#module::encode_repeated(#tag, &#place, buf);",
         kModule | kTag | kPlace},
        {"::velto::encoding::#module::merge_repeated(wire_type, #place, buf, ctx)",
         kModule | kPlace},
        {"::velto::encoding::#module::encoded_len_repeated(#tag, &#place)",
         kModule | kTag | kPlace},
        {"#place.clear()", kPlace},
        {"::velto::alloc::vec::Vec::new()", 0},
        {VELTO_VEC_DEBUG, kContainerDebugVars},
    },
    {
        {"::velto::encoding::#module::encode_packed(#tag, &#place, buf);", kModule | kTag | kPlace},
        {"::velto::encoding::#module::merge_repeated(wire_type, #place, buf, ctx)",
         kModule | kPlace},
        {"::velto::encoding::#module::encoded_len_packed(#tag, &#place)", kModule | kTag | kPlace},
        {"#place.clear()", kPlace},
        {"::velto::alloc::vec::Vec::new()", 0},
        {VELTO_VEC_DEBUG, kContainerDebugVars},
    },
};

#undef VELTO_VEC_DEBUG
#undef VELTO_CONTAINER_DEBUG

// The conversion of an enumeration's stored number to the enum, which names no variant when
// it fails.
#define VELTO_TO_ENUM                                   \
  "let result: ::core::result::Result<#enum_path, _> =" \
  "    ::core::convert::TryFrom::try_from(x);"          \
  "result.ok()"

// In the order of `Helper`.
constexpr Cell kHelpers[] = {
    {"::core::primitive::#item_type::to_bits(#value)", kItemType | kValue},
    {"#place.clear()", kPlace},
    {"#place = #owned", kPlace | kOwned},
    {"struct #wrapper<'a>(&'a i32);"
     "impl<'a> ::core::fmt::Debug for #wrapper<'a> {"
     "  fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {"
     "    let res: ::core::result::Result<#enum_path, _> ="
     "        ::core::convert::TryFrom::try_from(*self.0);"
     "    match res {"
     "      Err(_) => ::core::fmt::Debug::fmt(&self.0, f),"
     "      Ok(en) => ::core::fmt::Debug::fmt(&en, f),"
     "    }"
     "  }"
     "}",
     kWrapper | kEnumPath},
    {"#[allow(non_snake_case)] fn #wrapper<T>(v: T) -> T { v }", kWrapper},
    {"#[doc = #get_doc]"
     "pub fn #get(&self) -> #enum_path {"
     "  ::core::convert::TryFrom::try_from(self.#field).unwrap_or(#default)"
     "}"
     "#[doc = #set_doc]"
     "pub fn #set(&mut self, value: #enum_path) { self.#field = value as i32; }",
     kGetDoc | kGet | kEnumPath | kField | kDefault | kSetDoc | kSet},
    {"#[doc = #get_doc]"
     "pub fn #get(&self) -> #enum_path {"
     "  self.#field.and_then(|x| { " VELTO_TO_ENUM " }).unwrap_or(#default)"
     "}"
     "#[doc = #set_doc]"
     "pub fn #set(&mut self, value: #enum_path) {"
     "  self.#field = ::core::option::Option::Some(value as i32);"
     "}",
     kGetDoc | kGet | kEnumPath | kField | kDefault | kSetDoc | kSet},
    {"#[doc = #get_doc]"
     "pub fn #get(&self) -> ::core::iter::FilterMap<"
     "    ::core::iter::Cloned<::core::slice::Iter<i32>>,"
     "    fn(i32) -> ::core::option::Option<#enum_path>> {"
     "  self.#field.iter().cloned().filter_map(|x| { " VELTO_TO_ENUM " })"
     "}"
     "#[doc = #push_doc]"
     "pub fn #push(&mut self, value: #enum_path) { self.#field.push(value as i32); }",
     kGetDoc | kGet | kEnumPath | kField | kPushDoc | kPush},
    {"#[doc = #get_doc]"
     "pub fn #get(&self) -> #ref_type {"
     "  match self.#field { #some_arm ::core::option::Option::None => #default, }"
     "}",
     kGetDoc | kGet | kRefType | kField | kSomeArm | kDefault},
    {"::core::option::Option::Some(val) => val,", 0},
    {"::core::option::Option::Some(ref val) => &val[..],", 0},
};

#undef VELTO_TO_ENUM

// 5 kinds times 6 operations gives 30, which is also the index of the first helper.
constexpr std::size_t kFragmentCount = Kind::kCount * kOpCount;

// Parses the cells in index order. A text that fails to parse keeps its slot as an error, so later
// templates do not shift and the error belongs to that index alone.
std::vector<Result<Template>> parse_all() {
  std::vector<Result<Template>> parsed;
  parsed.reserve(cell_count());
  for (std::size_t i = 0; i < cell_count(); ++i)
    parsed.push_back(Template::parse(cell(i).text));
  return parsed;
}

}  // namespace

// Expects exactly one bit. Zero or a union of several bits equals no single `1u << i` and yields
// the empty string, which the error messages built from it would then show.
const char* var_name(Var var) {
  for (std::size_t i = 0; i < kVarCount; ++i) {
    if (var == (1u << i)) return kVarNames[i];
  }
  return "";
}

// Taken from the helper table itself, so a new helper is counted and parsed without a change here:
// 30 fragments and 11 helpers make 41.
std::size_t cell_count() {
  return kFragmentCount + std::size(kHelpers);
}

// `index` must be below `cell_count()`. Index 14 is row 14 / 6 = 2 and column 14 % 6 = 2, the
// `EncodedLen` fragment of `Required`; index 32 is past the fragments and is helper 32 - 30 = 2,
// `AssignOwned`.
const Cell& cell(std::size_t index) {
  if (index < kFragmentCount) return kFragments[index / kOpCount][index % kOpCount];
  return kHelpers[index - kFragmentCount];
}

// Relies on the numeric order of both enums matching the rows and columns of `kFragments`:
// `Required` (2) with `EncodedLen` (2) is 2 * 6 + 2 = 14.
std::size_t fragment_index(Kind::Value kind, Op op) {
  return static_cast<std::size_t>(kind) * kOpCount + static_cast<std::size_t>(op);
}

// The enum's order must match `kHelpers`, since nothing else ties a helper to its text:
// `AssignOwned` (2) is 30 + 2 = 32.
std::size_t helper_index(Helper helper) {
  return kFragmentCount + static_cast<std::size_t>(helper);
}

const Result<Template>& parsed_cell(std::size_t index) {
  // A function-local static is initialized once, even when several threads arrive together. The
  // vector is not changed afterwards, so the returned references stay valid.
  static const std::vector<Result<Template>> parsed = parse_all();
  return parsed[index];
}

// Works from the cell's declared set, not from the placeholders in its text, so the two must be
// edited together. For a plain field's `Clear` the set is `kReset` alone, and the one binding made
// is `reset`.
Result<TokenStream> expand(std::size_t index, const Variables& variables) {
  std::vector<syntax::Binding> bindings;
  const std::uint32_t vars = cell(index).vars;
  for (std::size_t i = 0; i < kVarCount; ++i) {
    const auto var = static_cast<Var>(1u << i);
    // Skipping is more than a saving: a source answers an error for variables it does not know,
    // and may dereference a default that the repeated kinds lack.
    if ((vars & var) == 0) continue;
    VELTO_TRY(tokens, variables.get(var));
    bindings.push_back({kVarNames[i], std::move(tokens)});
  }
  return syntax::fill(parsed_cell(index), std::move(bindings));
}

}  // namespace velto::field::scalar
