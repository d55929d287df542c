/*
 * Reports features and field options that a file in editions syntax may not use where it sets
 * them. The rules for features are not tabled here: they are read from the options on the fields
 * of `google.protobuf.FeatureSet` in the pool, so a feature the pool does not know passes without
 * an error. The feature check walks the whole file once for editions and, if that adds no error,
 * once more for kinds of element. The `ctype` check is a separate walk over fields alone. Both
 * append to the caller's error list and leave the file unchanged.
 */
#include "proto/feature_support.h"

#include <cctype>
#include <string>
#include <string_view>

namespace velto::proto {

namespace feature_support {
namespace {

// One kind of element that can carry options, under the two spellings needed: one to match
// declarations, one for error texts.
struct Target {
  const char* type;   // the TARGET_TYPE_ name's end
  const char* shown;  // how protoc names the kind of element
};

constexpr Target kFile{"FILE", "file"}, kMessage{"MESSAGE", "message"}, kField{"FIELD", "field"},
    kOneof{"ONEOF", "oneof"}, kEnum{"ENUM", "enum"}, kEnumEntry{"ENUM_ENTRY", "enum entry"},
    kService{"SERVICE", "service"}, kMethod{"METHOD", "method"},
    kRange{"EXTENSION_RANGE", "extension range"};

// The edition named `EDITION_NAME` in an option's text, as `FileDescriptorProto.edition`
// numbers it; 0 when it is none of those a file can have.
std::int32_t edition_number(std::string_view name) {
  // A name not listed gives 0, which `check_options` takes as no limit on editions.
  if (name == "EDITION_PROTO2") return kEditionProto2;
  if (name == "EDITION_PROTO3") return kEditionProto3;
  if (name == "EDITION_2023") return kEdition2023;
  if (name == "EDITION_2024") return kEdition2024;
  return 0;
}

std::string edition_name(std::int32_t edition) {
  if (edition == kEdition2023) return "2023";
  if (edition == kEdition2024) return "2024";
  return edition == kEditionProto3 ? "PROTO3" : "PROTO2";
}

// The edition_introduced of a FeatureSet field's `feature_support = { ... }`; 0 when none.
std::int32_t introduced_in(const Options& options) {
  // Works on the option's text instead of a parsed value. From `{ edition_introduced: EDITION_2023
  // }` it drops everything through the key, then everything before `EDITION_`, and looks up
  // `EDITION_2023`.
  for (const OptionStatement& option : options.statements) {
    if (option.name.size() != 1 || option.name[0].name != "feature_support") continue;
    std::string_view text = option.text;
    std::size_t at = text.find("edition_introduced");
    if (at == std::string_view::npos) return 0;
    text.remove_prefix(at + std::string_view("edition_introduced").size());
    std::size_t start = text.find("EDITION_");
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    // Takes the longest run of identifier characters, so a comma, space or brace after the name
    // ends it. The cast matters because `isalnum` is undefined for negative values.
    std::size_t end = 0;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) != 0 || text[end] == '_')) {
      ++end;
    }
    return edition_number(text.substr(0, end));
  }
  return 0;
}

// A feature lists its targets as repeated `targets` statements, so the search goes on past those
// that differ. The whole text is compared: `TARGET_TYPE_ENUM` must not match
// `TARGET_TYPE_ENUM_ENTRY`.
bool targets(const Options& options, const Target& target) {
  std::string wanted = std::string("TARGET_TYPE_") + target.type;
  for (const OptionStatement& option : options.statements) {
    if (option.name.size() == 1 && option.name[0].name == "targets" && option.text == wanted) {
      return true;
    }
  }
  return false;
}

// Holds references only, so the pool, file and error list must outlive it. `targets_pass_` selects
// which of the two rules the shared walk applies.
class Checker {
 public:
  Checker(const Pool& pool, const File& file, std::vector<Diagnostic>& errors)
      : pool_(pool), file_(file), errors_(errors) {}

  // Features of later editions first; the kinds of element only when there are none.
  void check() {
    // The list may already hold errors from elsewhere, so the count before the walk is compared,
    // not whether the list is empty.
    std::size_t before = errors_.size();
    walk();
    if (errors_.size() != before) return;
    targets_pass_ = true;
    walk();
  }

 private:
  void walk() {
    check_options(file_.options, kFile, std::nullopt);
    for (const Message& message : file_.messages)
      check_message(message);
    for (const Enum& an_enum : file_.enums)
      check_enum(an_enum);
    for (const Field& extension : file_.extensions)
      check_options(extension.options, kField, extension.pos);
    for (const Service& service : file_.services) {
      check_options(service.options, kService, service.pos);
      for (const Method& method : service.methods)
        check_options(method.options, kMethod, method.pos);
    }
  }

  // Covers all that a message declares, then recurses into nested messages with the same pass in
  // force.
  void check_message(const Message& message) {
    check_options(message.options, kMessage, message.pos);
    for (const Field& field : message.fields)
      check_options(field.options, kField, field.pos);
    for (const Oneof& oneof : message.oneofs)
      check_options(oneof.options, kOneof, oneof.pos);
    for (const Range& range : message.extension_ranges)
      check_options(range.options, kRange, range.pos);
    for (const Message& nested : message.nested)
      check_message(nested);
    for (const Enum& an_enum : message.enums)
      check_enum(an_enum);
    for (const Field& extension : message.extensions)
      check_options(extension.options, kField, extension.pos);
  }

  void check_enum(const Enum& an_enum) {
    check_options(an_enum.options, kEnum, an_enum.pos);
    for (const EnumValue& value : an_enum.values)
      check_options(value.options, kEnumEntry, value.pos);
  }

  // A feature of a later edition is an error at the element (`pos`; the file has none); one
  // for other kinds of element has no place.
  void check_options(const Options& options, const Target& target, Maybe<Pos> pos) {
    for (const OptionStatement& option : options.statements) {
      // `features.field_presence` has two parts and goes on. A language's own feature, such as
      // `features.(pb.cpp).string_type`, has an extension as its second part and is not a field of
      // FeatureSet.
      if (option.name.size() != 2 || option.name[0].name != "features" ||
          option.name[1].is_extension) {
        continue;
      }
      std::string name = "google.protobuf.FeatureSet." + option.name[1].name;
      const Symbol* symbol = pool_.find(name);
      // An unknown feature name is skipped, with no error from here.
      if (symbol == nullptr || symbol->field == nullptr) continue;
      const Options& declared = symbol->field->options;
      std::int32_t introduced = introduced_in(declared);
      // Editions compare as numbers. A feature introduced in 2024 and set in a 2023 file is an
      // error in the first pass; one without a declared edition passes.
      if (!targets_pass_ && introduced != 0 && file_.edition < introduced) {
        // Line -1 marks an error without a place, as for the file's own options.
        errors_.push_back({pos ? pos->line : -1, pos ? pos->column : 0,
                           name + " wasn't introduced until edition " + edition_name(introduced) +
                               " and can't be used in edition " + edition_name(file_.edition)});
      } else if (targets_pass_ && !targets(declared, target)) {
        errors_.push_back(
            {-1, 0,
             "Option " + name + " cannot be set on an entity of type `" + target.shown + "`."});
      }
    }
  }

  const Pool& pool_;
  const File& file_;
  std::vector<Diagnostic>& errors_;
  bool targets_pass_ = false;
};

// Puts the error at the field's type, and adds one for each `ctype` statement. A custom option
// written `(ctype)` is an extension and does not match.
void check_ctype(const Field& field, std::vector<Diagnostic>& errors) {
  for (const OptionStatement& option : field.options.statements) {
    if (option.name.size() == 1 && !option.name[0].is_extension && option.name[0].name == "ctype") {
      errors.push_back({field.type_pos.line, field.type_pos.column,
                        "ctype option is not allowed under edition 2024 and beyond. Use the "
                        "feature string_type = VIEW|CORD|STRING|... instead."});
    }
  }
}

// Extensions declared inside a message are fields too, so they are checked along with its own at
// each level of nesting.
void check_ctypes(const Message& message, std::vector<Diagnostic>& errors) {
  for (const Field& field : message.fields)
    check_ctype(field, errors);
  for (const Field& extension : message.extensions)
    check_ctype(extension, errors);
  for (const Message& nested : message.nested)
    check_ctypes(nested, errors);
}

}  // namespace
}  // namespace feature_support

void check_removed_options(const File& file, std::vector<Diagnostic>& errors) {
  // Files in proto2 or proto3 syntax keep `ctype`, so both the edition and the syntax are tested.
  if (file.edition < kEdition2024 || file.syntax != "editions") return;
  for (const Message& message : file.messages)
    feature_support::check_ctypes(message, errors);
  for (const Field& extension : file.extensions)
    feature_support::check_ctype(extension, errors);
}

void check_feature_support(const Pool& pool, const File& file, std::vector<Diagnostic>& errors) {
  // In other syntaxes the linker already refuses `features` on fields.
  if (file.syntax != "editions") return;
  feature_support::Checker(pool, file, errors).check();
}

}  // namespace velto::proto
