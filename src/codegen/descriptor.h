// The parts of the `descriptor.proto` schema that the generator reads: files, messages,
// fields, oneofs, enumerations, the names of services and extensions, and the comments of
// each element. Everything else in the bytes is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/error.h"
#include "syntax/maybe.h"

namespace velto::codegen {

using syntax::Maybe;

// `FieldDescriptorProto.Type`.
enum class FieldType : std::int32_t {
  Double = 1,
  Float = 2,
  Int64 = 3,
  Uint64 = 4,
  Int32 = 5,
  Fixed64 = 6,
  Fixed32 = 7,
  Bool = 8,
  String = 9,
  Group = 10,
  Message = 11,
  Bytes = 12,
  Uint32 = 13,
  Enum = 14,
  Sfixed32 = 15,
  Sfixed64 = 16,
  Sint32 = 17,
  Sint64 = 18,
};

// `FieldDescriptorProto.Label`.
enum class FieldLabel : std::int32_t { Optional = 1, Required = 2, Repeated = 3 };

// The `FeatureSet` values that one scope of an editions file sets, each nothing where the
// scope leaves it to the scope around it.
struct Features {
  Maybe<std::int32_t> field_presence;           // EXPLICIT 1, IMPLICIT 2, LEGACY_REQUIRED 3
  Maybe<std::int32_t> enum_type;                // OPEN 1, CLOSED 2
  Maybe<std::int32_t> repeated_field_encoding;  // PACKED 1, EXPANDED 2
  Maybe<std::int32_t> utf8_validation;          // VERIFY 2, NONE 3
  Maybe<std::int32_t> message_encoding;         // LENGTH_PREFIXED 1, DELIMITED 2
};

struct FieldDesc {
  std::string name;
  std::int32_t number = 0;
  std::int32_t label = 0;  // a FieldLabel, unchecked
  std::int32_t type = 0;   // a FieldType, unchecked
  std::string type_name;   // fully qualified, with the leading dot
  Maybe<std::string> default_value;
  Maybe<std::int32_t> oneof_index;
  Maybe<std::string> json_name;  // the descriptor's, which the .proto compiler always fills
  // A string whose UTF-8 is not checked, which the features turned into bytes: its values are
  // still text in JSON.
  bool utf8_unchecked = false;
  bool proto3_optional = false;
  Maybe<bool> packed;
  bool deprecated = false;
  std::string comment;
  Features features;
  // Whether a singular field has presence, as an editions file's features resolve it;
  // nothing in proto2 and proto3, whose rules decide.
  Maybe<bool> explicit_presence;
};

struct OneofDesc {
  std::string name;
  std::string comment;
  Features features;
};

struct EnumValueDesc {
  std::string name;
  std::int32_t number = 0;
  bool deprecated = false;
  std::string comment;
};

struct EnumDesc {
  std::string name;
  std::vector<EnumValueDesc> values;
  bool deprecated = false;
  std::string comment;
  Features features;
  // A closed enumeration (every proto2 one; in editions, `enum_type = CLOSED`): a field of it
  // does not hold a number that it does not name.
  bool closed = false;
};

struct MessageDesc {
  std::string name;
  std::vector<FieldDesc> fields;
  std::vector<MessageDesc> nested;
  std::vector<EnumDesc> enums;
  std::vector<OneofDesc> oneofs;
  std::vector<std::string> extensions;  // names of the extensions declared inside
  bool map_entry = false;
  bool deprecated = false;
  std::string comment;
  Features features;
};

struct FileDesc {
  std::string name;
  std::string package;
  std::string syntax;        // empty for proto2
  std::int32_t edition = 0;  // `Edition`, for syntax "editions"
  Features features;
  std::vector<MessageDesc> messages;
  std::vector<EnumDesc> enums;
  std::vector<std::string> services;
  std::vector<std::string> extensions;
};

// Messages may nest no deeper than this, in the bytes and so in the generator.
constexpr int kMaxMessageDepth = 100;

// A `FileDescriptorSet`.
syntax::Result<std::vector<FileDesc>> read_descriptor_set(std::string_view bytes);

// One `FileDescriptorProto`, its comments attached to the elements they describe.
syntax::Result<FileDesc> read_file_descriptor(std::string_view bytes);

}  // namespace velto::codegen
