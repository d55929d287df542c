#include "field/nested.h"

#include <string>
#include <utility>

#include "field/codec.h"
#include "field/text_codec.h"

namespace velto::field::nested {

using syntax::Template;
using syntax::TokenTree;

const Kind kMessage = {
    "message",
    ItemKind::Message,
    "duplicate message attribute",
    "duplicate boxed attribute",
    " for message field",
    "message field is missing a tag attribute",
    false,
};

const Kind kGroup = {
    "group",
    ItemKind::Group,
    "duplicate group attributes",
    "duplicate boxed attributes",
    " for group field",
    "group field is missing a tag attribute",
    true,
};

namespace {

// What the scan of a nested field read: its label and tag, once the kind's word was seen.
struct NestedScan {
  Maybe<Label> label;
  std::uint32_t tag;
};

// A second claiming word or a second `boxed` fails, in source order, even on a field that
// turns out not to be the kind's. Answers nothing when the kind's word is absent; otherwise
// the items that the kind does not know, then a missing tag, fail.
Result<Maybe<NestedScan>> scan_nested(const Kind& kind, const AttrRecord& record,
                                      Maybe<std::uint32_t> inferred_tag) {
  Flag word(kind.duplicate_word);
  Flag boxed(kind.duplicate_boxed);
  for (std::size_t i = 0; i < record.items().size(); ++i) {
    const ItemKind item = record.kinds()[i];
    if (item != kind.word_item && item != ItemKind::Boxed) continue;
    Status repeated = item == ItemKind::Boxed ? boxed.set() : word.set();
    VELTO_CHECK(syntax::at(std::move(repeated), place_of(record.items()[i])));
  }
  if (!word.get()) return Maybe<NestedScan>();
  std::vector<Meta> unknown =
      record.items_except({kind.word_item, ItemKind::Boxed, ItemKind::Tag, ItemKind::Label});
  if (!unknown.empty()) return unknown_attributes(kind.unknown_items, unknown);
  VELTO_TRY(field_tag, resolve_tag(record.tag(), inferred_tag, kind.missing_tag));
  return Maybe<NestedScan>(NestedScan{record.label(), field_tag});
}

}  // namespace

ExpectedType Field::expected_type() const {
  const std::string word(kind_->word);
  if (variant_) return {word, "_"};
  switch (label_) {
    case Label::Optional:
    case Label::Required:
      return {word, "Option<_>"};
    case Label::Repeated:
      break;
  }
  return {"repeated " + word, "Vec<_>"};
}

Claim new_field(const Kind& kind, const AttrRecord& record, Maybe<std::uint32_t> inferred_tag) {
  VELTO_TRY(scan, scan_nested(kind, record, inferred_tag));
  if (!scan) return decline();
  return claim(Field(kind, scan->label.value_or(Label::Optional), scan->tag));
}

Claim new_oneof(const Kind& kind, const AttrRecord& record) {
  VELTO_TRY(scan, scan_nested(kind, record, std::nullopt));
  if (!scan) return decline();
  VELTO_CHECK(reject_oneof_label(record.items()));
  return claim(Field(kind, Label::Required, scan->tag, true));
}

namespace {

// The table: rows in the order of `Operation`, columns in the order of `Label`. `#place` names
// the field's storage, `#module` is the runtime codec module (`message` or `group`), `#tag`
// the field number as a `u32` literal, and `#tag_arg` what the codec's merge takes before
// `wire_type`: for the group codec the identifier `tag` that the generated merge function
// binds and a comma, else nothing. Each template is lexed once by `syntax::cached_template`,
// which survives an allocation that fails while it lexes; a static array of lexed templates
// would be left half built.
constexpr const char* kFragments[4][3] = {
    // Encode
    {R"(
           if let Some(ref msg) = #place {
             ::velto::encoding::#module::encode_in(#tag, msg, buf, lengths);
           })",
     "::velto::encoding::#module::encode_in(#tag, &#place, buf, lengths);",
     R"(
           for msg in &#place { ::velto::encoding::#module::encode_in(#tag, msg, buf, lengths); })"},
    // Merge
    {R"(
           ::velto::encoding::#module::merge(#tag_arg wire_type,
               #place.get_or_insert_with(::core::default::Default::default), buf, ctx))",
     "::velto::encoding::#module::merge(#tag_arg wire_type, #place, buf, ctx)",
     R"(
           ::velto::encoding::#module::merge_repeated(#tag_arg wire_type, #place, buf, ctx))"},
    // EncodedLen
    {R"(
           if let Some(ref msg) = #place {
             len += ::velto::encoding::#module::encoded_len_in(#tag, msg, lengths);
           })",
     "len += ::velto::encoding::#module::encoded_len_in(#tag, &#place, lengths);",
     "len += ::velto::encoding::#module::encoded_len_repeated_in(#tag, &#place, lengths);"},
    // Clear
    {"#place = ::core::option::Option::None", "#place.clear()", "#place.clear()"},
};

// The text format's table: rows `TextPrint` and `TextMerge`, columns in the order of `Label`.
// `#codec` is the runtime's message codec.
constexpr const char* kTextFragments[2][3] = {
    // TextPrint
    {R"(
           if let Some(ref msg) = #place { ::velto::text::field::print(p, name, msg, #codec); })",
     "::velto::text::field::print(p, name, &#place, #codec);",
     "::velto::text::field::print_repeated(p, name, &#place, #codec);"},
    // TextMerge
    {R"(
           ::velto::text::field::merge(p,
               #place.get_or_insert_with(::core::default::Default::default), #codec))",
     "::velto::text::field::merge(p, #place, #codec)",
     "::velto::text::field::merge_repeated(p, #place, #codec)"},
};
// The merge of a repeated message field: the first message into an empty vector sizes it for
// the field's occurrences in the rest of the message. A group's end is not known ahead, so a
// repeated group merges as the table says.
constexpr const char* kRepeatedMessageMerge = R"(
    {
      ::velto::encoding::reserve_run(tag, #place, buf, ctx);
      ::velto::encoding::message::merge_repeated(wire_type, #place, buf, ctx)
    })";

}  // namespace

const Result<Template>& fragment_template(Operation operation, Label label) {
  if (operation == Operation::TextPrint || operation == Operation::TextMerge) {
    int row = operation == Operation::TextPrint ? 0 : 1;
    return syntax::cached_template(kTextFragments[row][Label::Value(label)]);
  }
  return syntax::cached_template(kFragments[static_cast<int>(operation)][Label::Value(label)]);
}

std::vector<syntax::Binding> Field::bindings(Operation operation, const TokenStream& place) const {
  TokenStream module = syntax::single(TokenTree::ident(std::string(kind_->word)));
  switch (operation) {
    case Operation::Encode:
    case Operation::EncodedLen:
      return {{"place", place},
              {"module", std::move(module)},
              {"tag", syntax::single(tag_literal(tag_))}};
    case Operation::Merge: {
      TokenStream tag_arg;
      if (kind_->merge_takes_tag) {
        tag_arg.push_back(TokenTree::ident("tag"));
        tag_arg.push_back(TokenTree::punct(','));
      }
      return {{"place", place}, {"module", std::move(module)}, {"tag_arg", std::move(tag_arg)}};
    }
    case Operation::Clear:
      return {{"place", place}};
    case Operation::TextPrint:
    case Operation::TextMerge:
      return {{"place", place}, {"codec", message_text_codec()}};
    case Operation::Default:
    case Operation::Debug:
    case Operation::Json:
      break;
  }
  return {};
}

// The JSON codec of a nested field: the message codec under the field's label; a oneof
// variant's label is `Required`, whose codec is also the codec of the value. A group is
// written as the object of its fields, as a message is.
constexpr const char* kJsonCodecs[3] = {
    "::velto::json::__private::Optional(::velto::json::__private::Msg)",
    "::velto::json::__private::Required(::velto::json::__private::Msg)",
    "::velto::json::__private::Repeated(::velto::json::__private::Msg)",
};

Result<TokenStream> Field::fragment(Operation operation, const TokenStream& place) const {
  switch (operation) {
    case Operation::Default:
      return model_default();
    case Operation::Debug:
      return model_debug(place);
    case Operation::Json:
      return syntax::fill(syntax::cached_template(kJsonCodecs[Label::Value(label_)]), {});
    case Operation::Merge:
      if (label_ == Label::Repeated && !kind_->merge_takes_tag)
        return syntax::fill(syntax::cached_template(kRepeatedMessageMerge), {{"place", place}});
      break;
    case Operation::Encode:
    case Operation::EncodedLen:
    case Operation::Clear:
    case Operation::TextPrint:
    case Operation::TextMerge:
      break;
  }
  return syntax::fill(fragment_template(operation, label_), bindings(operation, place));
}

}  // namespace velto::field::nested
