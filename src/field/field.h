// The field model: the record of one message field or oneof variant, built by asking the field
// kinds in a fixed order, and the one way in which the derives reach a kind's code fragments.
// What every kind must answer, and what the model supplies where a kind defines nothing, is
// the contract of `Record` (field/kind.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/attr_record.h"
#include "field/kind.h"
#include "syntax/ast.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::field {

class AttrRecord;

class Field {
 public:
  // The record of a struct field from the attribute record of its items, offering
  // `inferred_tag` to the kinds that take one. Fails with the attribute record's error when it
  // has one, with "no type attribute" when no kind claims the field, and when a tag, written
  // or inferred, is outside the field numbers 1 to 536870911.
  static Result<Field> new_field(const AttrRecord& attrs, std::uint32_t inferred_tag);
  // The record of a Oneof variant; fails with the attribute record's error, with "no type
  // attribute for oneof field" when no kind claims it, and when its tag is outside the field
  // numbers.
  static Result<Field> new_oneof(const AttrRecord& attrs);

  // The field's tags: a oneof field's list as written, every other field's one tag.
  const std::vector<std::uint32_t>& tags() const { return tags_; }
  // The names that `json_name` and `proto_name` give the field in JSON, if any.
  const Maybe<std::string>& json_name() const { return json_name_; }
  const Maybe<std::string>& proto_name() const { return proto_name_; }

  Result<TokenStream> fragment(Operation operation, const TokenStream& place) const {
    return record_->fragment(operation, place);
  }
  Result<TokenStream> encode(const TokenStream& place) const {
    return fragment(Operation::Encode, place);
  }
  Result<TokenStream> merge(const TokenStream& place) const {
    return fragment(Operation::Merge, place);
  }
  Result<TokenStream> encoded_len(const TokenStream& place) const {
    return fragment(Operation::EncodedLen, place);
  }
  Result<TokenStream> clear(const TokenStream& place) const {
    return fragment(Operation::Clear, place);
  }
  Result<TokenStream> default_value() const { return fragment(Operation::Default, {}); }
  Result<TokenStream> debug(const TokenStream& place) const {
    return fragment(Operation::Debug, place);
  }
  Result<TokenStream> json_codec() const { return fragment(Operation::Json, {}); }
  Result<Maybe<TokenStream>> methods(const TokenStream& access) const {
    return record_->methods(access);
  }
  Result<Maybe<TokenStream>> merge_guard() const { return record_->merge_guard(); }
  Result<Maybe<TokenStream>> merge_keeping_unknown(const TokenStream& place,
                                                   const TokenStream& unknown) const {
    return record_->merge_keeping_unknown(place, unknown);
  }
  Result<Maybe<TagCheck>> tag_check(std::string_view message, std::string_view field) const {
    return record_->tag_check(message, field);
  }
  ExpectedType expected_type() const { return record_->expected_type(); }

 private:
  // The field, or an error when one of its tags is no field number (1 to 536870911).
  static Result<Field> in_field_number_range(Field field);

  Field(OwnedRecord record, const AttrRecord& attrs)
      : record_(std::move(record)),
        tags_(record_->tags()),
        json_name_(attrs.json_name()),
        proto_name_(attrs.proto_name()) {}

  OwnedRecord record_;
  std::vector<std::uint32_t> tags_;
  Maybe<std::string> json_name_;
  Maybe<std::string> proto_name_;
};

// The block `{ DEFINITIONS NAME(&PLACE) }` through which a kind with a Debug wrapper prints
// its field: the kind's wrapper definitions under `name`, applied to a reference to `place`.
Result<TokenStream> wrapped_debug(TokenStream definitions, const TokenStream& name,
                                  const TokenStream& place);

}  // namespace velto::field
