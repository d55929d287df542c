/*
 * Decodes the protobuf bytes of a descriptor set, or of a single file, into a tree of FileDesc.
 * `read_members` loops over the fields of a message and hands each key to a member function, which
 * switches on the field number and stores, descends or skips. `read_element` descends into
 * repeated messages and appends them, while `read_options` reads an options message straight into
 * the struct that owns it. Failures travel back as Status or Result and gain the name of a member
 * on the way out. Comments and the rules that depend on the syntax are applied last, because they
 * work on the finished tree.
 */
#include "codegen/descriptor.h"

#include <utility>

#include "codegen/comments.h"
#include "codegen/features.h"
#include "codegen/wire.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

// The error of a member of a message, named after the member: "name: truncated varint".
Error in_member(std::string_view member, const Error& error) {
  // Each level adds its own prefix, so the text reads as a path from the outside in, such as
  // "file[0]: message_type[0]: field[1]: number: truncated varint".
  return Error(std::string(member) + ": " + error.message());
}

// Checked before the payload is read, since reading it as the wrong wire type would leave the
// reader in the middle of a field.
Status expect_wire_type(FieldKey key, WireType expected) {
  if (key.wire_type == expected) return syntax::success();
  return Error("wire type " + std::to_string(static_cast<int>(key.wire_type)) + " where " +
               std::to_string(static_cast<int>(expected)) + " belongs");
}

Status read_string(WireReader& in, FieldKey key, std::string& out) {
  VELTO_CHECK(expect_wire_type(key, WireType::LengthDelimited));
  VELTO_TRY(payload, in.bytes());
  // Copies the bytes, so the result does not depend on the input's lifetime. A field that occurs
  // again replaces the earlier text.
  out.assign(payload.data(), payload.size());
  return syntax::success();
}

Status read_varint(WireReader& in, FieldKey key, std::uint64_t& out) {
  VELTO_CHECK(expect_wire_type(key, WireType::Varint));
  VELTO_TRY(value, in.varint());
  out = value;
  return syntax::success();
}

// An `int32` keeps the low 32 bits of its varint, which holds a negative value sign-extended.
Status read_int32(WireReader& in, FieldKey key, std::int32_t& out) {
  std::uint64_t value = 0;
  VELTO_CHECK(read_varint(in, key, value));
  // For -1 the varint holds 64 one bits; the first cast keeps 0xFFFFFFFF and the second makes it
  // -1 again.
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return syntax::success();
}

Status read_bool(WireReader& in, FieldKey key, bool& out) {
  std::uint64_t value = 0;
  VELTO_CHECK(read_varint(in, key, value));
  // Every number but zero counts as true, so 2 does as well as 1.
  out = value != 0;
  return syntax::success();
}

// Answers one field of a message of type T, read into the T: the fields it knows, and skips
// the others.
template <typename T>
using MemberReader = Status (*)(WireReader& in, FieldKey key, T& into);

// Reads a message held as a length-delimited field; `depth` is its nesting.
template <typename T>
using ElementReader = Result<T> (*)(std::string_view bytes, int depth);

// Reads every field of `bytes` with `member`.
template <typename T>
Status read_members(std::string_view bytes, T& into, MemberReader<T> member) {
  // `member` must consume the whole payload of its key, by reading or by skipping it, because the
  // next key is read from where it stops. Fields may come in any order, and empty bytes leave
  // `into` as it was.
  WireReader in(bytes);
  while (!in.done()) {
    VELTO_TRY(key, in.key());
    VELTO_CHECK(member(in, key, into));
  }
  return syntax::success();
}

// The payload of the length-delimited field at hand.
Result<std::string_view> payload_of(WireReader& in, FieldKey key) {
  // The answer is a view into the input, not a copy, so the descriptor's bytes must outlive the
  // reading.
  VELTO_CHECK(expect_wire_type(key, WireType::LengthDelimited));
  return in.bytes();
}

// Appends the message in the field at hand to `out`, read by `read` at nesting `depth`; the
// error names the member and the element's index.
template <typename T>
Status read_element(WireReader& in, FieldKey key, std::string_view member, std::vector<T>& out,
                    ElementReader<T> read, int depth = 0) {
  // Built before the element is appended, so the present size is the index of this element: with
  // two read already, the third is "field[2]".
  std::string where = std::string(member) + "[" + std::to_string(out.size()) + "]";
  Result<std::string_view> payload = payload_of(in, key);
  if (!payload.ok()) return in_member(where, payload.error());
  Result<T> element = read(payload.value(), depth);
  if (!element.ok()) return in_member(where, element.error());
  // Appended only after it has been read whole, so a failure leaves `out` without a half-read
  // element.
  out.push_back(std::move(element.value()));
  return syntax::success();
}

// Reads the options message in the field at hand with `member`, into `into`.
template <typename T>
Status read_options(WireReader& in, FieldKey key, T& into, MemberReader<T> member) {
  VELTO_TRY(bytes, payload_of(in, key));
  // Reads over what `into` already holds, so an options message that occurs twice is merged, as
  // protobuf merges singular message fields.
  Status read = read_members(bytes, into, member);
  return read.ok() ? read : in_member("options", read.error());
}

// Answers `status`, its error named after `member`.
Status named(std::string_view member, Status status) {
  return status.ok() ? status : in_member(member, status.error());
}

// The switch only picks the slot, and one read below serves all five. A feature that is absent
// stays nothing, which is how a scope leaves it to the scope around it; the number itself is
// stored without a check of its range.
Status feature_member(WireReader& in, FieldKey key, Features& features) {
  Maybe<std::int32_t>* slot = nullptr;
  switch (key.number) {
    case 1:
      slot = &features.field_presence;
      break;
    case 2:
      slot = &features.enum_type;
      break;
    case 3:
      slot = &features.repeated_field_encoding;
      break;
    case 4:
      slot = &features.utf8_validation;
      break;
    case 5:
      slot = &features.message_encoding;
      break;
    default:
      return in.skip(key);
  }
  std::int32_t value = 0;
  VELTO_CHECK(read_int32(in, key, value));
  *slot = value;
  return syntax::success();
}

// Reads the `FeatureSet` in the field at hand into `features`, over what it held.
Status read_features(WireReader& in, FieldKey key, Features& features) {
  VELTO_TRY(bytes, payload_of(in, key));
  return named("features", read_members(bytes, features, feature_member));
}

Status field_option(WireReader& in, FieldKey key, FieldDesc& field) {
  switch (key.number) {
    case 21:
      return read_features(in, key, field.features);
    // Read through a local so that the Maybe tells an explicit `packed = false` from a field that
    // does not say.
    case 2: {
      bool packed = false;
      VELTO_CHECK(named("packed", read_bool(in, key, packed)));
      field.packed = packed;
      return syntax::success();
    }
    case 3:
      return named("deprecated", read_bool(in, key, field.deprecated));
    default:
      return in.skip(key);
  }
}

// Scalars that are absent keep the defaults of FieldDesc, so a label or type of 0 means that the
// bytes gave none.
Status field_member(WireReader& in, FieldKey key, FieldDesc& field) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, field.name));
    case 3:
      return named("number", read_int32(in, key, field.number));
    case 4:
      return named("label", read_int32(in, key, field.label));
    case 5:
      return named("type", read_int32(in, key, field.type));
    case 6:
      return named("type_name", read_string(in, key, field.type_name));
    // An empty default that is written out differs from no default, so the Maybe is set whenever
    // the field occurs.
    case 7: {
      std::string value;
      VELTO_CHECK(named("default_value", read_string(in, key, value)));
      field.default_value = std::move(value);
      return syntax::success();
    }
    case 8:
      return read_options(in, key, field, field_option);
    // Index 0 names the first oneof, so a plain number could not express that the field belongs to
    // none.
    case 9: {
      std::int32_t index = 0;
      VELTO_CHECK(named("oneof_index", read_int32(in, key, index)));
      field.oneof_index = index;
      return syntax::success();
    }
    case 10: {
      std::string name;
      VELTO_CHECK(named("json_name", read_string(in, key, name)));
      field.json_name = std::move(name);
      return syntax::success();
    }
    case 17:
      return named("proto3_optional", read_bool(in, key, field.proto3_optional));
    default:
      return in.skip(key);
  }
}

// The unnamed parameter is the nesting depth; it is there to match ElementReader and has no use
// here, since a field holds no messages.
Result<FieldDesc> read_field(std::string_view bytes, int) {
  FieldDesc field;
  VELTO_CHECK(read_members(bytes, field, field_member));
  return field;
}

Status name_member(WireReader& in, FieldKey key, std::string& name) {
  return key.number == 1 ? named("name", read_string(in, key, name)) : in.skip(key);
}

// Only the name of a service, an extension or a oneof is kept.
Result<std::string> read_name(std::string_view bytes, int) {
  // Here the struct being filled is the string itself. An element without a name answers an empty
  // string and still takes its place in the list.
  std::string name;
  VELTO_CHECK(read_members(bytes, name, name_member));
  return name;
}

Status enum_value_option(WireReader& in, FieldKey key, EnumValueDesc& value) {
  return key.number == 1 ? named("deprecated", read_bool(in, key, value.deprecated)) : in.skip(key);
}

Status enum_value_member(WireReader& in, FieldKey key, EnumValueDesc& value) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, value.name));
    case 2:
      return named("number", read_int32(in, key, value.number));
    case 3:
      return read_options(in, key, value, enum_value_option);
    default:
      return in.skip(key);
  }
}

Result<EnumValueDesc> read_enum_value(std::string_view bytes, int) {
  EnumValueDesc value;
  VELTO_CHECK(read_members(bytes, value, enum_value_member));
  return value;
}

Status enum_option(WireReader& in, FieldKey key, EnumDesc& desc) {
  switch (key.number) {
    case 3:
      return named("deprecated", read_bool(in, key, desc.deprecated));
    case 7:
      return read_features(in, key, desc.features);
    default:
      return in.skip(key);
  }
}

Status enum_member(WireReader& in, FieldKey key, EnumDesc& desc) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, desc.name));
    case 2:
      // Values keep the order of the bytes, on which `attach_comments` relies: it finds a value by
      // its index.
      return read_element(in, key, "value", desc.values, read_enum_value);
    case 3:
      return read_options(in, key, desc, enum_option);
    default:
      return in.skip(key);
  }
}

Result<EnumDesc> read_enum(std::string_view bytes, int) {
  EnumDesc desc;
  VELTO_CHECK(read_members(bytes, desc, enum_member));
  return desc;
}

Status oneof_option(WireReader& in, FieldKey key, OneofDesc& oneof) {
  return key.number == 1 ? read_features(in, key, oneof.features) : in.skip(key);
}

Status oneof_member(WireReader& in, FieldKey key, OneofDesc& oneof) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, oneof.name));
    case 2:
      // The only option kept is the feature set, which lands in the oneof's own `features`.
      return read_options(in, key, oneof, oneof_option);
    default:
      return in.skip(key);
  }
}

Result<OneofDesc> read_oneof(std::string_view bytes, int) {
  OneofDesc oneof;
  VELTO_CHECK(read_members(bytes, oneof, oneof_member));
  return oneof;
}

// Declared ahead because `message_member` passes it to `read_element` for nested messages, while
// its definition needs `message_member`.
Result<MessageDesc> read_message(std::string_view bytes, int depth);

Status message_option(WireReader& in, FieldKey key, MessageDesc& message) {
  switch (key.number) {
    case 3:
      return named("deprecated", read_bool(in, key, message.deprecated));
    case 7:
      return named("map_entry", read_bool(in, key, message.map_entry));
    case 12:
      return read_features(in, key, message.features);
    default:
      return in.skip(key);
  }
}

// A message being read, at nesting `depth` (1 for a file's own messages).
struct MessageReading {
  MessageDesc message;
  int depth = 1;
};

Status message_member(WireReader& in, FieldKey key, MessageReading& reading) {
  MessageDesc& message = reading.message;
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, message.name));
    case 2:
      return read_element(in, key, "field", message.fields, read_field);
    case 3:
      // The child is one level deeper than the message at hand: a file's own message is at 1, and
      // one declared inside it at 2.
      return read_element(in, key, "nested_type", message.nested, read_message, reading.depth + 1);
    case 4:
      return read_element(in, key, "enum_type", message.enums, read_enum);
    case 6:
      return read_element(in, key, "extension", message.extensions, read_name);
    case 7:
      return read_options(in, key, message, message_option);
    case 8:
      // The order matters here too, since a field names its oneof by position in `oneof_index`.
      return read_element(in, key, "oneof_decl", message.oneofs, read_oneof);
    default:
      return in.skip(key);
  }
}

Result<MessageDesc> read_message(std::string_view bytes, int depth) {
  // Tested before any of the message's bytes are read, which bounds the recursion and so the stack
  // that nested input can use. Depth 100 is still read and 101 is an error.
  if (depth > kMaxMessageDepth) {
    return Error("messages nested deeper than " + std::to_string(kMaxMessageDepth));
  }
  MessageReading reading{{}, depth};
  VELTO_CHECK(read_members(bytes, reading, message_member));
  // A member of a local is not moved implicitly on return; without std::move the whole subtree
  // would be copied at each level.
  return std::move(reading.message);
}

Status file_option(WireReader& in, FieldKey key, FileDesc& file) {
  return key.number == 50 ? read_features(in, key, file.features) : in.skip(key);
}

// A file being read; its comments are attached once every element is read.
struct FileReading {
  FileDesc file;
  // The raw bytes, kept undecoded because they may precede the elements that their paths point at.
  std::string source_info;
};

Status file_member(WireReader& in, FieldKey key, FileReading& reading) {
  FileDesc& file = reading.file;
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, file.name));
    case 2:
      return named("package", read_string(in, key, file.package));
    case 4:
      // Passes 1 explicitly, as the default depth of 0 would let messages nest one level deeper
      // than the limit.
      return read_element(in, key, "message_type", file.messages, read_message, 1);
    case 5:
      return read_element(in, key, "enum_type", file.enums, read_enum);
    case 6:
      return read_element(in, key, "service", file.services, read_name);
    case 7:
      return read_element(in, key, "extension", file.extensions, read_name);
    case 8:
      return read_options(in, key, file, file_option);
    case 9:
      return named("source_code_info", read_string(in, key, reading.source_info));
    case 12:
      return named("syntax", read_string(in, key, file.syntax));
    case 14:
      return named("edition", read_int32(in, key, file.edition));
    default:
      return in.skip(key);
  }
}

Result<FileDesc> read_file(std::string_view bytes, int) {
  FileReading reading;
  VELTO_CHECK(read_members(bytes, reading, file_member));
  // Paths are resolved by index into the vectors filled above, so this cannot run any earlier.
  // Without source info the bytes are empty and no comment is attached.
  Status comments = attach_comments(reading.source_info, reading.file);
  if (!comments.ok()) return in_member("source_code_info", comments.error());
  // Editions files take their rules from the features, and that step can fail. Any other syntax
  // but "proto3", including the empty one of proto2, has its enumerations closed; proto3 keeps the
  // default of `closed`, which is false.
  if (reading.file.syntax == "editions") {
    VELTO_CHECK(resolve_features(reading.file));
  } else if (reading.file.syntax != "proto3") {
    close_enumerations(reading.file);
  }
  return std::move(reading.file);
}

// The struct being filled is the list of files itself, which keeps the order of the set.
Status set_member(WireReader& in, FieldKey key, std::vector<FileDesc>& files) {
  return key.number == 1 ? read_element(in, key, "file", files, read_file) : in.skip(key);
}

}  // namespace

// The depth of 0 is ignored by `read_file`. Errors from here lack the "file[0]" prefix that the
// same file would get inside a set.
Result<FileDesc> read_file_descriptor(std::string_view bytes) {
  return read_file(bytes, 0);
}

Result<std::vector<FileDesc>> read_descriptor_set(std::string_view bytes) {
  std::vector<FileDesc> files;
  // One malformed file fails the whole set, and the files read before it are dropped. Empty bytes
  // are a valid set of no files.
  VELTO_CHECK(read_members(bytes, files, set_member));
  return files;
}

}  // namespace velto::codegen
