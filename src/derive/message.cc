// The Message derive: reads the struct, builds one field record per field, orders the fields
// by tag, rejects a tag used twice, and joins the records' fragments into the `Message`,
// `Default` and `Debug` implementations and the accessor methods. A field marked
// `#[velto(unknown_fields)]` is set aside before the field model is asked: it keeps what the
// other fields do not take, and its fragments follow theirs.
#include <algorithm>
#include <string>
#include <utility>

#include "derive/bounds.h"
#include "derive/derives.h"
#include "derive/diagnostics.h"
#include "derive/json.h"
#include "derive/parts.h"
#include "field/attr_record.h"
#include "field/codec.h"
#include "field/field.h"
#include "field/runtime_paths.h"
#include "field/tag_pattern.h"
#include "field/text_name.h"
#include "field/type_fit.h"
#include "field/unknown_fields.h"
#include "syntax/parser.h"
#include "syntax/printer.h"
#include "syntax/quote.h"

namespace velto {

using syntax::Error;
using syntax::fill;

// This file's helpers, in a namespace of its own: anonymous namespaces of several files merge
// when the build script compiles them as one translation unit.
namespace message_derive {
namespace {

// One field of the struct: the tokens that name it (`name`, or `0` for a positional field)
// and its record.
struct MessageField {
  TokenStream access;
  field::Field record;
  std::uint32_t smallest_tag;
  // The last identifier of the field's type, which names a group in the text format.
  std::string type_name;
};

// Where an error about the field stands when nothing nearer is known: its first `velto`
// attribute, else its name, else its type.
syntax::Place field_place(const syntax::FieldDecl& field) {
  return declared_at(field.attrs,
                     field.ident ? syntax::place_of(*field.ident) : syntax::place_of(field.ty));
}

TokenStream access_tokens(const syntax::FieldDecl& field, std::size_t position) {
  if (field.ident) return syntax::single(*field.ident);
  return syntax::single(syntax::int_literal(position, ""));
}

std::uint32_t max_tag(const std::vector<std::uint32_t>& tags) {
  return *std::max_element(tags.begin(), tags.end());
}

std::uint32_t min_tag(const std::vector<std::uint32_t>& tags) {
  return *std::min_element(tags.begin(), tags.end());
}

// The field's record from its attribute record, or nothing for the field marked
// `#[velto(unknown_fields)]`; with diagnostics, an error when its type does not fit its kind.
Result<Maybe<field::Field>> read_message_record([[maybe_unused]] const syntax::FieldDecl& decl,
                                                const Result<field::AttrRecord>& attrs,
                                                std::uint32_t inferred_tag,
                                                [[maybe_unused]] const Diagnostics* more) {
  if (!attrs.ok()) return attrs.error();
  VELTO_TRY(marked, field::unknown_fields::is_marked(attrs.value()));
  if (marked) return Maybe<field::Field>();
  VELTO_TRY(record, field::Field::new_field(attrs.value(), inferred_tag));
  if (record.tags().empty()) return Error("oneof field has an empty tags list");
#ifdef VELTO_WITH_DIAGNOSTICS
  if (more) VELTO_CHECK(field::check_type_fit(record.expected_type(), decl.ty));
#endif
  return Maybe<field::Field>(std::move(record));
}

// The field marked `#[velto(unknown_fields)]`: its access tokens, and where it was declared,
// as the number of message fields declared before it.
struct UnknownField {
  TokenStream access;
  std::size_t position;
};

// The struct's fields: the message fields in declaration order, and the unknown-fields fields
// (one at most, which `check_single_unknown_field` enforces).
struct StructFields {
  std::vector<MessageField> declared;
  std::vector<UnknownField> unknown;

  const UnknownField* unknown_field() const { return unknown.empty() ? nullptr : &unknown[0]; }
};

// The field records in declaration order, each asked for with the inferred tag: 1 for the
// first field, then one more than the largest tag of the field just read. An unknown-fields
// field is set aside and offered no tag. With diagnostics every field is read, whatever the
// fields before it answered, and each field's type is checked against its kind.
Result<StructFields> read_message_fields(const syntax::DeriveInput& item, ItemErrors& errors) {
  StructFields fields;
  fields.declared.reserve(item.fields.size());
  Diagnostics* more = errors.more();
  std::uint32_t inferred_tag = 1;
  for (std::size_t i = 0; i < item.fields.size(); ++i) {
    const syntax::FieldDecl& decl = item.fields[i];
    TokenStream access = access_tokens(decl, i);
    Result<field::AttrRecord> attrs = field::AttrRecord::of_attrs(decl.attrs);
    Result<Maybe<field::Field>> read = read_message_record(decl, attrs, inferred_tag, more);
    if (!read.ok()) {
      std::string where = syntax::print(item.ident) + "." + syntax::print(access);
      Error error("invalid message field " + where, read.take_error());
      if (errors.stop_at(std::move(error.at(field_place(decl))))) break;
#ifdef VELTO_WITH_DIAGNOSTICS
      if (more && attrs.ok()) add_word_hints(attrs.value(), *more);
#endif
      continue;
    }
    if (!read.value()) {
      fields.unknown.push_back({std::move(access), fields.declared.size()});
      continue;
    }
    const std::vector<std::uint32_t>& tags = read.value()->tags();
    inferred_tag = max_tag(tags) + 1;
    std::uint32_t smallest = min_tag(tags);
    fields.declared.push_back(
        {std::move(access), std::move(*read.value()), smallest, field::last_type_ident(decl.ty)});
  }
  VELTO_CHECK(errors.status());
  return fields;
}

syntax::Status check_single_unknown_field(const syntax::DeriveInput& item,
                                          const StructFields& fields) {
  if (fields.unknown.size() < 2) return syntax::success();
  return Error("message " + syntax::print(item.ident) +
               " has multiple fields marked unknown_fields");
}

// Calls `known(field)` for every message field and `unknown(field)` for the unknown-fields
// field, in declaration order; the first error ends the walk.
template <typename Known, typename Unknown>
syntax::Status in_declaration_order(const StructFields& fields, Known known, Unknown unknown) {
  const UnknownField* kept = fields.unknown_field();
  for (std::size_t i = 0; i <= fields.declared.size(); ++i) {
    if (kept && kept->position == i) VELTO_CHECK(unknown(*kept));
    if (i < fields.declared.size()) VELTO_CHECK(known(fields.declared[i]));
  }
  return syntax::success();
}

// The fields in field order: sorted by smallest tag, equal tags keeping declaration order.
std::vector<const MessageField*> field_order(const std::vector<MessageField>& fields) {
  std::vector<std::uint32_t> tags;
  tags.reserve(fields.size());
  for (const MessageField& f : fields)
    tags.push_back(f.smallest_tag);
  std::vector<const MessageField*> order;
  order.reserve(fields.size());
  for (std::size_t i : stable_order(tags))
    order.push_back(&fields[i]);
  return order;
}

syntax::Status check_unique_field_tags(const syntax::DeriveInput& item,
                                       const std::vector<const MessageField*>& order) {
  std::vector<std::uint32_t> tags;
  for (const MessageField* f : order) {
    for (std::uint32_t tag : f->record.tags())
      tags.push_back(tag);
  }
  Maybe<std::uint32_t> repeated = first_repeated(tags);
  if (!repeated) return syntax::success();
  return Error("message " + syntax::print(item.ident) + " has multiple fields with tag " +
               std::to_string(*repeated));
}

Result<TokenStream> self_place(const TokenStream& access) {
  return fill(VELTO_TEMPLATE("self.#field"), {{"field", access}});
}

// The tags that select the field's arm, with the guard that a long list's lookup needs; in a
// struct that keeps unknown fields, the field's own guard too, if it has one, so that the tags
// it cannot take fall to the catch-all arm.
Result<TokenStream> arm_pattern(const field::Field& record, bool keeps_unknown) {
  VELTO_TRY(tags, field::tag_pattern(record.tags()));
  Maybe<TokenStream> guard;
  if (keeps_unknown) {
    VELTO_TRY(field_guard, record.merge_guard());
    guard = std::move(field_guard);
  }
  TokenStream pattern = std::move(tags.pattern);
  if (!tags.guard && !guard) return pattern;
  pattern.push_back(syntax::TokenTree::ident("if"));
  if (tags.guard) syntax::append(pattern, std::move(*tags.guard));
  if (tags.guard && guard) {
    pattern.push_back(syntax::TokenTree::punct('&', syntax::Spacing::Joint));
    pattern.push_back(syntax::TokenTree::punct('&'));
  }
  if (guard) syntax::append(pattern, std::move(*guard));
  return pattern;
}

// The merge fragment on `value`; in a struct that keeps unknown fields, the field's own form
// for it when it has one.
Result<TokenStream> merge_fragment(const field::Field& record, const UnknownField* unknown) {
  TokenStream value = syntax::single(syntax::TokenTree::ident("value"));
  if (unknown) {
    VELTO_TRY(place, fill(VELTO_TEMPLATE("&mut self.#field"), {{"field", unknown->access}}));
    VELTO_TRY(keeping, record.merge_keeping_unknown(value, place));
    if (keeping) return std::move(*keeping);
  }
  return record.merge(value);
}

// The arm of a field: its tags select it, and `in_field` names the field in the merge
// fragment's error.
Result<TokenStream> message_merge_arm(const MessageField& f, const UnknownField* unknown) {
  const bool keeps_unknown = unknown != nullptr;
  VELTO_TRY(merge, merge_fragment(f.record, unknown));
  VELTO_TRY(pattern, arm_pattern(f.record, keeps_unknown));
  return fill(VELTO_TEMPLATE(R"(
      #tags => {
        let mut value = &mut self.#field;
        in_field(#merge, stringify!(#field))
      },)"),
              {{"tags", std::move(pattern)}, {"field", f.access}, {"merge", std::move(merge)}});
}

// The bodies of the four `Message` functions, built in field order, and the catch-all arm's
// expression.
struct MessageBodies {
  TokenStream encode;
  TokenStream arms;
  TokenStream catch_all;
  TokenStream lengths;
  TokenStream clears;

  // The statements that add a field's length to `len`: one per field, so that the body's
  // nesting does not grow with the field count, as a chain of `+` would.
  void add_length(TokenStream length) { syntax::append(lengths, std::move(length)); }
  void add_clear(TokenStream clear) {
    syntax::append(clears, std::move(clear));
    clears.push_back(syntax::TokenTree::punct(';'));
  }
};

// The unknown-fields field's part, after the message fields': it writes, counts and clears
// last.
syntax::Status add_unknown_field(MessageBodies& bodies, const UnknownField& unknown) {
  VELTO_TRY(place, self_place(unknown.access));
  VELTO_TRY(encode, field::unknown_fields::encode(place));
  VELTO_TRY(length, field::unknown_fields::encoded_len(place));
  VELTO_TRY(clear, field::unknown_fields::clear(place));
  syntax::append(bodies.encode, std::move(encode));
  bodies.add_length(std::move(length));
  bodies.add_clear(std::move(clear));
  return syntax::success();
}

// What a tag that no arm takes does: the unknown-fields field keeps it, else it is skipped.
Result<TokenStream> catch_all(const UnknownField* unknown) {
  if (unknown) {
    VELTO_TRY(place, self_place(unknown->access));
    return field::unknown_fields::merge(place);
  }
  return fill(VELTO_TEMPLATE("::velto::encoding::skip_field(wire_type, tag, buf, ctx)"), {});
}

// The fields' fragments, in the order given.
Result<MessageBodies> field_bodies(const std::vector<const MessageField*>& fields,
                                   const UnknownField* unknown) {
  MessageBodies bodies;
  for (const MessageField* f : fields) {
    VELTO_TRY(place, self_place(f->access));
    VELTO_TRY(encode, f->record.encode(place));
    VELTO_TRY(arm, message_merge_arm(*f, unknown));
    VELTO_TRY(length, f->record.encoded_len(place));
    VELTO_TRY(clear, f->record.clear(place));
    syntax::append(bodies.encode, std::move(encode));
    syntax::append(bodies.arms, std::move(arm));
    bodies.add_length(std::move(length));
    bodies.add_clear(std::move(clear));
  }
  VELTO_TRY(rest, catch_all(unknown));
  bodies.catch_all = std::move(rest);
  return bodies;
}

// The parts of `all`, each of at most `part_size` elements.
template <typename T>
std::vector<std::vector<T>> in_parts(const std::vector<T>& all) {
  std::vector<std::vector<T>> parts;
  for (const auto& range : part_ranges(all.size())) {
    parts.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(range.first),
                       all.begin() + static_cast<std::ptrdiff_t>(range.second));
  }
  return parts;
}

// The struct's name, and the one function through which every arm names its field in an
// error: a closure per arm would cost the compiler a body per field. The test of the result
// is inlined into every arm and the naming kept out of line, so that a field read without
// error costs one branch rather than a call.
Result<TokenStream> merge_items(const syntax::DeriveInput& item) {
  return fill(VELTO_TEMPLATE(R"(
      const STRUCT_NAME: &'static str = stringify!(#ident);
      #[inline]
      fn in_field(result: ::core::result::Result<(), ::velto::DecodeError>, field: &'static str)
          -> ::core::result::Result<(), ::velto::DecodeError> {
        match result {
          ::core::result::Result::Ok(()) => ::core::result::Result::Ok(()),
          ::core::result::Result::Err(error) => ::core::result::Result::Err(named(error, field)),
        }
      }
      #[cold]
      #[inline(never)]
      fn named(mut error: ::velto::DecodeError, field: &'static str) -> ::velto::DecodeError {
        error.push(STRUCT_NAME, field);
        error
      })"),
              {{"ident", syntax::single(item.ident)}});
}

std::vector<std::uint32_t> part_tags(const std::vector<const MessageField*>& fields) {
  std::vector<std::uint32_t> tags;
  for (const MessageField* f : fields)
    for (std::uint32_t tag : f->record.tags())
      tags.push_back(tag);
  return tags;
}

// The `__velto_..._INDEX` methods of one part of the fields, and what the `Message` functions
// do to call them: add to `calls`, whose arm routes the part's tags to its merge method.
syntax::Status add_part(const syntax::DeriveInput& item,
                        const std::vector<const MessageField*>& part, std::size_t index,
                        const UnknownField* unknown, MessageBodies& calls, TokenStream& methods) {
  VELTO_TRY(bodies, field_bodies(part, unknown));
  VELTO_TRY(items, merge_items(item));
  TokenStream encode = part_method("encode", index);
  TokenStream merge = part_method("merge", index);
  TokenStream length = part_method("encoded_len", index);
  TokenStream clear = part_method("clear", index);
  VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE(R"(
      #[inline]
      #[allow(unused_variables)]
      fn #encode(&self, buf: &mut impl ::velto::bytes::BufMut,
          lengths: &mut impl ::velto::encoding::length_cache::LengthSource) { #encode_body }
      fn #merge(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
          buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
          -> ::core::result::Result<(), ::velto::DecodeError> {
        #merge_items
        match tag { #arms _ => #catch_all, }
      }
      #[inline]
      #[allow(unused_variables)]
      fn #length(&self, lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        let mut len = 0; #lengths len
      }
      fn #clear(&mut self) { #clears })"),
                                methods,
                                {{"encode", encode},
                                 {"encode_body", std::move(bodies.encode)},
                                 {"merge", merge},
                                 {"merge_items", std::move(items)},
                                 {"arms", std::move(bodies.arms)},
                                 {"catch_all", std::move(bodies.catch_all)},
                                 {"length", length},
                                 {"lengths", std::move(bodies.lengths)},
                                 {"clear", clear},
                                 {"clears", std::move(bodies.clears)}}));
  VELTO_TRY(tags, field::tag_pattern(part_tags(part)));
  TokenStream pattern = std::move(tags.pattern);
  if (tags.guard) {
    pattern.push_back(syntax::TokenTree::ident("if"));
    syntax::append(pattern, std::move(*tags.guard));
  }
  VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("self.#encode(buf, lengths);"), calls.encode,
                                {{"encode", std::move(encode)}}));
  VELTO_CHECK(
      syntax::fill_into(VELTO_TEMPLATE("#pattern => self.#merge(tag, wire_type, buf, ctx),"),
                        calls.arms, {{"pattern", std::move(pattern)}, {"merge", merge}}));
  VELTO_TRY(length_call,
            fill(VELTO_TEMPLATE("len += self.#length(lengths);"), {{"length", length}}));
  calls.add_length(std::move(length_call));
  VELTO_TRY(clear_call, fill(VELTO_TEMPLATE("self.#clear()"), {{"clear", clear}}));
  calls.add_clear(std::move(clear_call));
  return syntax::success();
}

// The bodies of the four `Message` functions: the fields' fragments, or, for a struct of more
// than `part_size` fields, the calls of the parts' methods, which go to `methods`. The
// unknown-fields field's part comes last either way.
Result<MessageBodies> message_bodies(const syntax::DeriveInput& item,
                                     const std::vector<const MessageField*>& order,
                                     const UnknownField* unknown, TokenStream& methods) {
  MessageBodies bodies;
  if (order.size() <= part_size) {
    VELTO_TRY(fields, field_bodies(order, unknown));
    bodies = std::move(fields);
  } else {
    std::vector<std::vector<const MessageField*>> parts = in_parts(order);
    for (std::size_t i = 0; i < parts.size(); ++i)
      VELTO_CHECK(add_part(item, parts[i], i, unknown, bodies, methods));
    VELTO_TRY(rest, catch_all(unknown));
    bodies.catch_all = std::move(rest);
  }
  if (unknown) VELTO_CHECK(add_unknown_field(bodies, *unknown));
  return bodies;
}

// The fields' compile-time checks. A check that names no generic arguments is a constant item
// of its own, `const _: () = CHECK;`, which the compiler evaluates whether the message is used
// or not, `cargo check` included. The others go into one hidden constant of the message's
// implementation, which `merge_field` evaluates, so that they are checked wherever the message
// is decoded.
struct TagChecks {
  TokenStream items;
  TokenStream generic;
};

Result<TagChecks> tag_checks(const syntax::DeriveInput& item,
                             const std::vector<const MessageField*>& order) {
  TagChecks checks;
  std::string message = syntax::print(item.ident);
  for (const MessageField* f : order) {
    VELTO_TRY(check, f->record.tag_check(message, syntax::print(f->access)));
    if (!check) continue;
    if (check->generic) {
      VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("#check;"), checks.generic,
                                    {{"check", std::move(check->expression)}}));
    } else {
      VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("const _: () = #check;"), checks.items,
                                    {{"check", std::move(check->expression)}}));
    }
  }
  return checks;
}

// The hidden constant of the generic checks, and the statement of `merge_field` that
// evaluates it; nothing when there are none.
struct GenericCheck {
  TokenStream item;
  TokenStream use;
};

Result<GenericCheck> generic_check(const syntax::DeriveInput& item, TokenStream checks) {
  if (checks.empty()) return GenericCheck{};
  VELTO_TRY(constant, fill(VELTO_TEMPLATE(R"(
      #[doc(hidden)]
      const __VELTO_TAG_CHECKS: () = { #checks };)"),
                           {{"checks", std::move(checks)}}));
  VELTO_TRY(inherent, impl_item(item, TokenStream{}, std::move(constant)));
  VELTO_TRY(use, fill(VELTO_TEMPLATE("let () = Self::__VELTO_TAG_CHECKS;"), {}));
  return GenericCheck{std::move(inherent), std::move(use)};
}

// `0` for a struct without fields; else the sum of the fields' lengths, added up statement by
// statement.
Result<TokenStream> encoded_len_body(TokenStream lengths) {
  if (lengths.empty()) return syntax::single(syntax::int_literal(0, ""));
  return fill(VELTO_TEMPLATE("let mut len = 0; #lengths len"), {{"lengths", std::move(lengths)}});
}

// The `Message` implementation; the methods of the parts of a large struct go to `methods`.
Result<TokenStream> message_impl(const syntax::DeriveInput& item,
                                 const std::vector<const MessageField*>& order,
                                 const UnknownField* unknown, TokenStream check_use,
                                 TokenStream& methods) {
  VELTO_TRY(bodies, message_bodies(item, order, unknown, methods));
  // The arms name their fields, unless they are the parts' calls.
  TokenStream merge_context;
  if (!order.empty() && order.size() <= part_size) {
    VELTO_TRY(items, merge_items(item));
    merge_context = std::move(items);
  }
  VELTO_TRY(length_body, encoded_len_body(std::move(bodies.lengths)));
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      #[inline]
      fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) {
        self.encode_raw_in(buf, &mut ::velto::encoding::length_cache::Fresh)
      }
      #[allow(unused_variables)]
      fn encode_raw_in(&self, buf: &mut impl ::velto::bytes::BufMut,
          lengths: &mut impl ::velto::encoding::length_cache::LengthSource) { #encode }
      #[allow(unused_variables)]
      fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
          buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
          -> ::core::result::Result<(), ::velto::DecodeError> {
        #merge_context
        #check_use
        match tag { #arms _ => #catch_all, }
      }
      #[inline]
      fn encoded_len(&self) -> usize {
        self.encoded_len_in(&mut ::velto::encoding::length_cache::Unrecorded)
      }
      #[inline]
      #[allow(unused_variables)]
      fn encoded_len_in(&self,
          lengths: &mut impl ::velto::encoding::length_cache::LengthSink) -> usize {
        #length_body
      }
      fn clear(&mut self) { #clears })"),
                       {{"encode", std::move(bodies.encode)},
                        {"merge_context", std::move(merge_context)},
                        {"check_use", std::move(check_use)},
                        {"arms", std::move(bodies.arms)},
                        {"catch_all", std::move(bodies.catch_all)},
                        {"length_body", std::move(length_body)},
                        {"clears", std::move(bodies.clears)}}));
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::Message"), {}));
  return impl_item(item, std::move(trait), std::move(body));
}

// `FIELD: VALUE,` for a named field, `VALUE,` for a positional one.
void append_default(TokenStream& values, const TokenStream* access, TokenStream value) {
  if (access) {
    syntax::append(values, *access);
    values.push_back(syntax::TokenTree::punct(':'));
  }
  syntax::append(values, std::move(value));
  values.push_back(syntax::TokenTree::punct(','));
}

Result<TokenStream> empty_unknown_fields() {
  return fill(VELTO_TEMPLATE("::core::default::Default::default()"), {});
}

// `STRUCT { FIELD: DEFAULT, ... }` in field order, the unknown-fields field last, for named
// fields; `STRUCT(DEFAULT, ...)` in declaration order for positional ones; the unit value for
// a unit struct.
Result<TokenStream> message_default_body(const syntax::DeriveInput& item,
                                         const StructFields& fields,
                                         const std::vector<const MessageField*>& order) {
  TokenStream ident = syntax::single(item.ident);
  TokenStream values;
  if (item.form == syntax::FieldForm::Named) {
    for (const MessageField* f : order) {
      VELTO_TRY(value, f->record.default_value());
      append_default(values, &f->access, std::move(value));
    }
    if (const UnknownField* unknown = fields.unknown_field()) {
      VELTO_TRY(value, empty_unknown_fields());
      append_default(values, &unknown->access, std::move(value));
    }
    ident.push_back(syntax::TokenTree::group(syntax::Delimiter::Brace, std::move(values)));
    return ident;
  }
  if (item.form == syntax::FieldForm::Unit) return ident;
  VELTO_CHECK(in_declaration_order(
      fields,
      [&](const MessageField& f) -> syntax::Status {
        VELTO_TRY(value, f.record.default_value());
        append_default(values, nullptr, std::move(value));
        return syntax::success();
      },
      [&](const UnknownField&) -> syntax::Status {
        VELTO_TRY(value, empty_unknown_fields());
        append_default(values, nullptr, std::move(value));
        return syntax::success();
      }));
  ident.push_back(syntax::TokenTree::group(syntax::Delimiter::Parenthesis, std::move(values)));
  return ident;
}

Result<TokenStream> message_default_impl(const syntax::DeriveInput& item,
                                         const StructFields& fields,
                                         const std::vector<const MessageField*>& order) {
  VELTO_TRY(value, message_default_body(item, fields, order));
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::core::default::Default"), {}));
  VELTO_TRY(body,
            fill(VELTO_TEMPLATE("fn default() -> Self { #value }"), {{"value", std::move(value)}}));
  return impl_item(item, std::move(trait), std::move(body));
}

// `builder.field(stringify!(FIELD), &WRAPPER);`: one statement per field on the one builder,
// each borrow of it ending with its statement.
Result<TokenStream> field_debug_statement(bool named, const MessageField& f) {
  VELTO_TRY(place, self_place(f.access));
  VELTO_TRY(wrapper, f.record.debug(place));
  if (named) {
    return fill(VELTO_TEMPLATE("builder.field(stringify!(#field), &#wrapper);"),
                {{"wrapper", std::move(wrapper)}, {"field", f.access}});
  }
  return fill(VELTO_TEMPLATE("builder.field(&#wrapper);"), {{"wrapper", std::move(wrapper)}});
}

// The unknown-fields field is shown only when it holds some field.
Result<TokenStream> unknown_debug_statement(bool named, const UnknownField& unknown) {
  VELTO_TRY(place, self_place(unknown.access));
  VELTO_TRY(empty, field::unknown_fields::is_empty(place));
  if (named) {
    return fill(VELTO_TEMPLATE(R"(
        if !#empty { builder.field(stringify!(#field), &#place); })"),
                {{"empty", std::move(empty)}, {"field", unknown.access}, {"place", place}});
  }
  return fill(VELTO_TEMPLATE("if !#empty { builder.field(&#place); }"),
              {{"empty", std::move(empty)}, {"place", place}});
}

// One statement per message field and one `if` statement for the unknown-fields field, in
// declaration order.
Result<std::vector<TokenStream>> message_debug_statements(const syntax::DeriveInput& item,
                                                          const StructFields& fields) {
  bool named = item.form == syntax::FieldForm::Named;
  std::vector<TokenStream> statements;
  VELTO_CHECK(in_declaration_order(
      fields,
      [&](const MessageField& f) -> syntax::Status {
        VELTO_TRY(statement, field_debug_statement(named, f));
        statements.push_back(std::move(statement));
        return syntax::success();
      },
      [&](const UnknownField& unknown) -> syntax::Status {
        VELTO_TRY(statement, unknown_debug_statement(named, unknown));
        statements.push_back(std::move(statement));
        return syntax::success();
      }));
  return statements;
}

// The statements of `fmt`: those of the fields, or, for more than `part_size` of them, the
// calls of the methods `__velto_debug_INDEX` that hold them, which go to `methods`.
Result<TokenStream> debug_body(const syntax::DeriveInput& item, std::vector<TokenStream> statements,
                               TokenStream& methods) {
  TokenStream body;
  if (statements.size() <= part_size) {
    for (TokenStream& statement : statements)
      syntax::append(body, std::move(statement));
    return body;
  }
  const char* builder = item.form == syntax::FieldForm::Named ? "DebugStruct" : "DebugTuple";
  std::vector<std::vector<TokenStream>> parts = in_parts(statements);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    TokenStream part;
    for (TokenStream& statement : parts[i])
      syntax::append(part, std::move(statement));
    TokenStream name = part_method("debug", i);
    VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE(R"(
        fn #name(&self, builder: &mut ::core::fmt::#builder<'_, '_>) { #part })"),
                                  methods,
                                  {{"name", name},
                                   {"builder", syntax::single(syntax::TokenTree::ident(builder))},
                                   {"part", std::move(part)}}));
    VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("self.#name(&mut builder);"), body,
                                  {{"name", std::move(name)}}));
  }
  return body;
}

Result<TokenStream> message_debug_impl(const syntax::DeriveInput& item, const StructFields& fields,
                                       TokenStream& methods) {
  VELTO_TRY(statements, message_debug_statements(item, fields));
  VELTO_TRY(body_statements, debug_body(item, std::move(statements), methods));
  const char* builder = item.form == syntax::FieldForm::Named ? "debug_struct" : "debug_tuple";
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::core::fmt::Debug"), {}));
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      fn fmt(&self, f: &mut ::core::fmt::Formatter) -> ::core::fmt::Result {
        let mut builder = f.#builder(stringify!(#ident));
        #statements
        builder.finish()
      })"),
                       {{"builder", syntax::single(syntax::TokenTree::ident(builder))},
                        {"ident", syntax::single(item.ident)},
                        {"statements", std::move(body_statements)}}));
  return impl_item(item, std::move(trait), std::move(body));
}

// The implementation that holds the methods of a large struct's parts, or nothing.
Result<TokenStream> parts_impl(const syntax::DeriveInput& item, TokenStream methods) {
  if (methods.empty()) return TokenStream{};
  return impl_item(item, TokenStream{}, std::move(methods));
}

// The accessor implementation, or nothing when no field has methods.
Result<TokenStream> accessor_impl(const syntax::DeriveInput& item,
                                  const std::vector<const MessageField*>& order) {
  TokenStream methods;
  for (const MessageField* f : order) {
    VELTO_TRY(field_methods, f->record.methods(f->access));
    if (field_methods) syntax::append(methods, std::move(*field_methods));
  }
  if (methods.empty()) return TokenStream{};
  VELTO_TRY(accessors, impl_item(item, TokenStream{}, std::move(methods)));
  return fill(VELTO_TEMPLATE("#[allow(dead_code)] #accessors"),
              {{"accessors", std::move(accessors)}});
}

#ifdef VELTO_WITH_TEXT
// The field's name in the text format: its `proto_name` item, else the one its identifier
// gives; a group's type name where that name is the type's in lowercase.
std::string text_name(const MessageField& f) {
  std::string name = f.record.proto_name() ? *f.record.proto_name()
                                           : field::inferred_field_name(syntax::print(f.access));
  return field::text_field_name(std::move(name), f.record.text_named_by_type(), f.type_name);
}

// The text format's statements and match arms of the fields, in field order.
struct TextBodies {
  TokenStream prints;
  TokenStream arms;
  TokenStream variant_merges;
};

syntax::Status add_text_field(TextBodies& bodies, const MessageField& f) {
  VELTO_TRY(place, self_place(f.access));
  VELTO_TRY(print, f.record.fragment(field::Operation::TextPrint, place));
  if (f.record.text_named_by_variants()) {
    syntax::append(bodies.prints, std::move(print));
    VELTO_TRY(mutable_place, fill(VELTO_TEMPLATE("&mut self.#field"), {{"field", f.access}}));
    VELTO_TRY(merge, f.record.fragment(field::Operation::TextMerge, mutable_place));
    return syntax::fill_into(VELTO_TEMPLATE(R"(
        if let ::core::option::Option::Some(result) = #merge { return result; })"),
                             bodies.variant_merges, {{"merge", std::move(merge)}});
  }
  const std::string written = text_name(f);
  TokenStream name = syntax::single(syntax::string_literal(written));
  VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("{ let name: &str = #name; #print }"), bodies.prints,
                                {{"name", std::move(name)}, {"print", std::move(print)}}));
  VELTO_TRY(merge, f.record.fragment(field::Operation::TextMerge,
                                     syntax::single(syntax::TokenTree::ident("value"))));
  return syntax::fill_into(VELTO_TEMPLATE(R"(
      #names => { let value = &mut self.#field; #merge },)"),
                           bodies.arms,
                           {{"names", f.record.text_name_pattern(written)},
                            {"field", f.access},
                            {"merge", std::move(merge)}});
}

// The names of `#[velto(reserved_names = "a, b")]` on the struct: fields that the message
// once had, which the text format reads and drops.
Result<std::vector<std::string>> reserved_names(const std::vector<syntax::Attribute>& attrs) {
  std::vector<std::string> names;
  for (const syntax::Attribute& attr : attrs) {
    if (attr.meta.form != syntax::Meta::Form::List || !attr.meta.path.is_ident("velto")) continue;
    VELTO_TRY(items, field::velto_attrs({attr}));
    for (const field::Meta& meta : items) {
      if (!meta.path.is_ident("reserved_names")) continue;
      if (meta.form != syntax::Meta::Form::NameValue ||
          meta.value.kind != syntax::Expr::Kind::Lit ||
          meta.value.lit.kind != syntax::Lit::Kind::Str) {
        return Error("invalid reserved_names attribute: " + syntax::print(meta.tokens));
      }
      std::string_view list = meta.value.lit.value;
      while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view name = field::trim(list.substr(0, comma));
        if (!name.empty()) names.emplace_back(name);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      }
    }
  }
  return names;
}

// `"a" | "b" => p.skip_value(),`: the reserved names' arm, or nothing without any.
Result<TokenStream> reserved_arm(const syntax::DeriveInput& item) {
  VELTO_TRY(names, reserved_names(item.attrs));
  if (names.empty()) return TokenStream{};
  TokenStream pattern;
  for (const std::string& name : names) {
    if (!pattern.empty()) pattern.push_back(syntax::TokenTree::punct('|'));
    pattern.push_back(syntax::string_literal(name));
  }
  return fill(VELTO_TEMPLATE("#names => p.skip_value(),"), {{"names", std::move(pattern)}});
}

// `::velto::text::TextFormat`: the fields in field order, then the unknown fields; a reserved
// name is read and dropped, and a name that no field has is an error naming the struct.
Result<TokenStream> text_impl(const syntax::DeriveInput& item,
                              const std::vector<const MessageField*>& order,
                              const UnknownField* unknown) {
  TextBodies bodies;
  VELTO_TRY(reserved, reserved_arm(item));
  syntax::append(bodies.arms, std::move(reserved));
  for (const MessageField* f : order)
    VELTO_CHECK(add_text_field(bodies, *f));
  if (unknown) {
    VELTO_TRY(place, self_place(unknown->access));
    VELTO_CHECK(syntax::fill_into(VELTO_TEMPLATE("::velto::text::unknown::print(p, &#place);"),
                                  bodies.prints, {{"place", std::move(place)}}));
  }
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      #[allow(unused_variables)]
      fn print_text_fields(&self, p: &mut ::velto::text::Printer<'_>) { #prints }
      fn merge_text_field(&mut self, name: &str, p: &mut ::velto::text::Parser<'_>)
          -> ::core::result::Result<(), ::velto::text::ParseError> {
        match name {
          #arms
          _ => {
            #variant_merges
            ::core::result::Result::Err(p.no_field(stringify!(#ident), name))
          }
        }
      })"),
                       {{"prints", std::move(bodies.prints)},
                        {"arms", std::move(bodies.arms)},
                        {"variant_merges", std::move(bodies.variant_merges)},
                        {"ident", syntax::single(item.ident)}}));
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::text::TextFormat"), {}));
  return impl_item(with_bounds(item, runtime::path({"text", "TextFormat"})), std::move(trait),
                   std::move(body));
}
#endif

#ifdef VELTO_WITH_JSON
// The JSON items of the struct, its message fields in declaration order.
Result<TokenStream> message_json(const syntax::DeriveInput& item, const StructFields& fields) {
  std::vector<json::Member> members;
  members.reserve(fields.declared.size());
  for (const MessageField& f : fields.declared)
    members.push_back({f.access, &f.record});
  return json::message_items(item, members);
}
#endif

// The items of the outputs beyond the binary format that `outputs` asks for; the entry frame
// asks only for those that this core was built with.
Result<TokenStream> output_items([[maybe_unused]] const syntax::DeriveInput& item,
                                 [[maybe_unused]] const StructFields& fields,
                                 [[maybe_unused]] const std::vector<const MessageField*>& order,
                                 [[maybe_unused]] const Outputs& outputs) {
  TokenStream items;
#ifdef VELTO_WITH_TEXT
  if (outputs.text && !item_word(item.attrs, "custom_text")) {
    VELTO_TRY(text, text_impl(item, order, fields.unknown_field()));
    syntax::append(items, std::move(text));
  }
#endif
#ifdef VELTO_WITH_JSON
  if (outputs.json) {
    VELTO_TRY(json_items, message_json(item, fields));
    syntax::append(items, std::move(json_items));
  }
#endif
  return items;
}

// The generated items for the parsed struct `item`.

Result<TokenStream> message_items(const syntax::DeriveInput& item, const Outputs& outputs,
                                  Diagnostics* more) {
  bool skip = skip_debug(item.attrs);
  if (item.kind == syntax::DeriveInput::Kind::Enum) {
    return Error("Message can not be derived for an enum");
  }
  if (item.kind == syntax::DeriveInput::Kind::Union) {
    return Error("Message can not be derived for a union");
  }
  ItemErrors errors(more);
#ifdef VELTO_WITH_DIAGNOSTICS
  if (more) {
    check_item_words(item.attrs, {"skip_debug", "custom_json", "custom_text"}, " for message",
                     errors, {"reserved_names"});
  }
#endif
  VELTO_TRY(fields, read_message_fields(item, errors));
  std::vector<const MessageField*> order = field_order(fields.declared);
  VELTO_CHECK(check_unique_field_tags(item, order));
  VELTO_CHECK(check_single_unknown_field(item, fields));

  VELTO_TRY(checks, tag_checks(item, order));
  VELTO_TRY(generic, generic_check(item, std::move(checks.generic)));
  TokenStream part_methods;
  VELTO_TRY(output, message_impl(item, order, fields.unknown_field(), std::move(generic.use),
                                 part_methods));
  VELTO_TRY(default_items, message_default_impl(item, fields, order));
  syntax::append(output, std::move(default_items));
  if (!skip) {
    VELTO_TRY(debug_items, message_debug_impl(item, fields, part_methods));
    syntax::append(output, std::move(debug_items));
  }
  VELTO_TRY(accessors, accessor_impl(item, order));
  syntax::append(output, std::move(accessors));
  syntax::append(output, std::move(checks.items));
  syntax::append(output, std::move(generic.item));
  VELTO_TRY(parts, parts_impl(item, std::move(part_methods)));
  syntax::append(output, std::move(parts));
  VELTO_TRY(outputs_items, output_items(item, fields, order, outputs));
  syntax::append(output, std::move(outputs_items));
  return std::move(output);
}

}  // namespace
}  // namespace message_derive

Result<TokenStream> try_message(const TokenStream& input, const Outputs& outputs,
                                Diagnostics* more) {
  using namespace message_derive;
  VELTO_TRY(item, syntax::parse_derive_input(input));
  return syntax::at(message_items(item, outputs, more), syntax::place_of(item.ident));
}

}  // namespace velto
