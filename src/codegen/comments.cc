#include "codegen/comments.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "codegen/wire.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Status;

namespace {

struct Location {
  std::vector<std::int32_t> path;
  std::string text;  // the leading comments, then the trailing ones
};

// The numbers of the members along a location's path (`descriptor.proto`).
constexpr std::int32_t kFileMessages = 4;
constexpr std::int32_t kFileEnums = 5;
constexpr std::int32_t kMessageFields = 2;
constexpr std::int32_t kMessageNested = 3;
constexpr std::int32_t kMessageEnums = 4;
constexpr std::int32_t kMessageOneofs = 8;
constexpr std::int32_t kEnumValues = 2;

// A path element: packed in one length-delimited field, or one varint each.
Status read_path(WireReader& in, FieldKey key, std::vector<std::int32_t>& path) {
  if (key.wire_type == WireType::Varint) {
    VELTO_TRY(value, in.varint());
    path.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    return syntax::success();
  }
  if (key.wire_type != WireType::LengthDelimited) return Error("path: wire type of no number");
  VELTO_TRY(packed, in.bytes());
  WireReader numbers(packed);
  while (!numbers.done()) {
    VELTO_TRY(value, numbers.varint());
    path.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  }
  return syntax::success();
}

Status read_comment(WireReader& in, FieldKey key, std::string& text) {
  if (key.wire_type != WireType::LengthDelimited) return Error("comments: wire type of no text");
  VELTO_TRY(comment, in.bytes());
  if (comment.empty()) return syntax::success();
  if (!text.empty()) text += "\n";
  text.append(comment.data(), comment.size());
  return syntax::success();
}

syntax::Result<Location> read_location(std::string_view bytes) {
  Location location;
  WireReader in(bytes);
  while (!in.done()) {
    VELTO_TRY(key, in.key());
    if (key.number == 1) {
      VELTO_CHECK(read_path(in, key, location.path));
    } else if (key.number == 3 || key.number == 4) {
      VELTO_CHECK(read_comment(in, key, location.text));
    } else {
      VELTO_CHECK(in.skip(key));
    }
  }
  return location;
}

// The element of `items` at `index`, or null.
template <typename T>
T* element(std::vector<T>& items, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return &items[static_cast<std::size_t>(index)];
}

// The comment slot of the enumeration `desc`, whose member number and index are at path[i]
// and path[i + 1], or of the value that the rest of the path names; null when there is none.
std::string* enum_slot(EnumDesc* desc, const std::vector<std::int32_t>& path, std::size_t i) {
  if (desc == nullptr) return nullptr;
  if (i + 2 == path.size()) return &desc->comment;
  if (i + 4 != path.size() || path[i + 2] != kEnumValues) return nullptr;
  EnumValueDesc* value = element(desc->values, path[i + 3]);
  return value ? &value->comment : nullptr;
}

// The comment slot of the element at `path`, or null. The path alternates member numbers and
// indexes; it is walked without recursion.
std::string* slot_of(FileDesc& file, const std::vector<std::int32_t>& path) {
  if (path.size() < 2 || path.size() % 2 != 0) return nullptr;
  if (path[0] == kFileEnums) return enum_slot(element(file.enums, path[1]), path, 0);
  if (path[0] != kFileMessages) return nullptr;
  MessageDesc* message = element(file.messages, path[1]);
  for (std::size_t i = 2; message != nullptr && i < path.size(); i += 2) {
    std::int32_t member = path[i];
    std::int32_t index = path[i + 1];
    bool last = i + 2 == path.size();
    if (member == kMessageNested) {
      message = element(message->nested, index);
    } else if (member == kMessageEnums) {
      return enum_slot(element(message->enums, index), path, i);
    } else if (member == kMessageFields && last) {
      FieldDesc* field = element(message->fields, index);
      return field ? &field->comment : nullptr;
    } else if (member == kMessageOneofs && last) {
      OneofDesc* oneof = element(message->oneofs, index);
      return oneof ? &oneof->comment : nullptr;
    } else {
      return nullptr;
    }
  }
  return message ? &message->comment : nullptr;
}

}  // namespace

Status attach_comments(std::string_view source_code_info, FileDesc& file) {
  WireReader in(source_code_info);
  while (!in.done()) {
    VELTO_TRY(key, in.key());
    if (key.number != 1 || key.wire_type != WireType::LengthDelimited) {
      VELTO_CHECK(in.skip(key));
      continue;
    }
    VELTO_TRY(bytes, in.bytes());
    VELTO_TRY(location, read_location(bytes));
    if (location.text.empty()) continue;
    std::string* slot = slot_of(file, location.path);
    if (slot != nullptr) *slot = std::move(location.text);
  }
  return syntax::success();
}

}  // namespace velto::codegen
