// Options as written: `option` statements, bracketed options of fields, enum values and
// extension ranges, and the two bracketed items that are not options, `default` and
// `json_name`.
#include <limits>
#include <string>
#include <utility>

#include "proto/format.h"
#include "proto/parser_internal.h"

namespace velto::proto::parser_internal {

// The number of `uninterpreted_option`, which is the same in each of the descriptor options
// messages, so one constant serves files, messages, fields and the rest.
constexpr std::int32_t kUninterpretedOption = 999;
constexpr std::int32_t kOptionName = 2, kOptionIdentifier = 3, kOptionPositive = 4,
                       kOptionNegative = 5, kOptionDouble = 6, kOptionString = 7,
                       kOptionAggregate = 8, kNamePart = 1;
constexpr std::int32_t kFieldDefault = 7, kFieldOptions = 8, kFieldJsonName = 10;

// Reads one `name = value`. With `Statement` it also takes the leading `option` and the closing
// `;`; with `Assignment` the `,` or `]` behind the value is left to the caller.
bool Parser::parse_option(Options& options, const LocationRecorder& options_location,
                          OptionStyle style) {
  options.present = true;
  file_.has_options = true;
  // Created before `option` is consumed, so a statement's location includes the keyword. The
  // list's size is the index that the new statement is about to get.
  LocationRecorder location(options_location, kUninterpretedOption,
                            static_cast<std::int32_t>(options.statements.size()));
  if (style == OptionStyle::Statement && !consume("option")) return false;
  options.statements.emplace_back();
  // The statement is filled apart: the options' list may not move while it is read.
  OptionStatement option;
  option.location = location.index();
  option.pos = here();
  bool parsed = true;
  {
    LocationRecorder name(location, kOptionName);
    {
      LocationRecorder part(name, kOptionName, 0);
      parsed = parse_option_name_part(option, part);
    }
    while (parsed && looking_at(".")) {
      consume(".");
      LocationRecorder part(name, kOptionName, static_cast<std::int32_t>(option.name.size()));
      parsed = parse_option_name_part(option, part);
    }
  }
  parsed = parsed && consume("=");
  if (parsed) {
    // Starts with the statement's own path; `parse_option_value` appends the number of the value
    // field once it knows the kind.
    LocationRecorder value(location);
    option.value_pos = here();
    parsed = parse_option_value(option, value);
  }
  // Stored even after a failure, so the entry added above holds whatever was read.
  options.statements.back() = std::move(option);
  if (!parsed) return false;
  if (style == OptionStyle::Statement) return consume_end_of_declaration(";", &location);
  return true;
}

// Reads one part of an option name, where a parenthesized extension name counts as a single part,
// dots included: `(foo.bar).baz` has the parts `foo.bar`, marked as an extension, and `baz`.
bool Parser::parse_option_name_part(OptionStatement& option, const LocationRecorder& location) {
  OptionStatement::NamePart part;
  part.pos = here();
  std::string identifier;
  if (looking_at("(")) {
    consume("(");
    {
      LocationRecorder name(location, kNamePart);
      // The identifier may be absent here because a fully qualified name starts with a dot, as in
      // `(.foo.bar)`; the loop below keeps that dot.
      if (looking_at_type(TokenType::Identifier)) {
        consume_identifier(identifier, "Expected identifier.");
        part.name += identifier;
      }
      while (looking_at(".")) {
        consume(".");
        part.name += ".";
        if (!consume_identifier(identifier, "Expected identifier.")) return false;
        part.name += identifier;
      }
    }
    if (!consume(")")) return false;
    part.is_extension = true;
  } else {
    LocationRecorder name(location, kNamePart);
    if (!consume_identifier(identifier, "Expected identifier.")) return false;
    part.name = identifier;
  }
  option.name.push_back(std::move(part));
  return true;
}

bool Parser::parse_option_value(OptionStatement& option, LocationRecorder& location) {
  using Kind = OptionStatement::Kind;
  bool negative = try_consume("-");
  const Token& token = input_.current();
  switch (token.type) {
    case TokenType::End:
      error("Unexpected end of stream while parsing option value.");
      return false;
    case TokenType::Identifier:
      location.add_path(kOptionIdentifier);
      // Only a signed `inf` or `nan` becomes a double here. Without the minus they stay
      // identifiers, like `true` or an enum value's name.
      if (negative) {
        if (token.text != "inf" && token.text != "nan") {
          error("Identifier after '-' symbol must be inf or nan.");
          return false;
        }
        option.kind = Kind::Double;
        option.number = token.text == "inf" ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::quiet_NaN();
        input_.next();
        return true;
      }
      option.kind = Kind::Identifier;
      return consume_identifier(option.text, "Expected identifier.");
    case TokenType::Integer: {
      // The largest magnitude that fits: 2^63 after a minus, as -9223372036854775808 is a valid
      // int64, and 2^64 - 1 otherwise.
      std::uint64_t max = negative ? std::uint64_t{1} << 63 : ~std::uint64_t{0};
      std::uint64_t value = 0;
      if (parse_integer(token.text, max, value)) {
        if (negative) {
          location.add_path(kOptionNegative);
          option.kind = Kind::Negative;
          // Subtracting as unsigned avoids signed overflow at the lower limit: for 2^63 the result
          // wraps to 2^63 again, which converts to the smallest int64.
          option.negative = static_cast<std::int64_t>(0 - value);
        } else {
          location.add_path(kOptionPositive);
          option.kind = Kind::Positive;
          option.positive = value;
        }
        input_.next();
        return true;
      }
      // Too large for an integer: a double.
      location.add_path(kOptionDouble);
      option.kind = Kind::Double;
      double number = parse_float(token.text);
      option.number = negative ? -number : number;
      input_.next();
      return true;
    }
    case TokenType::Float: {
      location.add_path(kOptionDouble);
      option.kind = Kind::Double;
      double number = parse_float(token.text);
      option.number = negative ? -number : number;
      input_.next();
      return true;
    }
    case TokenType::String:
      location.add_path(kOptionString);
      if (negative) {
        error("Invalid '-' symbol before string.");
        return false;
      }
      option.kind = Kind::String;
      return consume_string(option.text, "Expected string.");
    default:
      if (looking_at("{")) {
        location.add_path(kOptionAggregate);
        option.kind = Kind::Aggregate;
        return parse_uninterpreted_block(option.text);
      }
      error("Expected option value.");
      return false;
  }
}

// Keeps an aggregate as its token texts joined by single spaces, without the outer braces: `{ a {
// b: 1 } }` becomes `a { b : 1 }`. `value` must be empty on entry.
bool Parser::parse_uninterpreted_block(std::string& value) {
  if (!consume("{")) return false;
  std::size_t depth = 1;
  while (!at_end()) {
    if (looking_at("{")) {
      ++depth;
    } else if (looking_at("}")) {
      // Just the brace that brings `depth` to 0 ends the block; an inner one falls through and is
      // copied like other tokens.
      if (--depth == 0) {
        input_.next();
        return true;
      }
    }
    if (!value.empty()) value.push_back(' ');
    value += input_.current().text;
    input_.next();
  }
  error("Unexpected end of stream while parsing aggregate value.");
  return false;
}

// A missing list is a success and records nothing. With brackets at least one option is required,
// since the loop parses one before it looks for a comma.
bool Parser::parse_bracketed_options(Options& options, const LocationRecorder& parent,
                                     std::int32_t options_number) {
  if (!looking_at("[")) return true;
  LocationRecorder location(parent, options_number);
  consume("[");
  do {
    if (!parse_option(options, location, OptionStyle::Assignment)) return false;
  } while (try_consume(","));
  return consume("]");
}

bool Parser::parse_field_options(Field& field, const LocationRecorder& field_location) {
  if (!looking_at("[")) return true;
  LocationRecorder location(field_location, kFieldOptions);
  consume("[");
  do {
    bool parsed;
    // `default` and `json_name` are fields of the field descriptor, not options, so they are
    // recorded under `field_location` rather than under the options' location.
    if (looking_at("default")) {
      parsed = parse_default_assignment(field, field_location);
    } else if (looking_at("json_name")) {
      parsed = parse_json_name(field, field_location);
    } else {
      parsed = parse_option(field.options, location, OptionStyle::Assignment);
    }
    if (!parsed) return false;
  } while (try_consume(","));
  return consume("]");
}

// Reads a default of an integer type, at most `max` in magnitude (one more when negative).
bool parse_integer_default(Parser& parser, std::string& out, std::uint64_t max, bool is_signed) {
  if (parser.try_consume("-")) {
    if (is_signed) {
      out += "-";
      // A negative value may be one larger in magnitude: for int32, -2147483648 is accepted while
      // 2147483648 is not.
      ++max;
    } else {
      parser.error("Unsigned field can't have negative default value.");
    }
  }
  std::uint64_t value = 0;
  if (!parser.consume_integer64(max, value, "Expected integer for field default value.")) {
    return false;
  }
  out += std::to_string(value);
  return true;
}

// Checks the default against `field.type`, so the type must have been read first, and keeps it as
// text. The case labels are the numbers that `scalar_type_of` returns.
bool Parser::parse_default_assignment(Field& field, const LocationRecorder& field_location) {
  if (field.default_value) {
    error("Already set option \"default\".");
    // The earlier default is dropped, so a repeated one replaces it, or leaves none if it fails to
    // parse.
    field.default_value = std::nullopt;
  }
  consume("default");
  if (!consume("=")) return false;
  // Created after the `=`, so this location covers the value alone, unlike the one for
  // `json_name`, which starts at the keyword.
  LocationRecorder location(field_location, kFieldDefault);
  field.default_pos = here();
  std::string value;
  bool parsed = true;
  switch (field.type) {
    case 0:
      // A named type, message or enum: the linker checks the text.
      value = std::string(input_.current().text);
      input_.next();
      break;
    case 5:
    case 17:
    case 15:  // int32, sint32, sfixed32
      parsed = parse_integer_default(*this, value, 0x7fffffff, true);
      break;
    case 3:
    case 18:
    case 16:  // int64, sint64, sfixed64
      parsed = parse_integer_default(*this, value, 0x7fffffffffffffff, true);
      break;
    case 13:
    case 7:  // uint32, fixed32
      parsed = parse_integer_default(*this, value, 0xffffffff, false);
      break;
    case 4:
    case 6:  // uint64, fixed64
      parsed = parse_integer_default(*this, value, ~std::uint64_t{0}, false);
      break;
    case 1:
    case 2: {  // double, float
      if (try_consume("-")) value += "-";
      double number = 0;
      parsed = consume_number(number, "Expected number.");
      value += format_double(number);
      break;
    }
    case 8:  // bool
      if (try_consume("true")) {
        value = "true";
      } else if (try_consume("false")) {
        value = "false";
      } else {
        error("Expected \"true\" or \"false\".");
        return false;
      }
      break;
    case 9:  // string
      parsed = consume_string(value, "Expected string for field default value.");
      break;
    case 12:  // bytes
      parsed = consume_string(value, "Expected string.");
      // The default is held as text, so bytes are stored in escaped form; a string default is
      // stored as it was read.
      value = c_escape(value);
      break;
    default:  // message, group
      error("Messages can't have default values.");
      return false;
  }
  if (!parsed) return false;
  field.default_value = std::move(value);
  return true;
}

bool Parser::parse_json_name(Field& field, const LocationRecorder& field_location) {
  if (field.json_name) {
    error("Already set option \"json_name\".");
    field.json_name = std::nullopt;
  }
  LocationRecorder location(field_location, kFieldJsonName);
  field.json_name_pos = here();
  consume("json_name");
  if (!consume("=")) return false;
  // Adds a second location with the same path, which covers just the string, next to the one for
  // the whole assignment.
  LocationRecorder value_location(location);
  std::string name;
  if (!consume_string(name, "Expected string for JSON name.")) return false;
  field.json_name = std::move(name);
  field.json_name_written = true;
  return true;
}

}  // namespace velto::proto::parser_internal
