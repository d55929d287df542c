#include "codegen/features.h"

#include <string>

namespace velto::codegen {

namespace features {
namespace {

constexpr std::int32_t kEdition2023 = 1000, kEdition2024 = 1001;
constexpr std::int32_t kImplicit = 2, kLegacyRequired = 3;
constexpr std::int32_t kExpanded = 2;
constexpr std::int32_t kUtf8None = 3;
constexpr std::int32_t kDelimited = 2;
constexpr std::int32_t kClosed = 2;

// `inner` over `outer`: what the inner scope sets, else what the outer one does.
Features merged(const Features& outer, const Features& inner) {
  Features out = outer;
  if (inner.field_presence) out.field_presence = inner.field_presence;
  if (inner.enum_type) out.enum_type = inner.enum_type;
  if (inner.repeated_field_encoding) out.repeated_field_encoding = inner.repeated_field_encoding;
  if (inner.utf8_validation) out.utf8_validation = inner.utf8_validation;
  if (inner.message_encoding) out.message_encoding = inner.message_encoding;
  return out;
}

bool is(const FieldDesc& field, FieldType type) {
  return field.type == static_cast<std::int32_t>(type);
}

// Whether `field`, of `message`, names one of the message's map entry types.
bool names_map_entry(const MessageDesc& message, const FieldDesc& field) {
  for (const MessageDesc& nested : message.nested) {
    std::string suffix = "." + nested.name;
    if (nested.map_entry && field.type_name.size() > suffix.size() &&
        field.type_name.compare(field.type_name.size() - suffix.size(), suffix.size(), suffix) ==
            0) {
      return true;
    }
  }
  return false;
}

// Lowers `field` by its resolved `features`: the editions defaults of 2023 and 2024 are
// explicit presence, packed repeated numbers, length-prefixed messages and verified UTF-8.
void lower(FieldDesc& field, const Features& features, bool map_field, bool in_map_entry) {
  bool repeated = field.label == static_cast<std::int32_t>(FieldLabel::Repeated);
  if (repeated) {
    if (!field.packed) field.packed = features.repeated_field_encoding.value_or(1) != kExpanded;
  } else if (!field.oneof_index) {
    std::int32_t presence = features.field_presence.value_or(1);
    if (presence == kLegacyRequired) {
      field.label = static_cast<std::int32_t>(FieldLabel::Required);
    } else {
      field.explicit_presence = presence != kImplicit;
    }
  }
  // Map entries are length-prefixed whatever the encoding of messages around them, and so
  // are the message values inside them.
  if (is(field, FieldType::Message) && !map_field && !in_map_entry &&
      features.message_encoding.value_or(1) == kDelimited) {
    field.type = static_cast<std::int32_t>(FieldType::Group);
  }
  // A string that keeps bytes that are not UTF-8 is read as bytes; map keys stay strings.
  if (is(field, FieldType::String) && features.utf8_validation.value_or(2) == kUtf8None &&
      !(in_map_entry && field.number == 1)) {
    field.type = static_cast<std::int32_t>(FieldType::Bytes);
    field.utf8_unchecked = true;
  }
}

void resolve_enums(std::vector<EnumDesc>& enums, const Features& scope) {
  for (EnumDesc& enumeration : enums)
    enumeration.closed = merged(scope, enumeration.features).enum_type.value_or(1) == kClosed;
}

void close_all(std::vector<MessageDesc>& messages, std::vector<EnumDesc>& enums) {
  for (EnumDesc& enumeration : enums)
    enumeration.closed = true;
  for (MessageDesc& message : messages)
    close_all(message.nested, message.enums);
}

void resolve_message(MessageDesc& message, const Features& outer) {
  Features scope = merged(outer, message.features);
  resolve_enums(message.enums, scope);
  for (FieldDesc& field : message.fields) {
    Features features = scope;
    if (field.oneof_index && *field.oneof_index >= 0 &&
        static_cast<std::size_t>(*field.oneof_index) < message.oneofs.size()) {
      features =
          merged(features, message.oneofs[static_cast<std::size_t>(*field.oneof_index)].features);
    }
    features = merged(features, field.features);
    lower(field, features, names_map_entry(message, field), message.map_entry);
  }
  for (MessageDesc& nested : message.nested)
    resolve_message(nested, scope);
}

}  // namespace
}  // namespace features

syntax::Status resolve_features(FileDesc& file) {
  if (file.edition != features::kEdition2023 && file.edition != features::kEdition2024) {
    return syntax::Error(file.name + ": unsupported edition " + std::to_string(file.edition) +
                         " (editions 2023 and 2024 are read)");
  }
  features::resolve_enums(file.enums, file.features);
  for (MessageDesc& message : file.messages)
    features::resolve_message(message, file.features);
  return syntax::success();
}

void close_enumerations(FileDesc& file) {
  features::close_all(file.messages, file.enums);
}

}  // namespace velto::codegen
