/*
 * Turns a linked file model into `FileDescriptorProto` wire bytes without generated protobuf
 * classes. Each element is built in a string of its own and then appended to its parent as a
 * length-delimited field, because the length has to stand before the contents. Control runs from
 * `encode_file` down through messages, which recurse into their nested types. Nothing is checked
 * or resolved on the way: type names, default texts and encoded options must already be final. The
 * order of the statements is the order of the fields in the output.
 */
#include "proto/encoder.h"

#include "proto/wire_out.h"

namespace velto::proto {

namespace encoder {
namespace {

// Strings and submessages share one wire type, so this is `put_len` under a clearer name. It does
// not test for empty text; callers that want the field left out test first.
void put_string(std::string& out, std::int32_t number, const std::string& text) {
  put_len(out, number, text);
}

// Takes the bytes from `encoded`, so options must be encoded before the file is. The `present`
// flag decides, not whether the bytes are empty.
void put_options(std::string& out, std::int32_t number, const Options& options) {
  if (options.present) put_len(out, number, options.encoded);
}

std::string field_bytes(const Field& field) {
  std::string out;
  put_string(out, 1, field.name);
  if (!field.extendee.empty()) put_string(out, 2, field.extendee);
  put_varint_field(out, 3, int32_varint(field.number));
  put_varint_field(out, 4, int32_varint(field.label));
  put_varint_field(out, 5, int32_varint(field.type));
  if (!field.type_name.empty()) put_string(out, 6, field.type_name);
  if (field.default_value) put_string(out, 7, *field.default_value);
  put_options(out, 8, field.options);
  // Tests for presence, not for a non-zero value: index 0 is the first oneof and has to be
  // written.
  if (field.oneof_index) put_varint_field(out, 9, int32_varint(*field.oneof_index));
  if (field.json_name) put_string(out, 10, *field.json_name);
  if (field.proto3_optional) put_varint_field(out, 17, 1);
  return out;
}

// Bounds go out as stored. The linker reads a message range's end as exclusive and an enum's as
// inclusive, so 5 to 7 is 5, 8 in a message but 5, 7 in an enum.
std::string range_bytes(const Range& range, bool with_options) {
  std::string out;
  put_varint_field(out, 1, int32_varint(range.start));
  put_varint_field(out, 2, int32_varint(range.end));
  if (with_options) put_options(out, 3, range.options);
  return out;
}

std::string enum_bytes(const Enum& an_enum) {
  std::string out;
  put_string(out, 1, an_enum.name);
  for (const EnumValue& value : an_enum.values) {
    std::string value_out;
    put_string(value_out, 1, value.name);
    put_varint_field(value_out, 2, int32_varint(value.number));
    put_options(value_out, 3, value.options);
    put_len(out, 2, value_out);
  }
  put_options(out, 3, an_enum.options);
  for (const Range& range : an_enum.reserved_ranges)
    put_len(out, 4, range_bytes(range, false));
  for (const std::string& name : an_enum.reserved_names)
    put_string(out, 5, name);
  if (an_enum.visibility) put_varint_field(out, 6, int32_varint(*an_enum.visibility));
  return out;
}

// Recurses once for each level of nesting in the source.
std::string message_bytes(const Message& message) {
  std::string out;
  put_string(out, 1, message.name);
  for (const Field& field : message.fields)
    put_len(out, 2, field_bytes(field));
  for (const Message& nested : message.nested)
    put_len(out, 3, message_bytes(nested));
  for (const Enum& an_enum : message.enums)
    put_len(out, 4, enum_bytes(an_enum));
  for (const Range& range : message.extension_ranges)
    put_len(out, 5, range_bytes(range, true));
  for (const Field& extension : message.extensions)
    put_len(out, 6, field_bytes(extension));
  // An entry type takes this branch whatever `message.options` holds; those options are not
  // written for it.
  if (message.map_entry) {
    // The map entry option that the parser gives every map entry type.
    std::string options;
    // Comes out as the two bytes 0x38 0x01: field 7 as a varint (7 << 3), then true.
    put_varint_field(options, 7, 1);
    put_len(out, 7, options);
  } else {
    put_options(out, 7, message.options);
  }
  for (const Oneof& oneof : message.oneofs) {
    std::string oneof_out;
    put_string(oneof_out, 1, oneof.name);
    put_options(oneof_out, 2, oneof.options);
    put_len(out, 8, oneof_out);
  }
  for (const Range& range : message.reserved_ranges)
    put_len(out, 9, range_bytes(range, false));
  for (const std::string& name : message.reserved_names)
    put_string(out, 10, name);
  if (message.visibility) put_varint_field(out, 11, int32_varint(*message.visibility));
  return out;
}

std::string service_bytes(const Service& service) {
  std::string out;
  put_string(out, 1, service.name);
  for (const Method& method : service.methods) {
    std::string method_out;
    put_string(method_out, 1, method.name);
    put_string(method_out, 2, method.input_type);
    put_string(method_out, 3, method.output_type);
    put_options(method_out, 4, method.options);
    // A false flag is left out, since an absent bool reads as false.
    if (method.client_streaming) put_varint_field(method_out, 5, 1);
    if (method.server_streaming) put_varint_field(method_out, 6, 1);
    put_len(out, 2, method_out);
  }
  put_options(out, 3, service.options);
  return out;
}

// A packed repeated field; none at all when it holds no values, as protoc writes it.
void put_packed(std::string& out, std::int32_t number, const std::int32_t* values,
                std::size_t count) {
  if (count == 0) return;
  std::string payload;
  // The values follow each other without tags. The path 4, 0, 2, 1 in field 1 becomes 0a 04 04 00
  // 02 01: tag, length, four varints.
  for (std::size_t i = 0; i < count; ++i)
    put_varint(payload, int32_varint(values[i]));
  put_len(out, number, payload);
}

std::string source_info_bytes(const std::vector<Location>& locations) {
  std::string out;
  for (const Location& location : locations) {
    // A location marked as removed stays in the list and is skipped here.
    if (location.removed) continue;
    std::string entry;
    put_packed(entry, 1, location.path.data(), location.path.size());
    // The span is a plain array, of which the first `span_size` entries count.
    put_packed(entry, 2, location.span, static_cast<std::size_t>(location.span_size));
    // The flag, not the text, tells whether there is a comment.
    if (location.has_leading) put_string(entry, 3, location.leading);
    if (location.has_trailing) put_string(entry, 4, location.trailing);
    for (const std::string& detached : location.detached)
      put_string(entry, 6, detached);
    put_len(out, 1, entry);
  }
  return out;
}

}  // namespace
}  // namespace encoder

// Expects a file that `link_file` has been through: it fills in the JSON names and the dotted type
// names written here.
std::string encode_file(const File& file, bool source_info) {
  using namespace encoder;
  std::string out;
  put_string(out, 1, file.name);
  if (!file.package.empty()) put_string(out, 2, file.package);
  for (const std::string& dependency : file.dependencies)
    put_string(out, 3, dependency);
  for (const Message& message : file.messages)
    put_len(out, 4, message_bytes(message));
  for (const Enum& an_enum : file.enums)
    put_len(out, 5, enum_bytes(an_enum));
  for (const Service& service : file.services)
    put_len(out, 6, service_bytes(service));
  for (const Field& extension : file.extensions)
    put_len(out, 7, field_bytes(extension));
  put_options(out, 8, file.options);
  if (source_info) put_len(out, 9, source_info_bytes(file.locations));
  // One tag for each value, unlike the packed path and span, as descriptor.proto does not declare
  // these lists packed.
  for (std::int32_t index : file.public_dependencies)
    put_varint_field(out, 10, int32_varint(index));
  for (std::int32_t index : file.weak_dependencies)
    put_varint_field(out, 11, int32_varint(index));
  // A proto2 file gets no syntax field, which is how readers recognize proto2.
  if (file.syntax == "proto3" || file.syntax == "editions") put_string(out, 12, file.syntax);
  if (file.syntax == "editions") put_varint_field(out, 14, int32_varint(file.edition));
  for (const std::string& dependency : file.option_dependencies)
    put_string(out, 15, dependency);
  return out;
}

}  // namespace velto::proto
