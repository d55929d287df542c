// Aggregate option values: the text format read against the option's message type, as protoc
// reads it, and written in the wire format with the fields in number order.
#include <algorithm>
#include <limits>
#include <vector>

#include "proto/option_values.h"
#include "proto/parser.h"
#include "proto/tokenizer.h"

namespace velto::proto {

namespace text_format {
namespace {

// Recursive reader over one tokenizer: read_message loops over read_field, which hands each value
// to read_value or read_any, and these call read_message again for nested bodies. The current
// token is the next one not yet used, so the constructor loads the first. The reading methods
// return false on failure and leave the reason in error_, so callers just pass the false upward.
class Reader {
 public:
  Reader(const Pool& pool, std::string_view text, std::string& error)
      : pool_(pool), input_(text, diagnostics_), error_(error) {
    input_.next();
  }

  // Collects the fields first and encodes them together at the end. An empty `closing` means the
  // message runs to the end of the text; otherwise the opening bracket is already consumed and the
  // closing one is consumed here. The top message has depth 0, and a depth equal to kMaxNesting is
  // still accepted.
  bool read_message(Message& message, const std::string& full_name, std::string_view closing,
                    int depth, std::string& out) {
    if (depth > kMaxNesting) return fail("Message nesting is too deep.");
    std::vector<FieldValue> entries;
    while (!(closing.empty() ? at_end() : looking_at(closing))) {
      if (at_end()) return fail("Expected \"" + std::string(closing) + "\".");
      if (!read_field(message, full_name, depth, entries)) return false;
      // One separator may follow a field, and none is needed: `a: 1; b: 2, c: 3 d: 4` reads as
      // four fields.
      if (!try_consume(";")) try_consume(",");
    }
    if (!closing.empty()) input_.next();
    put_fields(pool_, std::move(entries), out,
               sets(message.options, "message_set_wire_format", "true"));
    // Tokenizer errors gather in diagnostics_ without stopping the loop, so they are looked at
    // here, after `out` has been written. A caller that gets false must ignore the bytes in `out`.
    return diagnostics_.empty() || fail(diagnostics_[0].message);
  }

 private:
  bool at_end() const { return input_.current().type == TokenType::End; }
  // Compares the raw token text. A string literal keeps its quotes there, so a quoted "}" does not
  // pass for a closing bracket.
  bool looking_at(std::string_view text) const { return input_.current().text == text; }
  bool try_consume(std::string_view text) {
    if (!looking_at(text)) return false;
    input_.next();
    return true;
  }
  // protoc gives the first error of a value without its place inside the value.
  bool fail(std::string message) {
    // An error already recorded is kept, so a later failure on the way out does not replace the
    // one that caused it.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  bool expect(std::string_view text) {
    if (try_consume(text)) return true;
    return fail("Expected \"" + std::string(text) + "\", found \"" +
                std::string(input_.current().text) + "\".");
  }

  // The name between `[` and `]`, its tokens joined.
  bool read_bracketed(std::string& name) {
    name.clear();
    // The `[` is already consumed. Spaces and comments between tokens vanish, so `[ foo . bar ]`
    // gives `foo.bar`; the end of the text stops the loop and makes expect fail.
    while (!looking_at("]") && !at_end()) {
      name += input_.current().text;
      input_.next();
    }
    return expect("]");
  }

  const Field* find_extension(const std::string& full_name, const std::string& name) {
    // The name has to be the full one, with or without a leading dot, as no enclosing scopes are
    // tried.
    const Symbol* symbol = pool_.find(name[0] == '.' ? name.substr(1) : name);
    if (symbol == nullptr || symbol->kind != SymbolKind::Field || symbol->field == nullptr ||
        symbol->field->extendee.empty()) {
      fail("Extension \"" + name + "\" is not defined or is not an extension of \"" + full_name +
           "\".");
      return nullptr;
    }
    return symbol->field;
  }

  const Field* find_field(Message& message, const std::string& full_name, std::string& name) {
    if (input_.current().type != TokenType::Identifier) {
      fail("Expected identifier, got: " + std::string(input_.current().text));
      return nullptr;
    }
    name = std::string(input_.current().text);
    input_.next();
    if (const Field* field = Pool::field_named(message, name)) return field;
    for (const Field& field : message.fields) {
      // A group is named by its type in the text format.
      if (field.type == 10 && field.type_name.size() > name.size() &&
          field.type_name.compare(field.type_name.size() - name.size(), name.size(), name) == 0) {
        return &field;
      }
    }
    fail("Message type \"" + full_name + "\" has no field named \"" + name + "\".");
    return nullptr;
  }

  // Reads one field, from its name to its last value: `name: value`, `name { ... }`, `name: [v,
  // v]`, or the same with a bracketed extension name. List elements become separate entries that
  // share the Field pointer.
  bool read_field(Message& message, const std::string& full_name, int depth,
                  std::vector<FieldValue>& entries) {
    std::string name;
    const Field* field = nullptr;
    if (try_consume("[")) {
      if (!read_bracketed(name)) return false;
      if (name.find('/') != std::string::npos) {
        return read_any(message, full_name, name, depth, entries);
      }
      field = find_extension(full_name, name);
    } else {
      field = find_field(message, full_name, name);
    }
    if (field == nullptr) return false;
    // Message and group values may drop the colon, as in `f { }`; other values need it.
    bool is_message = field->type == 11 || field->type == 10;
    bool colon = try_consume(":");
    if (!is_message && !colon)
      return fail("Expected \":\", found \"" + std::string(input_.current().text) + "\".");
    // Label 3 marks a repeated field. For the others, entries already read are compared by Field
    // pointer, so a group found under either of its names counts as the same field.
    if (field->label != 3) {
      for (const FieldValue& entry : entries) {
        if (entry.field == field) {
          return fail("Non-repeated field \"" + name + "\" is specified multiple times.");
        }
      }
    }
    if (colon && try_consume("[")) {
      if (field->label != 3) return fail("Field \"" + name + "\" is not repeated.");
      if (try_consume("]")) return true;
      do {
        if (!read_value(*field, name, depth, entries)) return false;
      } while (try_consume(","));
      return expect("]");
    }
    return read_value(*field, name, depth, entries);
  }

  // A google.protobuf.Any written out as `[PREFIX/TYPE] { fields of TYPE }`: its type URL and
  // the message encoded. Like protoc, only the two prefixes of Google's type servers are known.
  bool read_any(Message& message, const std::string& full_name, const std::string& url, int depth,
                std::vector<FieldValue>& entries) {
    if (full_name != "google.protobuf.Any") return fail("Extension name contains \"/\"");
    const Field* type_url = Pool::field_named(message, "type_url");
    const Field* value = Pool::field_named(message, "value");
    if (type_url == nullptr || value == nullptr) return fail("Unknown message type.");
    std::string_view type = url;
    const Symbol* symbol = nullptr;
    // The two prefixes exclude each other, so at most one pass sets `symbol`. For
    // `type.googleapis.com/pkg.T` it looks up `pkg.T`.
    for (std::string_view prefix : {"type.googleapis.com/", "type.googleprod.com/"}) {
      if (type.substr(0, prefix.size()) == prefix) symbol = pool_.find(type.substr(prefix.size()));
    }
    if (symbol == nullptr || symbol->message == nullptr) {
      return fail("Could not find type \"" + url + "\" stored in google.protobuf.Any.");
    }
    for (const FieldValue& entry : entries) {
      if (entry.field == type_url || entry.field == value) {
        return fail("Non-repeated Any specified multiple times.");
      }
    }
    try_consume(":");
    // The closing bracket has to be picked while the opening one is still the current token. If
    // neither opener is there, the expect call cannot succeed and serves for its error message.
    std::string_view closing = looking_at("<") ? ">" : "}";
    if (!try_consume("{") && !try_consume("<")) return expect("{");
    FieldValue url_entry{type_url, {}};
    url_entry.value.wire = WireType::LengthDelimited;
    url_entry.value.raw = url;
    FieldValue value_entry{value, {}};
    value_entry.value.wire = WireType::LengthDelimited;
    std::string type_name(type.substr(url.rfind('/') + 1));
    // The nested message is encoded straight into the bytes of `value`, and nothing is added to
    // `entries` until that succeeds.
    if (!read_message(*symbol->message, type_name, closing, depth + 1, value_entry.value.raw)) {
      return false;
    }
    entries.push_back(std::move(url_entry));
    // `value` has no presence: an empty message leaves it out.
    if (!value_entry.value.raw.empty()) entries.push_back(std::move(value_entry));
    return true;
  }

  // Reads one value into one entry. A nested message is encoded by the recursive call into the
  // entry's raw bytes, while a scalar goes through read_scalar and then encode_scalar.
  bool read_value(const Field& field, const std::string& name, int depth,
                  std::vector<FieldValue>& entries) {
    FieldValue entry{&field, {}};
    if (field.type == 11 || field.type == 10) {
      std::string_view closing = looking_at("<") ? ">" : "}";
      if (!try_consume("{") && !try_consume("<")) return expect("{");
      const Symbol* symbol = pool_.find(std::string_view(field.type_name).substr(1));
      if (symbol == nullptr || symbol->message == nullptr) return fail("Unknown message type.");
      if (!read_message(*symbol->message, field.type_name.substr(1), closing, depth + 1,
                        entry.value.raw)) {
        return false;
      }
      entry.value.wire = field.type == 10 ? WireType::StartGroup : WireType::LengthDelimited;
    } else {
      OptionStatement value;
      if (!read_scalar(field, value)) return false;
      std::string error;
      if (!encode_scalar(pool_, field, value, name, entry.value, error)) return fail(error);
    }
    // A source-retention field is read and left out, as protoc leaves it out.
    if (!is_source_retention(field)) entries.push_back(std::move(entry));
    return true;
  }

  // protoc's text format checks a value's token against the field's type before it converts
  // the value, with errors of its own.
  bool check_token(const Field& field, bool negative, const Token& token) {
    std::string got(token.text);
    bool is_unsigned = field.type == 4 || field.type == 6 || field.type == 7 || field.type == 13;
    bool is_string = field.type == 9 || field.type == 12;
    // The minus was consumed before this token, so for types that take none the error has to name
    // `-` rather than `got`.
    if (negative && (is_unsigned || is_string || field.type == 8)) {
      return fail(std::string(is_string         ? "Expected string"
                              : field.type == 8 ? "Expected identifier"
                                                : "Expected integer") +
                  ", got: -");
    }
    switch (field.type) {
      case 9:
      case 12:
        // fail returns false, so `test || fail(...)` records an error just when the test does not
        // hold.
        return token.type == TokenType::String || fail("Expected string, got: " + got);
      case 1:
      case 2:
        return token.type == TokenType::Integer || token.type == TokenType::Float ||
               (token.type == TokenType::Identifier && names_infinity_or_nan(got)) ||
               fail("Expected double, got: " + got);
      case 8:
        return check_bool(field, token);
      case 14:
        return check_enum(field, negative, token);
      default:
        return check_integer(field, negative, token);
    }
  }

  static bool names_infinity_or_nan(std::string name) {
    for (char& c : name)
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return name == "inf" || name == "infinity" || name == "nan";
  }

  bool check_bool(const Field& field, const Token& token) {
    std::string got(token.text);
    if (token.type == TokenType::Integer) {
      return got == "0" || got == "1" || fail("Integer out of range (" + got + ")");
    }
    if (token.type != TokenType::Identifier) return fail("Expected identifier, got: " + got);
    for (const char* name : {"true", "false", "True", "False", "t", "f"}) {
      if (got == name) return true;
    }
    return fail("Invalid value for boolean field \"" + field.name + "\". Value: \"" + got + "\".");
  }

  bool check_enum(const Field& field, bool negative, const Token& token) {
    std::string got(token.text);
    if (token.type != TokenType::Identifier && token.type != TokenType::Integer) {
      return fail("Expected integer or identifier, got: " + got);
    }
    const Symbol* symbol = pool_.find(std::string_view(field.type_name).substr(1));
    if (symbol == nullptr || symbol->an_enum == nullptr) return true;
    std::uint64_t magnitude = 0;
    bool is_number = token.type == TokenType::Integer;
    // The minus is not part of the token, so the magnitude may reach 2147483648, but that exact
    // value is accepted with a minus in front and refused without one.
    if (is_number && (!parse_integer(got, std::uint64_t{1} << 31, magnitude) ||
                      (!negative && magnitude == std::uint64_t{1} << 31))) {
      return fail("Integer out of range (" + got + ")");
    }
    auto number = static_cast<std::int64_t>(magnitude);
    if (negative) number = -number;
    // An open enum takes any number in range; a closed one takes just the numbers its values
    // declare.
    if (is_number && !is_closed_enum(pool_, *symbol)) return true;
    for (const EnumValue& value : symbol->an_enum->values) {
      if (is_number ? value.number == number : value.name == got) return true;
    }
    return fail("Unknown enumeration value of \"" + std::string(negative ? "-" : "") + got +
                "\" for field \"" + field.name + "\".");
  }

  bool check_integer(const Field& field, bool negative, const Token& token) {
    std::string got(token.text);
    if (token.type != TokenType::Integer) return fail("Expected integer, got: " + got);
    bool wide = field.type == 3 || field.type == 4 || field.type == 6 || field.type == 16 ||
                field.type == 18;
    bool is_unsigned = field.type == 4 || field.type == 6 || field.type == 7 || field.type == 13;
    // `max` bounds the magnitude without its sign. A signed 32-bit field starts at 2147483648, and
    // the decrement below lowers that to 2147483647 unless a minus was read.
    std::uint64_t max = wide ? (is_unsigned ? ~std::uint64_t{0} : std::uint64_t{1} << 63)
                             : (is_unsigned ? 0xffffffffu : std::uint64_t{1} << 31);
    if (!is_unsigned && !negative) --max;
    std::uint64_t number = 0;
    return parse_integer(got, max, number) || fail("Integer out of range (" + got + ")");
  }

  // Turns the coming tokens into the OptionStatement that encode_scalar takes. check_token has
  // ruled on the token before the switch, which then picks the statement's kind. Bool spellings
  // such as `t` or `1` are reduced to `true` and `false` on the way.
  bool read_scalar(const Field& field, OptionStatement& value) {
    using Kind = OptionStatement::Kind;
    bool negative = try_consume("-");
    const Token& token = input_.current();
    if (!check_token(field, negative, token)) return false;
    switch (token.type) {
      case TokenType::Integer: {
        std::uint64_t number = 0;
        if (!parse_integer(token.text, ~std::uint64_t{0}, number)) {
          return fail("Integer out of range (" + std::string(token.text) + ")");
        }
        if (negative) {
          if (number > (std::uint64_t{1} << 63)) return fail("Integer out of range.");
          value.kind = Kind::Negative;
          // Subtracting in unsigned arithmetic wraps instead of overflowing: 5 becomes 2^64 - 5,
          // which converts to -5, and 2^63 gives the lowest int64.
          value.negative = static_cast<std::int64_t>(0 - number);
        } else {
          value.kind = Kind::Positive;
          value.positive = number;
        }
        if (field.type == 8 && !negative && number <= 1) {
          value.kind = Kind::Identifier;
          value.text = number == 1 ? "true" : "false";
        }
        break;
      }
      case TokenType::Float:
        value.kind = Kind::Double;
        value.number = parse_float(token.text);
        if (negative) value.number = -value.number;
        break;
      case TokenType::Identifier:
        value.kind = Kind::Identifier;
        value.text = std::string(token.text);
        if (field.type == 8) {
          if (value.text == "True" || value.text == "t") value.text = "true";
          if (value.text == "False" || value.text == "f") value.text = "false";
        }
        if (field.type == 1 || field.type == 2) {
          std::string lower;
          for (char c : value.text)
            lower.push_back(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
          if (lower == "inf" || lower == "infinity") value.text = "inf";
          if (lower == "nan") value.text = "nan";
          // An identifier has no place for the sign, so `-inf` is turned into a double here.
          if (negative && value.text == "inf") {
            value.kind = Kind::Double;
            value.number = -std::numeric_limits<double>::infinity();
          }
        }
        break;
      case TokenType::String:
        value.kind = Kind::String;
        // Adjacent literals join into one value, each unescaped with its own quotes: `"ab" 'cd'`
        // gives `abcd`.
        while (input_.current().type == TokenType::String) {
          value.text += unescape_string(input_.current().text);
          input_.next();
        }
        // The loop has moved past the last literal, so the shared next() below must be skipped or
        // it would drop the token after it.
        return true;
      default:
        return fail("Expected a value, found \"" + std::string(token.text) + "\".");
    }
    input_.next();
    return true;
  }

  const Pool& pool_;
  // Declared ahead of input_, which is built with a reference to it; members are constructed in
  // the order of declaration.
  std::vector<Diagnostic> diagnostics_;
  Tokenizer input_;
  std::string& error_;
};

}  // namespace
}  // namespace text_format

// Reads `text` as the body of a message without outer brackets. `error` must be empty on entry,
// because a text already in it would be kept in place of the new one. `out.raw` is filled, and
// `out.wire` is left as it was.
bool encode_aggregate(const Pool& pool, Message& message, const std::string& full_name,
                      std::string_view text, EncodedValue& out, std::string& error) {
  text_format::Reader reader(pool, text, error);
  return reader.read_message(message, full_name, "", 0, out.raw);
}

}  // namespace velto::proto
