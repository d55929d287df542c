// The Message derive: reads the struct, builds one field record per field, orders the fields
// by tag, rejects a tag used twice, and joins the records' fragments into the `Message`,
// `Default` and `Debug` implementations and the accessor methods.
#include <algorithm>
#include <string>
#include <utility>

#include "field/codec.h"
#include "field/mod.h"
#include "lib.h"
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
  // The least of the record's tags, worked out once while the field is read. It is the key
  // `field_order` sorts by: a oneof with tags 5, 2 and 9 is placed as if its tag were 2.
  std::uint32_t smallest_tag;
};

// A positional field has no identifier, so its zero-based index stands in: the second field of a
// tuple struct gives `1`, which `self_place` turns into `self.1`.
TokenStream access_tokens(const syntax::FieldDecl& field, std::size_t position) {
  if (field.ident) return syntax::single(*field.ident);
  return syntax::single(syntax::int_literal(position, ""));
}

// `tags` must not be empty, because `max_element` would then answer `end()`, which must not be
// dereferenced. `read_message_fields` turns an empty list into an error before it calls this.
std::uint32_t max_tag(const std::vector<std::uint32_t>& tags) {
  return *std::max_element(tags.begin(), tags.end());
}

// Has the same precondition as `max_tag`: at least one tag.
std::uint32_t min_tag(const std::vector<std::uint32_t>& tags) {
  return *std::min_element(tags.begin(), tags.end());
}

// The field records in declaration order, each asked for with the inferred tag: 1 for the
// first field, then one more than the largest tag of the field just read.
Result<std::vector<MessageField>> read_message_fields(const syntax::DeriveInput& item) {
  std::vector<MessageField> fields;
  fields.reserve(item.fields.size());
  std::uint32_t inferred_tag = 1;
  for (std::size_t i = 0; i < item.fields.size(); ++i) {
    TokenStream access = access_tokens(item.fields[i], i);
    // The inferred tag is handed over for every field. If the fields so far ended with tag 5, this
    // one is asked for with 6, whatever its own attributes then make of it.
    Result<field::Field> record = field::Field::new_field(item.fields[i].attrs, inferred_tag);
    std::string where = syntax::print(item.ident) + "." + syntax::print(access);
    // The record's own error is wrapped in one that names the place, such as `invalid message
    // field Person.name`, or `Person.0` for a positional field.
    if (!record.ok()) return Error("invalid message field " + where, record.take_error());
    const std::vector<std::uint32_t>& tags = record.value().tags();
    if (tags.empty()) {
      return Error("invalid message field " + where, Error("oneof field has an empty tags list"));
    }
    // Takes the largest tag, not the last one listed: after a oneof with tags 3, 7 and 4 the next
    // field is offered 8.
    inferred_tag = max_tag(tags) + 1;
    // Both results are taken from `tags` before the record is moved into `fields`, since `tags`
    // may refer to storage inside the record.
    std::uint32_t smallest = min_tag(tags);
    fields.push_back({std::move(access), std::move(record.value()), smallest});
  }
  return fields;
}

// The fields in field order: sorted by smallest tag, equal tags keeping declaration order.
std::vector<const MessageField*> field_order(const std::vector<MessageField>& fields) {
  // The pointers lead into `fields`, so that vector must outlive the result and must not grow or
  // be moved from while the order is in use. `try_message` keeps both side by side for this
  // reason.
  std::vector<const MessageField*> order;
  order.reserve(fields.size());
  for (const MessageField& f : fields)
    order.push_back(&f);
  // A plain `std::sort` could swap fields whose smallest tags are equal, and the order would then
  // no longer be settled by the declaration.
  std::stable_sort(order.begin(), order.end(), [](const MessageField* a, const MessageField* b) {
    return a->smallest_tag < b->smallest_tag;
  });
  return order;
}

// Puts the tags of all fields into one list before looking for a repeat, so a oneof's tag is
// compared with those of plain fields as well as with the other tags of the same oneof.
syntax::Status check_unique_field_tags(const syntax::DeriveInput& item,
                                 const std::vector<const MessageField*>& order) {
  std::vector<std::uint32_t> tags;
  for (const MessageField* f : order) {
    for (std::uint32_t tag : f->record.tags())
      tags.push_back(tag);
  }
  std::optional<std::uint32_t> repeated = first_repeated(tags);
  if (!repeated) return syntax::success();
  return Error("message " + syntax::print(item.ident) + " has multiple fields with tag " +
               std::to_string(*repeated));
}

Result<TokenStream> self_place(const MessageField& f) {
  return fill(VELTO_TEMPLATE("self.#field"), {{"field", f.access}});
}

// Joins the field's tags into one match pattern, so that a oneof with tags 4, 5 and 6 gets a
// single arm for `4 | 5 | 6`. The bar goes in front of each tag but the first, which is recognised
// by `out` still being empty.
TokenStream tag_pattern(const field::Field& record) {
  TokenStream out;
  for (std::uint32_t tag : record.tags()) {
    if (!out.empty()) out.push_back(syntax::TokenTree::punct('|'));
    out.push_back(field::tag_literal(tag));
  }
  return out;
}

// Builds the match arm that decodes one field. On failure the generated code pushes the struct and
// field names onto the error before passing it on. The arm uses `STRUCT_NAME`, so it only works
// below the constant that `message_impl` emits.
Result<TokenStream> message_merge_arm(const MessageField& f) {
  // The merge fragment is written against an identifier called `value`; the template below binds
  // that name to `&mut self.#field`. The two spellings have to stay the same.
  VELTO_TRY(merge, f.record.merge(syntax::single(syntax::TokenTree::ident("value"))));
  return fill(VELTO_TEMPLATE(R"(
      #tags => {
        let mut value = &mut self.#field;
        #merge.map_err(|mut error| { error.push(STRUCT_NAME, stringify!(#field)); error })
      },)"),
              {{"tags", tag_pattern(f.record)}, {"field", f.access}, {"merge", std::move(merge)}});
}

// The bodies of the four `Message` functions, built in field order.
struct MessageBodies {
  TokenStream encode;
  TokenStream arms;
  // Every term carries a leading `+`, because the template starts the sum with `0`: two fields
  // give `0 + a + b`, and a struct without fields gives just `0`.
  TokenStream lengths;
  // Each fragment is followed by a `;`, which makes it a statement of its own in the body of
  // `clear`.
  TokenStream clears;
};

// Asks each record for its fragments and appends them to four streams in step, so all four
// functions handle the fields in the same order.
Result<MessageBodies> message_bodies(const std::vector<const MessageField*>& order) {
  MessageBodies bodies;
  for (const MessageField* f : order) {
    // `place` is passed on without a move because three of the calls below need it.
    VELTO_TRY(place, self_place(*f));
    VELTO_TRY(encode, f->record.encode(place));
    VELTO_TRY(arm, message_merge_arm(*f));
    VELTO_TRY(length, f->record.encoded_len(place));
    VELTO_TRY(clear, f->record.clear(place));
    syntax::append(bodies.encode, std::move(encode));
    syntax::append(bodies.arms, std::move(arm));
    bodies.lengths.push_back(syntax::TokenTree::punct('+'));
    syntax::append(bodies.lengths, std::move(length));
    syntax::append(bodies.clears, std::move(clear));
    bodies.clears.push_back(syntax::TokenTree::punct(';'));
  }
  return bodies;
}

Result<TokenStream> message_impl(const syntax::DeriveInput& item,
                                 const std::vector<const MessageField*>& order) {
  VELTO_TRY(bodies, message_bodies(order));
  TokenStream name_const;
  // Only the merge arms mention `STRUCT_NAME`. Without fields there are no arms, so the constant
  // is left out rather than generated unused, and the empty `name_const` adds no tokens to the
  // body.
  if (!order.empty()) {
    VELTO_TRY(constant,
              fill(VELTO_TEMPLATE("const STRUCT_NAME: &'static str = stringify!(#ident);"),
                   {{"ident", syntax::single(item.ident)}}));
    name_const = std::move(constant);
  }
  // The `_` arm passes a tag that belongs to no field to `skip_field`. For a struct without fields
  // it is the only arm, and `encode_raw` has an empty body that never touches `buf`, which is why
  // unused variables are allowed there.
  VELTO_TRY(body, fill(VELTO_TEMPLATE(R"(
      #[allow(unused_variables)]
      fn encode_raw(&self, buf: &mut impl ::velto::bytes::BufMut) { #encode }
      #[allow(unused_variables)]
      fn merge_field(&mut self, tag: u32, wire_type: ::velto::encoding::wire_type::WireType,
          buf: &mut impl ::velto::bytes::Buf, ctx: ::velto::encoding::DecodeContext,)
          -> ::core::result::Result<(), ::velto::DecodeError> {
        #name_const
        match tag { #arms _ => ::velto::encoding::skip_field(wire_type, tag, buf, ctx), }
      }
      #[inline]
      fn encoded_len(&self) -> usize { 0 #lengths }
      fn clear(&mut self) { #clears })"),
                       {{"encode", std::move(bodies.encode)},
                        {"name_const", std::move(name_const)},
                        {"arms", std::move(bodies.arms)},
                        {"lengths", std::move(bodies.lengths)},
                        {"clears", std::move(bodies.clears)}}));
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::velto::Message"), {}));
  return impl_item(item, std::move(trait), std::move(body));
}

// `STRUCT { FIELD: DEFAULT, ... }` in field order for named fields; `STRUCT(DEFAULT, ...)` in
// declaration order for positional ones; the unit value for a unit struct.
Result<TokenStream> message_default_body(const syntax::DeriveInput& item,
                                 const std::vector<MessageField>& declared,
                                 const std::vector<const MessageField*>& order) {
  TokenStream ident = syntax::single(item.ident);
  TokenStream values;
  if (item.form == syntax::FieldForm::Named) {
    // Named initialisers may come in any order in Rust, so field order is fine here.
    for (const MessageField* f : order) {
      VELTO_TRY(value, f->record.default_value());
      syntax::append(values, f->access);
      values.push_back(syntax::TokenTree::punct(':'));
      syntax::append(values, std::move(value));
      values.push_back(syntax::TokenTree::punct(','));
    }
    ident.push_back(syntax::TokenTree::group(syntax::Delimiter::Brace, std::move(values)));
    return ident;
  }
  if (item.form == syntax::FieldForm::Unit) return ident;
  // Positional values are matched by place alone, so they must follow the declaration. If the
  // first field has tag 2 and the second tag 1, tag order would put each default into the other's
  // slot.
  for (const MessageField& f : declared) {
    VELTO_TRY(value, f.record.default_value());
    syntax::append(values, std::move(value));
    values.push_back(syntax::TokenTree::punct(','));
  }
  ident.push_back(syntax::TokenTree::group(syntax::Delimiter::Parenthesis, std::move(values)));
  return ident;
}

Result<TokenStream> message_default_impl(const syntax::DeriveInput& item,
                                 const std::vector<MessageField>& declared,
                                 const std::vector<const MessageField*>& order) {
  VELTO_TRY(value, message_default_body(item, declared, order));
  VELTO_TRY(trait, fill(VELTO_TEMPLATE("::core::default::Default"), {}));
  VELTO_TRY(body, fill(VELTO_TEMPLATE("fn default() -> Self { #value }"),
                       {{"value", std::move(value)}}));
  return impl_item(item, std::move(trait), std::move(body));
}

// One `let builder = ...;;` statement per field, in declaration order.
Result<TokenStream> message_debug_statements(const syntax::DeriveInput& item,
                                     const std::vector<MessageField>& declared) {
  // Chooses the template below: `debug_struct` builders take a field's name and value, while
  // `debug_tuple` builders take the value alone.
  bool named = item.form == syntax::FieldForm::Named;
  TokenStream statements;
  for (const MessageField& f : declared) {
    VELTO_TRY(place, self_place(f));
    VELTO_TRY(wrapper, f.record.debug(place));
    // Each statement shadows `builder` with what `field` returned, so the next statement carries
    // on from there. Only the chosen branch is evaluated, so `wrapper` is moved from once.
    Result<TokenStream> statement =
        named ? fill(VELTO_TEMPLATE(R"(
                    let builder = {
                      let wrapper = #wrapper;
                      builder.field(stringify!(#field), &wrapper)
                    };;)"),
                     {{"wrapper", std::move(wrapper)}, {"field", f.access}})
              : fill(VELTO_TEMPLATE(
                         "let builder = { let wrapper = #wrapper; builder.field(&wrapper) };;"),
                     {{"wrapper", std::move(wrapper)}});
    if (!statement.ok()) return statement.take_error();
    syntax::append(statements, std::move(statement.value()));
  }
  return statements;
}

Result<TokenStream> message_debug_impl(const syntax::DeriveInput& item,
                               const std::vector<MessageField>& declared) {
  VELTO_TRY(statements, message_debug_statements(item, declared));
  // A unit struct also takes the `debug_tuple` path. With no fields added, that builder prints the
  // bare struct name.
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
                        {"statements", std::move(statements)}}));
  return impl_item(item, std::move(trait), std::move(body));
}

// The accessor implementation, or nothing when no field has methods.
Result<TokenStream> accessor_impl(const syntax::DeriveInput& item,
                                  const std::vector<const MessageField*>& order) {
  TokenStream methods;
  for (const MessageField* f : order) {
    VELTO_TRY(field_methods, f->record.methods(f->access));
    // A record may answer that it has no accessors; such a field adds nothing to the block.
    if (field_methods) syntax::append(methods, std::move(*field_methods));
  }
  // Answering an empty stream lets `try_message` append the result without a special case, and no
  // empty `impl` block is generated.
  if (methods.empty()) return TokenStream{};
  // The trait is left empty because the accessors are methods of the struct itself, not of a
  // trait.
  VELTO_TRY(accessors, impl_item(item, TokenStream{}, std::move(methods)));
  return fill(VELTO_TEMPLATE("#[allow(dead_code)] #accessors"),
              {{"accessors", std::move(accessors)}});
}

}  // namespace
}  // namespace message_derive

// Runs the whole derive: parse, refuse what is not a struct, read and order the fields, check
// their tags, then generate. The output holds the `Message` implementation, then `Default`, then
// `Debug` unless it is skipped, then any accessors.
Result<TokenStream> try_message(const TokenStream& input) {
  using namespace message_derive;
  VELTO_TRY(item, syntax::parse_derive_input(input));
  bool skip = skip_debug(item.attrs);
  if (item.kind == syntax::DeriveInput::Kind::Enum) {
    return Error("Message can not be derived for an enum");
  }
  if (item.kind == syntax::DeriveInput::Kind::Union) {
    return Error("Message can not be derived for a union");
  }
  // `declared` owns the records and `order` only points into it. Both are needed below: positional
  // defaults and debug output follow the declaration, the rest follows the tags.
  VELTO_TRY(declared, read_message_fields(item));
  std::vector<const MessageField*> order = field_order(declared);
  // Must come before any code is generated, because a tag held by two fields would put the same
  // pattern into two match arms.
  VELTO_CHECK(check_unique_field_tags(item, order));

  VELTO_TRY(output, message_impl(item, order));
  VELTO_TRY(default_items, message_default_impl(item, declared, order));
  syntax::append(output, std::move(default_items));
  if (!skip) {
    VELTO_TRY(debug_items, message_debug_impl(item, declared));
    syntax::append(output, std::move(debug_items));
  }
  VELTO_TRY(accessors, accessor_impl(item, order));
  syntax::append(output, std::move(accessors));
  return output;
}

}  // namespace velto
