// The oneof field kind: a message field of type `::core::option::Option<ENUM>` holding the
// member of a oneof that is set, where ENUM derives `Oneof`, as in
// `#[velto(oneof = "Kind", tags = "1, 2, 3")]`. Its fragments call the enum's generated
// `encode`, `merge` and `encoded_len`.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "field/attr_record.h"
#include "field/kind.h"
#include "syntax/ast.h"

namespace velto::field::oneof {

// The record of a oneof field: the enum's path as written and the members' tags in the order
// written. It has no single tag of its own and no label.
class Field final : public Record {
 public:
  Field(syntax::Path ty, std::vector<std::uint32_t> tags)
      : ty_(std::move(ty)), tags_(std::move(tags)) {}

  std::vector<std::uint32_t> tags() const override { return tags_; }

  // Calls of the enum's generated functions; `Default` and `Debug` are the field model's.
  Result<TokenStream> fragment(Operation operation, const TokenStream& place) const override;
  ExpectedType expected_type() const override;
  // `ENUM::TAGS.contains(&tag)`: a listed tag that no variant of the enum carries is not
  // the enum's to merge. The enum lists its tags when it derives `Oneof` with
  // `#[velto(tag_list)]`.
  Result<Maybe<TokenStream>> merge_guard() const override;
  // `ENUM::merge_keeping_unknown(...)`, which the Oneof derive writes with `TAGS`: a closed
  // enumeration member puts a number that its enumeration does not name in `unknown`.
  Result<Maybe<TokenStream>> merge_keeping_unknown(const TokenStream& place,
                                                   const TokenStream& unknown) const override;
  // Stops the compile when the listed tags are not the set of the enum's variant tags
  // (`__VELTO_VARIANT_TAGS`, which the Oneof derive writes sorted): a listed tag that no
  // variant carries, or a variant whose tag is not listed, would lose that member.
  Result<Maybe<TagCheck>> tag_check(std::string_view message,
                                    std::string_view field) const override;

 private:
  syntax::Path ty_;
  std::vector<std::uint32_t> tags_;
};

// Claims the field whose record holds a `oneof` item, declines it, or fails.
Claim new_field(const AttrRecord& record);

}  // namespace velto::field::oneof
