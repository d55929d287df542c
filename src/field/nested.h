// The message and group field kinds, which are twins: a field that holds one nested message,
// an optional one or a list of them, written on the wire either length-delimited (message) or
// between a start-group and an end-group key (group). Both kinds read their items with one
// scan and answer their fragments from one table of 3 labels by 4 operations; a `Kind`
// constant holds the few things in which they differ.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "field/attr_record.h"
#include "field/kind.h"
#include "syntax/maybe.h"
#include "syntax/quote.h"

namespace velto::field::nested {

// What distinguishes the message kind from the group kind.
struct Kind {
  // The word item that claims a field, which is also the runtime codec module's name:
  // "message" or "group".
  std::string_view word;
  // What the record calls that word.
  ItemKind word_item;
  // The scan's messages for a second claiming word and a second `boxed`.
  std::string_view duplicate_word;
  std::string_view duplicate_boxed;
  // The middle of the unknown-items message, " for message field" or " for group field".
  std::string_view unknown_items;
  // The message for a field without a tag where none is inferred.
  std::string_view missing_tag;
  // Whether the codec's merge functions take the field number `tag` before `wire_type`.
  bool merge_takes_tag;
};

// The message kind: a field holding a nested message, written length-delimited, as in
// `#[velto(message, optional, tag = "3")]`.
extern const Kind kMessage;
// The group kind: a field holding a nested message written between a start-group and an
// end-group key, as in `#[velto(group, repeated, tag = "3")]`. Its messages are in the plural
// where the message kind's are singular.
extern const Kind kGroup;

// The record of a nested field: its kind, label and tag. `boxed` is accepted by the scan but
// not kept, since a boxed message encodes and decodes as the message itself.
class Field final : public Record {
 public:
  // `variant`: the record of a Oneof variant, which holds the message itself.
  Field(const Kind& kind, Label label, std::uint32_t tag, bool variant = false)
      : kind_(&kind), label_(label), tag_(tag), variant_(variant) {}

  std::vector<std::uint32_t> tags() const override { return {tag_}; }

  // `Default` and `Debug` are the field model's; the other four come from the table.
  Result<TokenStream> fragment(Operation operation, const TokenStream& place) const override;
  ExpectedType expected_type() const override;
  bool text_reads_lowercase() const override { return kind_->word == kGroup.word; }

  // The template variables with which `operation` fills its row of the table for `place`.
  std::vector<syntax::Binding> bindings(Operation operation, const TokenStream& place) const;

 private:
  const Kind* kind_;
  Label label_;
  std::uint32_t tag_;
  bool variant_;
};

// The fragment template of `operation` (`Encode`, `Merge`, `EncodedLen` or `Clear`, the rows
// of the table) for a field labelled `label`.
const Result<syntax::Template>& fragment_template(Operation operation, Label label);

// Claims the struct field whose record holds the kind's word, declines it, or fails.
Claim new_field(const Kind& kind, const AttrRecord& record, Maybe<std::uint32_t> inferred_tag);
// The same for a variant of a Oneof enum: an explicit tag, no label, and the label `Required`.
Claim new_oneof(const Kind& kind, const AttrRecord& record);

}  // namespace velto::field::nested
