// The descriptors of a parsed .proto file, shaped as `descriptor.proto`'s messages that
// protoc writes into a descriptor set, with what the linker needs besides: where each element
// was written (for errors) and its options as written until they are interpreted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "syntax/maybe.h"

namespace velto::proto {

using syntax::Maybe;

// A position in a file, zero-based.
struct Pos {
  int line = 0;
  int column = 0;
};

// One `option` statement or bracketed option, before interpretation.
struct OptionStatement {
  struct NamePart {
    std::string name;
    bool is_extension = false;
    Pos pos;
  };
  enum class Kind { Identifier, Positive, Negative, Double, String, Aggregate };
  std::vector<NamePart> name;
  Kind kind = Kind::Identifier;
  std::string text;  // an identifier, a string's bytes or an aggregate's text
  std::uint64_t positive = 0;
  std::int64_t negative = 0;
  double number = 0;
  Pos pos;        // of the name
  Pos value_pos;  // of the value
  // The index of the location recorded for the statement, rewritten once it is interpreted;
  // -1 for none.
  int location = -1;
};

// An `*Options` message: the statements as written, then their encoding.
struct Options {
  std::vector<OptionStatement> statements;
  bool present = false;
  std::string encoded;
};

struct Range {
  std::int32_t start = 0;
  std::int32_t end = 0;  // exclusive
  Options options;       // extension ranges only
  Pos pos;
};

struct Field {
  std::string name;
  std::string extendee;  // extensions: as written, then fully qualified
  std::int32_t number = 0;
  std::int32_t label = 0;  // 0 when none was written
  std::int32_t type = 0;   // 0 until a named type is resolved
  std::string type_name;   // as written, then fully qualified
  Maybe<std::string> default_value;
  Options options;
  Maybe<std::int32_t> oneof_index;
  Maybe<std::string> json_name;
  bool json_name_written = false;  // whether the file sets `json_name`
  bool proto3_optional = false;
  Pos pos, type_pos, number_pos, default_pos, extendee_pos, json_name_pos;
  std::string scope;  // the full name of the scope it was declared in
  int file = -1;      // the index of its file in the pool
};

struct Oneof {
  std::string name;
  Options options;
  Pos pos;
};

struct EnumValue {
  std::string name;
  std::int32_t number = 0;
  Options options;
  Pos pos, number_pos;
};

struct Enum {
  std::string name;
  std::vector<EnumValue> values;
  Options options;
  std::vector<Range> reserved_ranges;  // inclusive ends, as enums keep them
  std::vector<std::string> reserved_names;
  Maybe<std::int32_t> visibility;
  Pos pos;
};

struct Message {
  std::string name;
  std::vector<Field> fields;
  std::vector<Field> extensions;
  std::vector<Message> nested;
  std::vector<Enum> enums;
  std::vector<Range> extension_ranges;
  std::vector<Oneof> oneofs;
  Options options;
  std::vector<Range> reserved_ranges;
  std::vector<std::string> reserved_names;
  Maybe<std::int32_t> visibility;
  bool map_entry = false;  // made by the parser for a map field
  Pos pos;
};

struct Method {
  std::string name;
  std::string input_type, output_type;
  Options options;
  bool client_streaming = false, server_streaming = false;
  Pos pos, input_pos, output_pos;
};

struct Service {
  std::string name;
  std::vector<Method> methods;
  Options options;
  Pos pos;
};

struct Location {
  std::vector<std::int32_t> path;
  std::int32_t span[4] = {0, 0, 0, 0};
  int span_size = 2;
  std::string leading, trailing;
  bool has_leading = false, has_trailing = false;
  std::vector<std::string> detached;
  bool removed = false;  // dropped when its option was interpreted
};

// `FileDescriptorProto.edition` values.
constexpr std::int32_t kEditionProto2 = 998;
constexpr std::int32_t kEditionProto3 = 999;
constexpr std::int32_t kEdition2023 = 1000;
constexpr std::int32_t kEdition2024 = 1001;

// `SymbolVisibility` values: how a message or enum is marked.
constexpr std::int32_t kVisibilityLocal = 1, kVisibilityExport = 2;

struct File {
  std::string name;
  std::string package;
  std::vector<std::string> dependencies;
  std::vector<Pos> dependency_pos;
  std::vector<std::int32_t> public_dependencies, weak_dependencies;
  std::vector<std::string> option_dependencies;
  std::vector<Message> messages;
  std::vector<Enum> enums;
  std::vector<Service> services;
  std::vector<Field> extensions;
  Options options;
  std::string syntax;  // "proto2", "proto3" or "editions", as written or implied
  std::int32_t edition = kEditionProto2;
  std::vector<Location> locations;
  Pos package_pos;
  bool has_options = false;  // whether any element sets an option, which needs descriptor.proto
};

}  // namespace velto::proto
