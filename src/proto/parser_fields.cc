// Fields, maps, groups, extensions, extension ranges and reserved ranges and names.
#include <cstring>
#include <string>
#include <utility>

#include "proto/format.h"
#include "proto/parser_internal.h"

namespace velto::proto::parser_internal {

// `FieldDescriptorProto` field numbers.
constexpr std::int32_t kFieldName = 1, kFieldExtendee = 2, kFieldNumber = 3, kFieldLabel = 4,
                       kFieldType = 5, kFieldTypeName = 6;
constexpr std::int32_t kMessageReservedRange = 9, kMessageReservedName = 10;
constexpr std::int32_t kEnumReservedRange = 4, kEnumReservedName = 5;
constexpr std::int32_t kRangeStart = 1, kRangeEnd = 2, kExtensionRangeOptions = 3;
constexpr std::int32_t kTypeGroup = 10, kTypeString = 9;
// A field whose label is still 0 has none written, which is what the checks below test for.
constexpr std::int32_t kLabelOptional = 1, kLabelRequired = 2, kLabelRepeated = 3;

// Returns 0 when `name` is no keyword, so callers use the result both as a test and as a type
// number: `double` gives 1, `group` 10, `sint64` 18. The null entries hold places 11 and 14, so
// that the names after them keep their numbers.
std::int32_t scalar_type_of(std::string_view name) {
  // By `FieldDescriptorProto.Type` number, from 1; message and enum types have no keyword.
  static const char* const kNames[] = {
      "double", "float", "int64", "uint64", "int32", "fixed64",  "fixed32",  "bool",   "string",
      "group",  nullptr, "bytes", "uint32", nullptr, "sfixed32", "sfixed64", "sint32", "sint64"};
  for (std::size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) {
    if (kNames[i] != nullptr && name == kNames[i]) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Sets one output: `type` for a keyword, `type_name` for a named type. The other is left as passed
// in, so callers start with 0 and an empty string and see which was filled.
bool Parser::parse_type(std::int32_t& type, std::string& type_name) {
  std::int32_t scalar = scalar_type_of(input_.current().text);
  if (scalar == 0) return parse_user_defined_type(type_name);
  if (editions() && scalar == kTypeGroup) {
    // Not fatal: the type is still taken as a group, so its body is read as one and parsing goes
    // on behind it.
    error(
        "Group syntax is no longer supported in editions. To get group behavior you can "
        "specify features.message_encoding = DELIMITED on a message field.");
  }
  type = scalar;
  input_.next();
  return true;
}

bool Parser::parse_user_defined_type(std::string& type_name) {
  type_name.clear();
  // `parse_type` comes here only after the same lookup gave 0, so this catches direct calls such
  // as the one for an extendee. `extend int32 {` reports the error, keeps `int32` as the name and
  // returns true, so the block is still read.
  if (scalar_type_of(input_.current().text) != 0) {
    error("Expected message type.");
    type_name = std::string(input_.current().text);
    input_.next();
    return true;
  }
  if (try_consume(".")) type_name += ".";
  std::string identifier;
  if (!consume_identifier(identifier, "Expected type name.")) return false;
  type_name += identifier;
  while (try_consume(".")) {
    type_name += ".";
    if (!consume_identifier(identifier, "Expected identifier.")) return false;
    type_name += identifier;
  }
  return true;
}

bool Parser::parse_message_field(Field& field, std::vector<Message>& messages,
                                 const LocationRecorder& parent, std::int32_t nested_number,
                                 const LocationRecorder& field_location, int depth) {
  field.pos = here();
  if (editions() && (looking_at("optional") || looking_at("required"))) {
    error(looking_at("optional")
              ? "Label \"optional\" is not supported in editions. By default, all singular "
                "fields have presence unless features.field_presence is set."
              : "Label \"required\" is not supported in editions, use "
                "features.field_presence = LEGACY_REQUIRED.");
  }
  // The labels refused in editions are consumed here all the same, so that the type is read from
  // the right token.
  if (looking_at("optional") || looking_at("repeated") || looking_at("required")) {
    LocationRecorder label(field_location, kFieldLabel);
    if (try_consume("optional")) {
      field.label = kLabelOptional;
      // The flag keeps a written `optional` distinct from the optional label that an unlabelled
      // proto3 field is given later.
      if (proto3()) field.proto3_optional = true;
    } else if (try_consume("repeated")) {
      field.label = kLabelRepeated;
    } else {
      try_consume("required");
      field.label = kLabelRequired;
    }
  }
  return parse_message_field_no_label(field, messages, parent, nested_number, field_location,
                                      depth);
}

// The key and value types wait here until the field's name and options are known, because
// `add_map_entry` needs both.
struct MapTypes {
  std::int32_t key_type = 0, value_type = 0;
  std::string key_type_name, value_type_name;
};

// Builds the `key` or `value` field of an entry message. Neither is written as a field in the
// source, so their positions all point at the map's type.
Field map_entry_field(const char* name, std::int32_t number, std::int32_t type,
                      const std::string& type_name, const Field& map_field) {
  Field field;
  field.name = name;
  field.number = number;
  field.label = kLabelOptional;
  field.type = type;
  field.type_name = type_name;
  field.pos = map_field.type_pos;
  field.type_pos = map_field.type_pos;
  field.number_pos = map_field.type_pos;
  // `enforce_utf8` on a map field holds for its string key and value.
  if (type == kTypeString) {
    for (const OptionStatement& option : map_field.options.statements) {
      // The name must be this single plain part. For `map<string, int32> m = 1 [enforce_utf8 =
      // false]` the key, type 9, gets a copy and the value, type 5, does not.
      if (option.name.size() == 1 && !option.name[0].is_extension &&
          option.name[0].name == "enforce_utf8") {
        field.options.statements.push_back(option);
        field.options.statements.back().location = -1;
        field.options.present = true;
      }
    }
  }
  return field;
}

// Turns a map into the form descriptors use: a repeated field whose type is a generated entry
// message with `key` = 1 and `value` = 2. It runs after the options are read, because the entry
// fields copy from them.
void add_map_entry(const MapTypes& types, Field& field, std::vector<Message>& messages) {
  Message entry;
  entry.name = map_entry_name(field.name);
  entry.pos = field.type_pos;
  entry.map_entry = true;
  field.type_name = entry.name;
  entry.fields.push_back(map_entry_field("key", 1, types.key_type, types.key_type_name, field));
  entry.fields.push_back(
      map_entry_field("value", 2, types.value_type, types.value_type_name, field));
  messages.push_back(std::move(entry));
}

// Reads type, name, number and options, then a group body or the closing `;`. The caller must
// already have set `label`, `oneof_index` and `extendee` where they apply, since the checks on
// maps and missing labels read them.
bool Parser::parse_message_field_no_label(Field& field, std::vector<Message>& messages,
                                          const LocationRecorder& parent,
                                          std::int32_t nested_number,
                                          const LocationRecorder& field_location, int depth) {
  MapTypes map;
  bool is_map = false;
  {
    // Recording starts at the type's first token, but the last path element has to wait until the
    // type is read: 5 for a keyword, 6 for a name.
    LocationRecorder location(field_location);
    field.type_pos = here();
    bool type_parsed = false;
    std::int32_t type = 0;
    std::string type_name;
    // `map` is a map type only with `<` after it. Otherwise it is a type name that has already
    // been consumed, and `type_parsed` keeps `parse_type` from taking the field's name for the
    // type.
    if (try_consume("map")) {
      if (looking_at("<")) {
        is_map = true;
        if (field.oneof_index) {
          error("Map fields are not allowed in oneofs.");
          return false;
        }
        if (field.label != 0) {
          error("Field labels (required/optional/repeated) are not allowed on map fields.");
          return false;
        }
        if (!field.extendee.empty()) {
          error("Map fields are not allowed to be extensions.");
          return false;
        }
        // Must follow the label check above, which would otherwise refuse every map.
        field.label = kLabelRepeated;
        if (!consume("<") || !parse_type(map.key_type, map.key_type_name) || !consume(",") ||
            !parse_type(map.value_type, map.value_type_name) || !consume(">")) {
          return false;
        }
        location.add_path(kFieldTypeName);
      } else {
        type_parsed = true;
        type_name = "map";
      }
    }
    if (!is_map) {
      if (field.label == 0 && (proto3() || editions())) field.label = kLabelOptional;
      if (field.label == 0) {
        error("Expected \"required\", \"optional\", or \"repeated\".");
        field.label = kLabelOptional;
      }
      if (!type_parsed && !parse_type(type, type_name)) return false;
      if (type_name.empty()) {
        location.add_path(kFieldType);
        field.type = type;
      } else {
        location.add_path(kFieldTypeName);
        field.type_name = type_name;
      }
    }
  }
  // Copied because a group needs the name's position again after the number and options are
  // consumed.
  Token name_token = input_.current();
  {
    LocationRecorder location(field_location, kFieldName);
    field.pos = here();
    if (!consume_identifier(field.name, "Expected field name.")) return false;
  }
  if (!consume("=", "Missing field number.")) return false;
  {
    LocationRecorder location(field_location, kFieldNumber);
    field.number_pos = here();
    if (!consume_integer(field.number, "Expected field number.")) return false;
  }
  if (!parse_field_options(field, field_location)) return false;
  // A group is a field and a nested message in one: the message gets its own location under
  // `parent`, and no `;` is read after the body.
  if (field.type == kTypeGroup) {
    LocationRecorder group_location(parent);
    // The group's location starts where the field's does.
    if (group_location.index() >= 0) {
      // Both references are taken after `group_location` has added its entry, since growing the
      // list can move its elements.
      Location& group_here = locations()[static_cast<std::size_t>(group_location.index())];
      const Location& field_here = locations()[static_cast<std::size_t>(field_location.index())];
      group_here.span[0] = field_here.span[0];
      group_here.span[1] = field_here.span[1];
    }
    group_location.add_path(nested_number);
    // Read before `emplace_back`, so the size is the new message's index: with two nested messages
    // present, the path ends in 2.
    group_location.add_path(static_cast<std::int32_t>(messages.size()));
    messages.emplace_back();
    std::size_t group_index = messages.size() - 1;
    messages[group_index].name = field.name;
    messages[group_index].pos = {name_token.line, name_token.column};
    {
      LocationRecorder location(group_location, kMessageName);
      location.start_at(name_token);
      location.end_at(name_token);
    }
    {
      LocationRecorder location(field_location, kFieldTypeName);
      location.start_at(name_token);
      location.end_at(name_token);
    }
    char first = field.name.empty() ? '\0' : field.name[0];
    if (first < 'A' || first > 'Z') {
      error_at(name_token.line, name_token.column, "Group names must start with a capital letter.");
    }
    // Only the field's name is lowered, and only after the message has taken it as written: `group
    // MyGroup = 1` gives message `MyGroup` and field `mygroup`.
    for (char& c : field.name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    field.type_name = messages[group_index].name;
    if (!looking_at("{")) {
      error("Missing group body.");
      return false;
    }
    // The body is parsed into a local and its slot is found again by index, so no reference into
    // `messages` has to outlast the parse. The group is put back even when parsing fails.
    Message group = std::move(messages[group_index]);
    bool parsed = parse_message_block(group, group_location, depth);
    messages[group_index] = std::move(group);
    if (!parsed) return false;
  } else if (!consume_end_of_declaration(";", &field_location)) {
    return false;
  }
  if (is_map) add_map_entry(map, field, messages);
  return true;
}

// Adds an entry to `extensions` for each field of the block, all with the same extendee. A field
// that fails keeps its entry, the rest of its statement is skipped, and the block goes on.
bool Parser::parse_extend(std::vector<Field>& extensions, std::vector<Message>& messages,
                          const LocationRecorder& parent, std::int32_t nested_number,
                          const LocationRecorder& extend_location, int depth) {
  if (!consume("extend")) return false;
  Token extendee_start = input_.current();
  std::string extendee;
  if (!parse_user_defined_type(extendee)) return false;
  Token extendee_end = input_.previous();
  if (!consume_end_of_declaration("{", &extend_location)) return false;
  // The closing brace is looked for only after a field, so an empty block is read as a field and
  // reports an error.
  do {
    if (at_end()) {
      error("Reached end of input in extend definition (missing '}').");
      return false;
    }
    // Indexes run on across `extend` blocks that share the list: after a block of two fields the
    // next one starts at 2.
    LocationRecorder location(extend_location, static_cast<std::int32_t>(extensions.size()));
    extensions.emplace_back();
    {
      LocationRecorder extendee_location(location, kFieldExtendee);
      extendee_location.start_at(extendee_start);
      extendee_location.end_at(extendee_end);
    }
    // Set before the field is parsed, because the check that refuses maps as extensions reads it.
    extensions.back().extendee = extendee;
    extensions.back().extendee_pos = {extendee_start.line, extendee_start.column};
    // Fields may add group and map entry types to `messages`, which may be the vector that
    // holds the field's own scope; the field is parsed apart and then stored.
    Field field = std::move(extensions.back());
    bool parsed = parse_message_field(field, messages, parent, nested_number, location, depth + 1);
    extensions.back() = std::move(field);
    if (!parsed) skip_statement();
  } while (!try_consume_end_of_declaration("}", nullptr));
  return true;
}

// Reads the ranges first, then an optional bracketed list that applies to each of them. Ends are
// stored exclusive: `4, 10 to 20` becomes 4 to 5 and 10 to 21.
bool Parser::parse_extensions(Message& message, const LocationRecorder& location) {
  if (!consume("extensions")) return false;
  // `message` may already hold ranges from earlier statements, which must not receive these
  // options.
  std::size_t first_range = message.extension_ranges.size();
  do {
    LocationRecorder range_location(location,
                                    static_cast<std::int32_t>(message.extension_ranges.size()));
    message.extension_ranges.emplace_back();
    Range& range = message.extension_ranges.back();
    range.pos = here();
    std::int32_t start = 0, end = 0;
    Token start_token = input_.current();
    {
      LocationRecorder start_location(range_location, kRangeStart);
      if (!consume_integer(start, "Expected field number range.")) return false;
    }
    if (try_consume("to")) {
      LocationRecorder end_location(range_location, kRangeEnd);
      if (try_consume("max")) {
        // One below the sentinel, so that the shared `end + 1` lands on it: -2 + 1 = -1.
        end = kMaxRangeSentinel - 1;
      } else if (!consume_integer(end, "Expected integer.")) {
        return false;
      }
    } else {
      // A lone number is also the end of its range, so the end is recorded with the span of the
      // start token.
      LocationRecorder end_location(range_location, kRangeEnd);
      end_location.start_at(start_token);
      end_location.end_at(start_token);
      end = start;
    }
    message.extension_ranges.back().start = start;
    message.extension_ranges.back().end = end + 1;
  } while (try_consume(","));
  if (looking_at("[")) {
    std::size_t index_at = location.path_size();
    // The options are parsed once, with their locations going to this side list, and copied per
    // range below. `locations_` must point back at the main list before the function returns.
    std::vector<Location> recorded;
    std::vector<Location>* main = locations_;
    locations_ = &recorded;
    Options options;
    bool parsed;
    {
      // This scope closes the recorders while the side list is still current, because their
      // indexes refer to it.
      std::vector<std::int32_t> path;
      if (location.index() >= 0) path = main->at(static_cast<std::size_t>(location.index())).path;
      // A placeholder for the range index, at position `index_at` of the path; each copy
      // overwrites it.
      path.push_back(0);
      LocationRecorder index_location(*this, path);
      LocationRecorder options_location(index_location, kExtensionRangeOptions);
      parsed = consume("[");
      while (parsed) {
        parsed = parse_option(options, options_location, OptionStyle::Assignment);
        if (!parsed || !try_consume(",")) break;
      }
      parsed = parsed && consume("]");
    }
    locations_ = main;
    if (!parsed) return false;
    // Every range of the statement gets the options, and a copy of their locations.
    for (std::size_t i = first_range; i < message.extension_ranges.size(); ++i) {
      // Maps side-list indexes to main-list ones, anew for each range. With 20 entries in the main
      // list and side entry 0 skipped, entry 1 goes to 20 and entry 2 to 21.
      std::vector<int> moved(recorded.size(), -1);
      for (std::size_t j = 0; j < recorded.size(); ++j) {
        // The entry of `index_location` itself is dropped, as the range already has its own
        // location in the main list.
        if (recorded[j].path.size() == index_at + 1) continue;
        moved[j] = static_cast<int>(main->size());
        main->push_back(recorded[j]);
        main->back().path[index_at] = static_cast<std::int32_t>(i);
      }
      Options& range_options = message.extension_ranges[i].options;
      range_options = options;
      for (OptionStatement& statement : range_options.statements) {
        if (statement.location >= 0) {
          statement.location = moved[static_cast<std::size_t>(statement.location)];
        }
      }
    }
  }
  return consume_end_of_declaration(";", &location);
}

// Takes string literals in proto2 and proto3 and identifiers in editions. The form is checked for
// each name, so a list cannot mix the two.
bool Parser::parse_reserved_names(std::vector<std::string>& names,
                                  const LocationRecorder& location) {
  do {
    LocationRecorder name_location(location, static_cast<std::int32_t>(names.size()));
    names.emplace_back();
    if (looking_at_type(TokenType::Identifier)) {
      if (!editions()) {
        error("Reserved names must be string literals. (Only editions supports identifiers.)");
        return false;
      }
      consume_identifier(names.back(), "Expected field name.");
    } else {
      if (editions()) {
        error("Reserved names must be identifiers in editions, not string literals.");
        return false;
      }
      if (!consume_string(names.back(), "Expected field name.")) return false;
    }
  } while (try_consume(","));
  return consume_end_of_declaration(";", &location);
}

// Reads the numbers of a `reserved` statement into `ranges`; ends are exclusive for messages
// (`exclusive_end`) and inclusive for enums.
bool parse_reserved_numbers(Parser& parser, std::vector<Range>& ranges,
                            const LocationRecorder& location, bool is_enum) {
  bool first = true;
  do {
    LocationRecorder range_location(location, static_cast<std::int32_t>(ranges.size()));
    ranges.emplace_back();
    ranges.back().pos = parser.here();
    std::int32_t start = 0, end = 0;
    Token start_token = parser.input().current();
    {
      LocationRecorder start_location(range_location, kRangeStart);
      bool ok =
          is_enum
              ? parser.consume_signed_integer(start, first ? "Expected enum value or number range."
                                                           : "Expected enum number range.")
              : parser.consume_integer(start, first ? "Expected field name or number range."
                                                    : "Expected field number range.");
      if (!ok) return false;
    }
    if (parser.try_consume("to")) {
      LocationRecorder end_location(range_location, kRangeEnd);
      if (parser.try_consume("max")) {
        end = is_enum ? 0x7fffffff : kMaxRangeSentinel - 1;
      } else {
        bool ok = is_enum ? parser.consume_signed_integer(end, "Expected integer.")
                          : parser.consume_integer(end, "Expected integer.");
        if (!ok) return false;
      }
    } else {
      LocationRecorder end_location(range_location, kRangeEnd);
      end_location.start_at(start_token);
      end_location.end_at(start_token);
      end = start;
    }
    ranges.back().start = start;
    // `5 to 9` is stored as 5 and 10 for a message but 5 and 9 for an enum. The message sentinel
    // for `max` relies on this `+ 1` too.
    ranges.back().end = is_enum ? end : end + 1;
    first = false;
  } while (parser.try_consume(","));
  return parser.consume_end_of_declaration(";", &location);
}

bool Parser::parse_reserved(Message& message, const LocationRecorder& message_location) {
  // Kept so that the location can begin at `reserved`: the path is known only once the next token
  // shows whether names or numbers follow.
  Token start = input_.current();
  if (!consume("reserved")) return false;
  // The first token decides for the whole statement. Identifiers take this branch in proto2 and
  // proto3 too, where `parse_reserved_names` reports that string literals are needed.
  if (looking_at_type(TokenType::String) || looking_at_type(TokenType::Identifier)) {
    LocationRecorder location(message_location, kMessageReservedName);
    location.start_at(start);
    return parse_reserved_names(message.reserved_names, location);
  }
  LocationRecorder location(message_location, kMessageReservedRange);
  location.start_at(start);
  return parse_reserved_numbers(*this, message.reserved_ranges, location, false);
}

// Same steps as for a message, but with the enum's path numbers, signed numbers and inclusive
// ends.
bool Parser::parse_reserved(Enum& an_enum, const LocationRecorder& enum_location) {
  Token start = input_.current();
  if (!consume("reserved")) return false;
  if (looking_at_type(TokenType::String) || looking_at_type(TokenType::Identifier)) {
    LocationRecorder location(enum_location, kEnumReservedName);
    location.start_at(start);
    return parse_reserved_names(an_enum.reserved_names, location);
  }
  LocationRecorder location(enum_location, kEnumReservedRange);
  location.start_at(start);
  return parse_reserved_numbers(*this, an_enum.reserved_ranges, location, true);
}

}  // namespace velto::proto::parser_internal
