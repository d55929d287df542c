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

class Reader {
 public:
  Reader(const Pool& pool, std::string_view text, std::string& error)
      : pool_(pool), input_(text, diagnostics_), error_(error) {
    input_.next();
  }

  bool read_message(Message& message, std::string_view closing, int depth, std::string& out) {
    if (depth > kMaxNesting) return fail("Message nesting is too deep.");
    std::vector<FieldValue> entries;
    while (!(closing.empty() ? at_end() : looking_at(closing))) {
      if (at_end()) return fail("Expected \"" + std::string(closing) + "\".");
      if (!read_field(message, depth, entries)) return false;
      if (!try_consume(";")) try_consume(",");
    }
    if (!closing.empty()) input_.next();
    put_fields(pool_, std::move(entries), out);
    return diagnostics_.empty() || fail(diagnostics_[0].message);
  }

 private:
  bool at_end() const { return input_.current().type == TokenType::End; }
  bool looking_at(std::string_view text) const { return input_.current().text == text; }
  bool try_consume(std::string_view text) {
    if (!looking_at(text)) return false;
    input_.next();
    return true;
  }
  bool fail(std::string message) {
    if (error_.empty()) {
      error_ = std::to_string(input_.current().line + 1) + ":" +
               std::to_string(input_.current().column + 1) + ": " + message;
    }
    return false;
  }
  bool expect(std::string_view text) {
    if (try_consume(text)) return true;
    return fail("Expected \"" + std::string(text) + "\", found \"" +
                std::string(input_.current().text) + "\".");
  }

  const Field* find_field(Message& message, std::string& name) {
    if (try_consume("[")) {
      name.clear();
      while (!looking_at("]") && !at_end()) {
        name += input_.current().text;
        input_.next();
      }
      if (!expect("]")) return nullptr;
      const Symbol* symbol = pool_.find(name[0] == '.' ? name.substr(1) : name);
      if (symbol == nullptr || symbol->kind != SymbolKind::Field || symbol->field == nullptr ||
          symbol->field->extendee.empty()) {
        fail("Extension \"" + name + "\" is not defined or is not an extension of \"" +
             message.name + "\".");
        return nullptr;
      }
      return symbol->field;
    }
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
    fail("Message type \"" + message.name + "\" has no field named \"" + name + "\".");
    return nullptr;
  }

  bool read_field(Message& message, int depth, std::vector<FieldValue>& entries) {
    std::string name;
    const Field* field = find_field(message, name);
    if (field == nullptr) return false;
    bool is_message = field->type == 11 || field->type == 10;
    bool colon = try_consume(":");
    if (!is_message && !colon)
      return fail("Expected \":\", found \"" + std::string(input_.current().text) + "\".");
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

  bool read_value(const Field& field, const std::string& name, int depth,
                  std::vector<FieldValue>& entries) {
    FieldValue entry{&field, {}};
    if (field.type == 11 || field.type == 10) {
      std::string_view closing = looking_at("<") ? ">" : "}";
      if (!try_consume("{") && !try_consume("<")) return expect("{");
      const Symbol* symbol = pool_.find(std::string_view(field.type_name).substr(1));
      if (symbol == nullptr || symbol->message == nullptr) return fail("Unknown message type.");
      if (!read_message(*symbol->message, closing, depth + 1, entry.value.raw)) return false;
      entry.value.wire = field.type == 10 ? WireType::StartGroup : WireType::LengthDelimited;
    } else {
      OptionStatement value;
      if (!read_scalar(field, value)) return false;
      std::string error;
      if (!encode_scalar(pool_, field, value, name, entry.value, error)) return fail(error);
    }
    entries.push_back(std::move(entry));
    return true;
  }

  bool read_scalar(const Field& field, OptionStatement& value) {
    using Kind = OptionStatement::Kind;
    bool negative = try_consume("-");
    const Token& token = input_.current();
    switch (token.type) {
      case TokenType::Integer: {
        std::uint64_t number = 0;
        if (!parse_integer(token.text, ~std::uint64_t{0}, number)) {
          return fail("Integer out of range (" + std::string(token.text) + ")");
        }
        if (negative) {
          if (number > (std::uint64_t{1} << 63)) return fail("Integer out of range.");
          value.kind = Kind::Negative;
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
          if (negative && value.text == "inf") {
            value.kind = Kind::Double;
            value.number = -std::numeric_limits<double>::infinity();
          }
        }
        break;
      case TokenType::String:
        value.kind = Kind::String;
        while (input_.current().type == TokenType::String) {
          value.text += unescape_string(input_.current().text);
          input_.next();
        }
        return true;
      default:
        return fail("Expected a value, found \"" + std::string(token.text) + "\".");
    }
    input_.next();
    return true;
  }

  const Pool& pool_;
  std::vector<Diagnostic> diagnostics_;
  Tokenizer input_;
  std::string& error_;
};

}  // namespace
}  // namespace text_format

bool encode_aggregate(const Pool& pool, Message& message, std::string_view text, EncodedValue& out,
                      std::string& error) {
  text_format::Reader reader(pool, text, error);
  return reader.read_message(message, "", 0, out.raw);
}

}  // namespace velto::proto
