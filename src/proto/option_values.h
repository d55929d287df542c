// The value of one option field or text-format field in the wire format: a scalar written as
// an option value or text-format scalar, converted by the field's type as protoc converts it,
// and aggregate values read as the text format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "proto/model.h"
#include "proto/pool.h"
#include "proto/wire_out.h"

namespace velto::proto {

struct EncodedValue {
  std::string raw;  // the value without its key: varint, fixed bytes or payload
  WireType wire = WireType::Varint;
};

// Converts `value` for `field`; `option_name` names the option in an error. A false answer
// leaves the error's text in `error`.
bool encode_scalar(const Pool& pool, const Field& field, const OptionStatement& value,
                   std::string_view option_name, EncodedValue& out, std::string& error);

// Reads `text`, the inside of an aggregate value, as a message of type `message` (full name
// `full_name`) and answers its encoding, fields in number order.
bool encode_aggregate(const Pool& pool, Message& message, const std::string& full_name,
                      std::string_view text, EncodedValue& out, std::string& error);

// Whether the repeated `field` is encoded packed: its `packed` option, else proto3's default
// or its file's or message's `features.repeated_field_encoding`.
bool is_packed(const Pool& pool, const Field& field);

// The record of `field` holding `value`: its key and value, a group's end key after it.
void put_record(std::string& out, const Field& field, const EncodedValue& value);

struct FieldValue {
  const Field* field;
  EncodedValue value;
};

// Writes `values` as a message's fields: in field-number order, the values of one field in the
// order given, packed into one record where the field is packed; a `message_set`'s extensions
// as message-set items.
void put_fields(const Pool& pool, std::vector<FieldValue> values, std::string& out,
                bool message_set = false);

// Whether `options` set the built-in option `name` (one plain name part) to the identifier
// `value`, as written.
bool sets(const Options& options, std::string_view name, std::string_view value);

// The value that `features.NAME` is set to in `options` as written; empty when it is not.
std::string feature_value(const Options& options, std::string_view name);

// Whether `field` is an option kept in the source only (`retention = RETENTION_SOURCE`), which
// is left out of the descriptors written.
bool is_source_retention(const Field& field);

// Whether the enum `symbol` is closed: by its own options, or by its file's.
bool is_closed_enum(const Pool& pool, const Symbol& symbol);

// Whether `type` (a `FieldDescriptorProto.Type`) is a scalar that can be packed.
bool is_packable(std::int32_t type);

}  // namespace velto::proto
