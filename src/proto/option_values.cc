/*
 * Turns an option's written value into protobuf wire bytes, and writes a set of such values as the
 * fields of a message. encode_scalar picks a converter by the field's type and fills an
 * EncodedValue, whose raw bytes carry neither key nor length, so that put_fields can later frame
 * them singly, packed or as message-set items. Whether a field is packed, or its zero dropped, is
 * read from the option statements as written, narrower scopes before the file, with the file's
 * syntax as the last resort. No state is kept between calls; the Pool passed in supplies symbols
 * and files.
 */
#include "proto/option_values.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "proto/parser.h"
#include "proto/tokenizer.h"

namespace velto::proto {

namespace option_values {
namespace {

using Kind = OptionStatement::Kind;

// The numbers are those of FieldDescriptorProto.Type, counted up from 1, so the order of the
// enumerators matters: kNames in type_name is indexed by the same numbers.
enum Type : std::int32_t {
  kDouble = 1,
  kFloat,
  kInt64,
  kUint64,
  kInt32,
  kFixed64,
  kFixed32,
  kBool,
  kString,
  kGroup,
  kMessage,
  kBytes,
  kUint32,
  kEnum,
  kSfixed32,
  kSfixed64,
  kSint32,
  kSint64
};

// Slot 0 is a filler that lines each name up with its type number, as in kNames[5] for "int32". A
// number outside 1 to 18 gives an empty string, which keeps error texts printable.
const char* type_name(std::int32_t type) {
  static const char* const kNames[] = {"",         "double",   "float",   "int64",  "uint64",
                                       "int32",    "fixed64",  "fixed32", "bool",   "string",
                                       "group",    "message",  "bytes",   "uint32", "enum",
                                       "sfixed32", "sfixed64", "sint32",  "sint64"};
  return type >= 1 && type <= 18 ? kNames[type] : "";
}

// Expects a Positive or Negative value: whatever isn't Positive is read from `negative`, so
// callers check the kind first. `out` is left alone when the number doesn't fit.
bool signed_value(const OptionStatement& value, std::int64_t min, std::int64_t max,
                  std::int64_t& out) {
  if (value.kind == Kind::Positive) {
    // Compared as unsigned, before the cast: 9223372036854775808 is above the int64 maximum and is
    // refused here, where a cast first would have made it negative.
    if (value.positive > static_cast<std::uint64_t>(max)) return false;
    out = static_cast<std::int64_t>(value.positive);
    return true;
  }
  if (value.negative < min) return false;
  out = value.negative;
  return true;
}

// Interleaves the signs so that small magnitudes stay short: 0, -1, 1, -2 become 0, 1, 2, 3. For
// -1 the left shift gives ...FE and the sign shift all ones, and their xor is 1. The left shift is
// done on the unsigned value so that large inputs don't overflow a signed type.
std::uint64_t zigzag(std::int64_t value) {
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::uint64_t bits_of(double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value, "double is 64 bits");
  // Copying the bytes is the defined way to read a double's bit pattern; a pointer cast would
  // break the aliasing rules.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof value, "float is 32 bits");
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Works in two passes over the type: the first picks the range and loads either `number` or
// `unsigned_number`, the second picks the wire form. `out` is written only after the checks have
// passed.
bool integer_value(const Field& field, const OptionStatement& value, std::string_view name,
                   EncodedValue& out, std::string& error) {
  std::string quoted = "\"" + std::string(name) + "\".";
  const char* type = type_name(field.type);
  if (value.kind != Kind::Positive && value.kind != Kind::Negative) {
    bool is_unsigned = field.type == kUint32 || field.type == kUint64 || field.type == kFixed32 ||
                       field.type == kFixed64;
    error = std::string(is_unsigned ? "Value must be non-negative integer for "
                                    : "Value must be integer for ") +
            type + " option " + quoted;
    return false;
  }
  std::int64_t number = 0;
  std::uint64_t unsigned_number = 0;
  bool in_range = true;
  switch (field.type) {
    case kInt32:
    case kSint32:
    case kSfixed32:
      in_range = signed_value(value, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max(), number);
      break;
    case kInt64:
    case kSint64:
    case kSfixed64:
      in_range = signed_value(value, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max(), number);
      break;
    // The unsigned types: uint32, uint64, fixed32 and fixed64. A Negative value gets the
    // "non-negative" error rather than the range error.
    default:
      if (value.kind == Kind::Negative) {
        error = std::string("Value must be non-negative integer for ") + type + " option " + quoted;
        return false;
      }
      unsigned_number = value.positive;
      // The 64-bit types need no test, as `positive` is itself 64 bits wide; 4294967296 is the
      // first value refused for the 32-bit ones.
      in_range = (field.type != kUint32 && field.type != kFixed32) ||
                 unsigned_number <= std::numeric_limits<std::uint32_t>::max();
  }
  if (!in_range) {
    error = std::string("Value out of range for ") + type + " option " + quoted;
    return false;
  }
  switch (field.type) {
    case kInt32:
    case kInt64:
      out.wire = WireType::Varint;
      // A negative int32 is sign-extended to 64 bits, as the wire format asks: -1 becomes
      // 0xFFFFFFFFFFFFFFFF and takes ten varint bytes, not five.
      put_varint(out.raw, static_cast<std::uint64_t>(number));
      break;
    case kSint32:
    case kSint64:
      out.wire = WireType::Varint;
      put_varint(out.raw, zigzag(number));
      break;
    case kSfixed32:
      out.wire = WireType::Fixed32;
      // The cast keeps the low 32 bits, so -1 is written as 0xFFFFFFFF in four bytes.
      put_fixed(out.raw, static_cast<std::uint32_t>(number), 4);
      break;
    case kSfixed64:
      out.wire = WireType::Fixed64;
      put_fixed(out.raw, static_cast<std::uint64_t>(number), 8);
      break;
    case kFixed32:
      out.wire = WireType::Fixed32;
      put_fixed(out.raw, unsigned_number, 4);
      break;
    case kFixed64:
      out.wire = WireType::Fixed64;
      put_fixed(out.raw, unsigned_number, 8);
      break;
    default:
      out.wire = WireType::Varint;
      put_varint(out.raw, unsigned_number);
  }
  return true;
}

// Integers are accepted too and pass through double, so those beyond 2^53 may be rounded. Of the
// identifiers, just `inf` and `nan` count as numbers.
bool float_value(const Field& field, const OptionStatement& value, std::string_view name,
                 EncodedValue& out, std::string& error) {
  double number = 0;
  if (value.kind == Kind::Double) {
    number = value.number;
  } else if (value.kind == Kind::Positive) {
    number = static_cast<double>(value.positive);
  } else if (value.kind == Kind::Negative) {
    number = static_cast<double>(value.negative);
  } else if (value.kind == Kind::Identifier && value.text == "inf") {
    number = std::numeric_limits<double>::infinity();
  } else if (value.kind == Kind::Identifier && value.text == "nan") {
    number = std::numeric_limits<double>::quiet_NaN();
  } else {
    error = std::string("Value must be number for ") + type_name(field.type) + " option \"" +
            std::string(name) + "\".";
    return false;
  }
  if (field.type == kFloat) {
    out.wire = WireType::Fixed32;
    put_fixed(out.raw, bits_of(static_cast<float>(number)), 4);
  } else {
    out.wire = WireType::Fixed64;
    put_fixed(out.raw, bits_of(number), 8);
  }
  return true;
}

bool enum_value(const Pool& pool, const Field& field, const OptionStatement& value,
                std::string_view name, EncodedValue& out, std::string& error) {
  // Type names are stored with a leading dot, which the pool's keys lack, hence substr(1). The
  // name must not be empty, since substr(1) throws on an empty view.
  const Symbol* symbol = pool.find(std::string_view(field.type_name).substr(1));
  if (symbol == nullptr || symbol->an_enum == nullptr) {
    error = "Enum type of option \"" + std::string(name) + "\" is not defined.";
    return false;
  }
  out.wire = WireType::Varint;
  // A number is written as it stands, without a look at the enum's values. One outside int32 falls
  // through to the identifier check below and is reported there.
  if (value.kind == Kind::Positive || value.kind == Kind::Negative) {
    std::int64_t number = 0;
    if (signed_value(value, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max(), number)) {
      put_varint(out.raw, static_cast<std::uint64_t>(number));
      return true;
    }
  }
  if (value.kind != Kind::Identifier) {
    error = "Value must be identifier for enum-valued option \"" + std::string(name) + "\".";
    return false;
  }
  for (const EnumValue& candidate : symbol->an_enum->values) {
    if (candidate.name == value.text) {
      put_varint(out.raw, int32_varint(candidate.number));
      return true;
    }
  }
  error = "Enum type \"" + field.type_name.substr(1) + "\" has no value named \"" + value.text +
          "\" for option \"" + std::string(name) + "\".";
  return false;
}

}  // namespace
}  // namespace option_values

using namespace option_values;

// Defined by exclusion: what remains are the varint and fixed-width types, whose values mark their
// own end and can be laid side by side without keys.
bool is_packable(std::int32_t type) {
  return type != kString && type != kBytes && type != kMessage && type != kGroup;
}

// Message and group values go to encode_aggregate, and types without a case of their own to
// integer_value. On failure `out` may already hold a wire type, so callers should use it only
// after a true answer.
bool encode_scalar(const Pool& pool, const Field& field, const OptionStatement& value,
                   std::string_view option_name, EncodedValue& out, std::string& error) {
  switch (field.type) {
    case kDouble:
    case kFloat:
      return float_value(field, value, option_name, out, error);
    case kBool:
      // Numbers are refused: `true` is accepted, 1 is not.
      if (value.kind != Kind::Identifier) {
        error = "Value must be identifier for boolean option \"" + std::string(option_name) + "\".";
        return false;
      }
      if (value.text != "true" && value.text != "false") {
        error = "Value must be \"true\" or \"false\" for boolean option \"" +
                std::string(option_name) + "\".";
        return false;
      }
      out.wire = WireType::Varint;
      put_varint(out.raw, value.text == "true" ? 1 : 0);
      return true;
    case kEnum:
      return enum_value(pool, field, value, option_name, out, error);
    case kString:
    case kBytes:
      if (value.kind != Kind::String) {
        error = std::string("Value must be quoted string for ") + type_name(field.type) +
                " option \"" + std::string(option_name) + "\".";
        return false;
      }
      out.wire = WireType::LengthDelimited;
      // The payload alone; its length is added when the record is written.
      out.raw = value.text;
      return true;
    case kMessage:
    case kGroup: {
      if (value.kind != Kind::Aggregate) {
        // protoc's hints name the field by its own name.
        error = "Option \"" + std::string(option_name) +
                "\" is a message. To set the entire message, use syntax like \"" + field.name +
                " = { <proto text format> }\". To set fields within it, use syntax like \"" +
                field.name + ".foo = value\".";
        return false;
      }
      const Symbol* symbol = pool.find(std::string_view(field.type_name).substr(1));
      if (symbol == nullptr || symbol->message == nullptr) {
        error = "Message type of option \"" + std::string(option_name) + "\" is not defined.";
        return false;
      }
      std::string text_error;
      if (!encode_aggregate(pool, *symbol->message, field.type_name.substr(1), value.text, out,
                            text_error)) {
        // Here protoc names the option by its field's own name.
        error = "Error while parsing option value for \"" + field.name + "\": " + text_error;
        return false;
      }
      // Both types share the same field bytes and differ in framing, so the wire type set here is
      // what later tells put_record to use an end key instead of a length.
      out.wire = field.type == kGroup ? WireType::StartGroup : WireType::LengthDelimited;
      return true;
    }
    default:
      return integer_value(field, value, option_name, out, error);
  }
}

// A string "ab" in field 2 becomes 12 02 61 62: key, length, payload. A group has no length and is
// closed by an end key with the same number.
void put_record(std::string& out, const Field& field, const EncodedValue& value) {
  if (value.wire == WireType::StartGroup) {
    put_key(out, field.number, WireType::StartGroup);
    out += value.raw;
    put_key(out, field.number, WireType::EndGroup);
    return;
  }
  put_key(out, field.number, value.wire);
  if (value.wire == WireType::LengthDelimited) put_varint(out, value.raw.size());
  out += value.raw;
}

bool is_source_retention(const Field& field) {
  return sets(field.options, "retention", "RETENTION_SOURCE");
}

// The nearest setting wins: the enum's own feature, then the file's, then the syntax. Without a
// feature, editions and proto3 files have open enums and other files closed ones. The symbol's
// file index must be valid, as it is used unchecked.
bool is_closed_enum(const Pool& pool, const Symbol& symbol) {
  if (symbol.an_enum == nullptr) return false;
  const File& file = pool.files[static_cast<std::size_t>(symbol.file)];
  std::string value = feature_value(symbol.an_enum->options, "enum_type");
  if (value.empty()) value = feature_value(file.options, "enum_type");
  if (!value.empty()) return value == "CLOSED";
  return file.syntax != "editions" && file.syntax != "proto3";
}

// Reads the statements as parsed, not the encoded options, so the answer doesn't depend on whether
// those options have been interpreted yet.
bool sets(const Options& options, std::string_view name, std::string_view value) {
  for (const OptionStatement& option : options.statements) {
    if (option.name.size() == 1 && !option.name[0].is_extension && option.name[0].name == name &&
        option.text == value) {
      return true;
    }
  }
  return false;
}

std::string feature_value(const Options& options, std::string_view name) {
  for (const OptionStatement& option : options.statements) {
    if (option.name.size() == 2 && option.name[0].name == "features" &&
        !option.name[1].is_extension && option.name[1].name == name) {
      // The first matching statement decides.
      return option.text;
    }
  }
  return std::string();
}

namespace option_values {
namespace {

// Whether `options` set `features.repeated_field_encoding`, and to what.
Maybe<bool> packed_feature(const Options& options) {
  std::string value = feature_value(options, "repeated_field_encoding");
  // Unset must stay distinct from false: unset sends the caller on to the next wider scope, while
  // a value other than PACKED ends the search with false.
  if (value.empty()) return std::nullopt;
  return value == "PACKED";
}

// Whether `options` set `features.field_presence`, and whether to IMPLICIT.
Maybe<bool> implicit_feature(const Options& options) {
  std::string value = feature_value(options, "field_presence");
  if (value.empty()) return std::nullopt;
  return value == "IMPLICIT";
}

// Whether `value` is its field's zero: a number of zero bits, or an empty string or bytes.
bool is_zero(const EncodedValue& value) {
  // Length-delimited values are judged by size, since a string of NUL bytes isn't empty. Numbers
  // are judged by their bytes, so -0.0, whose sign bit is set, isn't zero and gets written.
  if (value.wire == WireType::StartGroup) return false;
  if (value.wire == WireType::LengthDelimited) return value.raw.empty();
  return std::all_of(value.raw.begin(), value.raw.end(), [](char c) { return c == 0; });
}

// Whether the singular scalar `field` has no presence, so that its zero is not written: a
// proto3 field not marked `optional`, or `features.field_presence = IMPLICIT` on the field or
// around it.
bool has_implicit_presence(const Pool& pool, const Field& field) {
  // Label 3 is repeated, types 10 and 11 are group and message. These, like oneof members,
  // extensions and `optional` fields, keep their zeros; so does a field without a file, whose
  // index of -1 couldn't be used below.
  if (field.label == 3 || field.type == 10 || field.type == 11 || field.oneof_index ||
      !field.extendee.empty() || field.proto3_optional || field.file < 0) {
    return false;
  }
  if (Maybe<bool> feature = implicit_feature(field.options)) return *feature;
  std::string scope = field.scope;
  // Climbs from the innermost message outwards. With scope "pkg.Outer.Inner" it asks Inner, then
  // Outer, and stops at "pkg", which is no message. The break covers a message outside a package,
  // where no dot is left to cut at.
  for (const Symbol* symbol = pool.find(scope); symbol != nullptr && symbol->message != nullptr;
       symbol = pool.find(scope)) {
    if (Maybe<bool> feature = implicit_feature(symbol->message->options)) return *feature;
    std::size_t dot = scope.rfind('.');
    if (dot == std::string::npos) break;
    scope.resize(dot);
  }
  const File& file = pool.files[static_cast<std::size_t>(field.file)];
  if (Maybe<bool> feature = implicit_feature(file.options)) return *feature;
  return file.syntax == "proto3";
}

}  // namespace
}  // namespace option_values

// The field's own `packed` option comes first, then the feature on the field, on the message its
// scope names and on the file. With none of them set, proto3 and editions pack and other syntaxes
// don't.
bool is_packed(const Pool& pool, const Field& field) {
  if (field.label != 3 || !is_packable(field.type)) return false;
  if (sets(field.options, "packed", "true")) return true;
  if (sets(field.options, "packed", "false")) return false;
  if (Maybe<bool> feature = packed_feature(field.options)) return *feature;
  const Symbol* scope = pool.find(field.scope);
  if (scope != nullptr && scope->message != nullptr) {
    if (Maybe<bool> feature = packed_feature(scope->message->options)) return *feature;
  }
  if (field.file < 0) return false;
  const File& file = pool.files[static_cast<std::size_t>(field.file)];
  if (Maybe<bool> feature = packed_feature(file.options)) return *feature;
  return file.syntax == "proto3" || file.syntax == "editions";
}

// An extension of a message set as protoc writes it: an item group of the type id (the
// extension's number) and the message.
void put_message_set_item(std::string& out, const Field& field, const EncodedValue& value) {
  // Number 100 with payload 08 01 gives 0B 10 64 1A 02 08 01 0C: group start, type id, message,
  // group end.
  put_key(out, 1, WireType::StartGroup);
  put_varint_field(out, 2, static_cast<std::uint64_t>(field.number));
  put_len(out, 3, value.raw);
  put_key(out, 1, WireType::EndGroup);
}

// `values` is taken by copy because it is sorted here. Its field pointers must be non-null and
// outlive the call.
void put_fields(const Pool& pool, std::vector<FieldValue> values, std::string& out,
                bool message_set) {
  // The sort has to be stable: repeated values must keep the order they were set in, and an
  // unstable sort could shuffle equal numbers.
  std::stable_sort(values.begin(), values.end(), [](const FieldValue& a, const FieldValue& b) {
    return a.field->number < b.field->number;
  });
  for (std::size_t i = 0; i < values.size();) {
    const Field& field = *values[i].field;
    std::size_t end = i;
    // A run is found by the Field's address, not its number, so values of one field must point to
    // the same Field object to be packed together.
    while (end < values.size() && values[end].field == &field)
      ++end;
    // Packed values share one key and length: 1, 2, 3 in field 4 become 22 03 01 02 03. Zeros stay
    // in, as each element counts.
    if (is_packed(pool, field)) {
      std::string payload;
      for (std::size_t j = i; j < end; ++j)
        payload += values[j].value.raw;
      put_len(out, field.number, payload);
    } else {
      for (std::size_t j = i; j < end; ++j) {
        // Tested before the zero check, so an extension with an empty message still gets its item.
        // Other fields of a message set are written as plain records.
        if (message_set && !field.extendee.empty() &&
            values[j].value.wire == WireType::LengthDelimited) {
          put_message_set_item(out, field, values[j].value);
        } else if (!is_zero(values[j].value) || !has_implicit_presence(pool, field)) {
          put_record(out, field, values[j].value);
        }
      }
    }
    i = end;
  }
}

}  // namespace velto::proto
