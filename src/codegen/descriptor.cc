#include "codegen/descriptor.h"

#include <utility>

#include "codegen/comments.h"
#include "codegen/wire.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

// The error of a member of a message, named after the member: "name: truncated varint".
Error in_member(std::string_view member, const Error& error) {
  return Error(std::string(member) + ": " + error.message());
}

Status expect_wire_type(FieldKey key, WireType expected) {
  if (key.wire_type == expected) return syntax::success();
  return Error("wire type " + std::to_string(static_cast<int>(key.wire_type)) + " where " +
               std::to_string(static_cast<int>(expected)) + " belongs");
}

Status read_string(WireReader& in, FieldKey key, std::string& out) {
  VELTO_CHECK(expect_wire_type(key, WireType::Len));
  VELTO_TRY(payload, in.bytes());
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
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return syntax::success();
}

Status read_bool(WireReader& in, FieldKey key, bool& out) {
  std::uint64_t value = 0;
  VELTO_CHECK(read_varint(in, key, value));
  out = value != 0;
  return syntax::success();
}

// Reads every field of `bytes` with `member(reader, key, into)`, which answers the fields it
// knows and skips the others.
template <typename T, typename Member>
Status read_members(std::string_view bytes, T& into, Member member) {
  WireReader in(bytes);
  while (!in.done()) {
    VELTO_TRY(key, in.key());
    VELTO_CHECK(member(in, key, into));
  }
  return syntax::success();
}

// Appends the message in the length-delimited field at hand to `out`, read by `read`; the
// error names the member and the element's index.
template <typename T, typename Read>
Status read_element(WireReader& in, FieldKey key, std::string_view member, std::vector<T>& out,
                    Read read) {
  std::string where = std::string(member) + "[" + std::to_string(out.size()) + "]";
  Status wire = expect_wire_type(key, WireType::Len);
  if (!wire.ok()) return in_member(where, wire.error());
  Result<std::string_view> payload = in.bytes();
  if (!payload.ok()) return in_member(where, payload.error());
  Result<T> element = read(payload.value());
  if (!element.ok()) return in_member(where, element.error());
  out.push_back(std::move(element.value()));
  return syntax::success();
}

// Reads the options message in the field at hand with `member`, into `into`.
template <typename T, typename Member>
Status read_options(WireReader& in, FieldKey key, T& into, Member member) {
  std::string_view bytes;
  {
    VELTO_CHECK(expect_wire_type(key, WireType::Len));
    VELTO_TRY(payload, in.bytes());
    bytes = payload;
  }
  Status read = read_members(bytes, into, member);
  return read.ok() ? read : in_member("options", read.error());
}

// Answers `status`, its error named after `member`.
Status named(std::string_view member, Status status) {
  return status.ok() ? status : in_member(member, status.error());
}

Status field_option(WireReader& in, FieldKey key, FieldDesc& field) {
  switch (key.number) {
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
    case 7: {
      std::string value;
      VELTO_CHECK(named("default_value", read_string(in, key, value)));
      field.default_value = std::move(value);
      return syntax::success();
    }
    case 8:
      return read_options(in, key, field, field_option);
    case 9: {
      std::int32_t index = 0;
      VELTO_CHECK(named("oneof_index", read_int32(in, key, index)));
      field.oneof_index = index;
      return syntax::success();
    }
    case 17:
      return named("proto3_optional", read_bool(in, key, field.proto3_optional));
    default:
      return in.skip(key);
  }
}

Result<FieldDesc> read_field(std::string_view bytes) {
  FieldDesc field;
  VELTO_CHECK(read_members(bytes, field, field_member));
  return field;
}

// Only the name of an extension is kept, for the note that it is not generated.
Result<std::string> read_name(std::string_view bytes) {
  std::string name;
  VELTO_CHECK(read_members(bytes, name, [](WireReader& in, FieldKey key, std::string& out) {
    return key.number == 1 ? named("name", read_string(in, key, out)) : in.skip(key);
  }));
  return name;
}

Status enum_value_member(WireReader& in, FieldKey key, EnumValueDesc& value) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, value.name));
    case 2:
      return named("number", read_int32(in, key, value.number));
    case 3:
      return read_options(in, key, value, [](WireReader& r, FieldKey k, EnumValueDesc& v) {
        return k.number == 1 ? named("deprecated", read_bool(r, k, v.deprecated)) : r.skip(k);
      });
    default:
      return in.skip(key);
  }
}

Result<EnumValueDesc> read_enum_value(std::string_view bytes) {
  EnumValueDesc value;
  VELTO_CHECK(read_members(bytes, value, enum_value_member));
  return value;
}

Status enum_member(WireReader& in, FieldKey key, EnumDesc& desc) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, desc.name));
    case 2:
      return read_element(in, key, "value", desc.values, read_enum_value);
    default:
      return in.skip(key);
  }
}

Result<EnumDesc> read_enum(std::string_view bytes) {
  EnumDesc desc;
  VELTO_CHECK(read_members(bytes, desc, enum_member));
  return desc;
}

Result<OneofDesc> read_oneof(std::string_view bytes) {
  VELTO_TRY(name, read_name(bytes));
  return OneofDesc{std::move(name), {}};
}

Result<MessageDesc> read_message(std::string_view bytes, int depth);

// The member reader of a message at nesting `depth` (1 for a file's own messages).
struct MessageMember {
  int depth;

  Status operator()(WireReader& in, FieldKey key, MessageDesc& message) const {
    switch (key.number) {
      case 1:
        return named("name", read_string(in, key, message.name));
      case 2:
        return read_element(in, key, "field", message.fields, read_field);
      case 3:
        return read_element(in, key, "nested_type", message.nested,
                            [this](std::string_view b) { return read_message(b, depth + 1); });
      case 4:
        return read_element(in, key, "enum_type", message.enums, read_enum);
      case 6:
        return read_element(in, key, "extension", message.extensions, read_name);
      case 7:
        return read_options(in, key, message, [](WireReader& r, FieldKey k, MessageDesc& m) {
          return k.number == 7 ? named("map_entry", read_bool(r, k, m.map_entry)) : r.skip(k);
        });
      case 8:
        return read_element(in, key, "oneof_decl", message.oneofs, read_oneof);
      default:
        return in.skip(key);
    }
  }
};

Result<MessageDesc> read_message(std::string_view bytes, int depth) {
  if (depth > kMaxMessageDepth) {
    return Error("messages nested deeper than " + std::to_string(kMaxMessageDepth));
  }
  MessageDesc message;
  VELTO_CHECK(read_members(bytes, message, MessageMember{depth}));
  return message;
}

Status file_member(WireReader& in, FieldKey key, FileDesc& file, std::string& source_info) {
  switch (key.number) {
    case 1:
      return named("name", read_string(in, key, file.name));
    case 2:
      return named("package", read_string(in, key, file.package));
    case 4:
      return read_element(in, key, "message_type", file.messages,
                          [](std::string_view b) { return read_message(b, 1); });
    case 5:
      return read_element(in, key, "enum_type", file.enums, read_enum);
    case 6:
      return read_element(in, key, "service", file.services, read_name);
    case 7:
      return read_element(in, key, "extension", file.extensions, read_name);
    case 9:
      return named("source_code_info", read_string(in, key, source_info));
    case 12:
      return named("syntax", read_string(in, key, file.syntax));
    default:
      return in.skip(key);
  }
}

}  // namespace

Result<FileDesc> read_file_descriptor(std::string_view bytes) {
  FileDesc file;
  std::string source_info;
  VELTO_CHECK(read_members(bytes, file, [&source_info](WireReader& in, FieldKey key, FileDesc& f) {
    return file_member(in, key, f, source_info);
  }));
  Status comments = attach_comments(source_info, file);
  if (!comments.ok()) return in_member("source_code_info", comments.error());
  return file;
}

Result<std::vector<FileDesc>> read_descriptor_set(std::string_view bytes) {
  std::vector<FileDesc> files;
  VELTO_CHECK(read_members(bytes, files, [](WireReader& in, FieldKey key,
                                            std::vector<FileDesc>& out) {
    return key.number == 1 ? read_element(in, key, "file", out, read_file_descriptor)
                           : in.skip(key);
  }));
  return files;
}

}  // namespace velto::codegen
