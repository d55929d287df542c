// The contract that every field kind follows, written once, and the scan helpers that every
// kind shares.
//
// A kind is a short attribute scan plus a table of templates. Its scan (`new_field` for a
// struct field, `new_oneof` for a variant of a Oneof enum) validates the field's attribute
// record (field/attr_record.h) and answers a `Claim`: its record when the kind claims the
// field, nothing when it declines it (the field model then asks the next kind), or an error
// value, which ends the expansion. Its record is a `Record`, which answers the fragment of code
// of each `Operation` through one function, `fragment(operation, place)`:
//
// - `Encode`: complete statements that write the field to `buf`;
// - `Merge`: an expression of type `::core::result::Result<(), ::velto::DecodeError>`
//   that decodes one occurrence of the field from `buf` into the storage; its place is the
//   identifier `value`, bound to a mutable reference to the storage;
// - `EncodedLen`: complete statements that add the bytes that `Encode` writes to `len`, a
//   `usize` that the generated function binds; a field that `Encode` may skip adds under the
//   same test (a statement per field, not an expression of `0` or the length, because the
//   compiler keeps one running sum of statements in a register, where it spills the terms of
//   a sum of conditional expressions);
// - `Clear`: an expression, without its `;`, that resets the storage;
// - `Default`: an expression, the field's initial value (it takes no place);
// - `Debug`: an expression whose value prints the field through `::core::fmt::Debug`.
// - `Json`: an expression, the field's JSON codec (a value of `::velto::json::__private`),
//   through which the message's JSON code writes and reads the field: a codec of the value
//   under the field's label, or for a oneof variant the codec of the variant's value (it
//   takes no place). Asked for only when the derive emits the JSON mapping.
// - `TextPrint`: statements that write the field in the text format to the printer `p`
//   (`&mut ::velto::text::Printer`) under the name `name` (a `&str`), both bound by the
//   generated function; only what the binary encoding writes is written. A oneof field, whose
//   variants carry their own names, does not use `name`.
// - `TextMerge`: an expression of type `::core::result::Result<(), ::velto::text::ParseError>`
//   that reads one occurrence of the field from the parser `p`, its name just read, into the
//   storage, whose place is `value` as in `Merge`. A oneof field answers instead an
//   `::core::option::Option` of that result over the name `name`: `None` when none of its
//   variants is called so. The text operations are asked for only when the derive emits the
//   text format.
//
// A new output of the kinds is a new operation: each kind answers it from the record it
// already holds, with its own row of templates. The record also answers:
//
// - `methods(access)`: items for the struct's inherent implementation, or nothing;
// - `merge_guard()`: a `bool` expression over `tag`, false for a tag of the field that its
//   merge fragment cannot take (a oneof field's listed tag that no variant carries), or
//   nothing when it takes every tag of the field. The message derive guards the field's arm
//   with it only when the struct keeps unknown fields, so that such tags are kept there.
// - `tag_check(message, field)`: a `()` expression, evaluable in a constant, that stops the
//   compile with a text naming `message` and `field` when the field's tags are not those of
//   the type it names (a oneof field's list against its enum's variants), or nothing when
//   there is nothing to check.
//
// The place of `Encode`, `EncodedLen`, `Clear` and `Debug` names the storage: `self.FIELD`
// in a message, `*value` in a oneof. Fragments may use the names that the generated functions
// bind: `buf` (the output buffer when encoding, the input buffer when merging), and `tag`,
// `wire_type` and `ctx` when merging. A kind without a `Default` or `Debug` fragment of its
// own answers what the field model supplies (`model_default`, `model_debug`):
// `::core::default::Default::default()` and `&PLACE`; one that defines no `methods`,
// `merge_guard` or `tag_check` answers no methods, no guard and no check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/attrs.h"
#include "syntax/error.h"
#include "syntax/maybe.h"
#include "syntax/token.h"

namespace velto::field {

using syntax::TokenStream;

// A check that a field's generated code runs at compile time. `generic` is set when the check
// names generic arguments, which a constant outside the message's implementation cannot see.
struct TagCheck {
  TokenStream expression;
  bool generic = false;
};

// The Rust type that a field of some kind must have, for the type check of the build with
// diagnostics (field/type_fit.h): the kind as its words say it ("repeated int32"; a label that
// does not change the type left out) and the type, `_` standing where any type fits
// (`Vec<i32>`, `Option<_>`).
struct ExpectedType {
  std::string kind;
  std::string type;
};

// One field's record, as a kind built it.
// The operations in which a record answers a fragment of code.
enum class Operation : std::uint8_t {
  Encode,
  Merge,
  EncodedLen,
  Clear,
  Default,
  Debug,
  Json,
  TextPrint,
  TextMerge
};
inline constexpr std::size_t kOperationCount = 9;

class Record {
 public:
  virtual ~Record() = default;

  // The field numbers of the field: one tag, or a oneof field's list as written.
  virtual std::vector<std::uint32_t> tags() const = 0;

  // The fragment of `operation` on the storage `place`.
  virtual Result<TokenStream> fragment(Operation operation, const TokenStream& place) const = 0;
  virtual Result<Maybe<TokenStream>> methods(const TokenStream& access) const;
  virtual Result<Maybe<TokenStream>> merge_guard() const;
  // The merge fragment of the field in a message that keeps its unknown fields in `unknown`
  // (a `&mut UnknownFields` expression), where it differs from the plain one: a closed
  // enumeration field puts a number that the enumeration does not name there. Nothing for
  // every other field.
  virtual Result<Maybe<TokenStream>> merge_keeping_unknown(const TokenStream& place,
                                                           const TokenStream& unknown) const;
  virtual Result<Maybe<TagCheck>> tag_check(std::string_view message, std::string_view field) const;
  // The type that the field must have: any type (`_`) unless the kind says more.
  virtual ExpectedType expected_type() const;
  // Whether the field's text names are those of its variants (a oneof field), so that its
  // `TextMerge` fragment is tried for any name rather than matched by one.
  virtual bool text_named_by_variants() const { return false; }
  // Whether the text format names the field by its type's name and also reads it by that
  // name in lowercase: a group, whose field in the `.proto` file is so named.
  virtual bool text_reads_lowercase() const { return false; }

 protected:
  // What the field model supplies for a kind that defines no `Default` or `Debug` fragment.
  static Result<TokenStream> model_default();
  static Result<TokenStream> model_debug(const TokenStream& place);
};

// The one owner of a record: a field holds its record alone, and moving the field moves it.
class OwnedRecord {
 public:
  OwnedRecord() = default;
  // Takes ownership of `record`, a new record that nothing else owns.
  explicit OwnedRecord(const Record* record) : record_(record) {}
  OwnedRecord(OwnedRecord&& other) noexcept : record_(other.record_) { other.record_ = nullptr; }
  OwnedRecord& operator=(OwnedRecord&& other) noexcept {
    std::swap(record_, other.record_);
    return *this;
  }
  OwnedRecord(const OwnedRecord&) = delete;
  OwnedRecord& operator=(const OwnedRecord&) = delete;
  ~OwnedRecord() { delete record_; }

  const Record* get() const { return record_; }
  const Record* operator->() const { return record_; }
  const Record& operator*() const { return *record_; }
  explicit operator bool() const { return record_ != nullptr; }

 private:
  const Record* record_ = nullptr;
};

// What a kind's scan answers: a record (claimed), nothing (declined), or an error value.
using Claim = Result<OwnedRecord>;

// A claim of `record`.
template <typename KindRecord>
Claim claim(KindRecord record) {
  return OwnedRecord(new KindRecord(std::move(record)));
}

// The answer of a kind that declines the field.
inline Claim decline() {
  return OwnedRecord();
}

// An attribute value that may be given once: a second value fails with the option's own
// duplicate message, "{message}: {first} and {second}" in the values' debug forms.
template <typename T>
class Attr {
 public:
  explicit Attr(std::string_view duplicate_message) : message_(duplicate_message) {}

  Status set(T value) { return set_option(value_, std::move(value), message_); }
  const Maybe<T>& get() const { return value_; }

 private:
  std::string_view message_;
  Maybe<T> value_;
};

// A word that may be given once: a second one fails with the flag's own message alone.
class Flag {
 public:
  explicit Flag(std::string_view duplicate_message) : message_(duplicate_message) {}

  Status set() { return set_bool(value_, message_); }
  bool get() const { return value_; }

 private:
  std::string_view message_;
  bool value_ = false;
};

// "unknown attribute(s){what}: #[velto({items})]": the items that no test of the kind's scan
// claimed, written back as source tokens and separated by commas. `what` is empty for the
// scalar kind and " for message field" or " for group field" for the others.
syntax::Error unknown_attributes(std::string_view what, const std::vector<Meta>& items);

// The field's tag: the `tag` item's value, else the inferred tag, else `missing_message`.
Result<std::uint32_t> resolve_tag(const Maybe<std::uint32_t>& tag,
                                  Maybe<std::uint32_t> inferred_tag,
                                  std::string_view missing_message);

// A oneof variant carries no label: the first label word among `items`, in source order,
// fails with "invalid attribute for oneof field: {}" naming its path.
Status reject_oneof_label(const std::vector<Meta>& items);

}  // namespace velto::field
