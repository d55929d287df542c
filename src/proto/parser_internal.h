// The parser's state and steps, shared by the files that implement it: parser.cc (files,
// messages, enums, services), parser_fields.cc (fields, maps, groups, extensions, reserved
// ranges) and parser_options.cc (options and default values).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "proto/model.h"
#include "proto/tokenizer.h"

namespace velto::proto::parser_internal {

class Parser;

// `DescriptorProto.name`, which groups and messages share.
constexpr std::int32_t kMessageName = 1;
// The end of a range written `to max`, before the message's options say which maximum.
constexpr std::int32_t kMaxRangeSentinel = -1;

// Records the location of an element from the token where it starts to the last token it
// holds, as protoc records `source_code_info`: a location is added when recording starts, so
// locations are listed in the order their elements start.
class LocationRecorder {
 public:
  LocationRecorder(Parser& parser, std::vector<std::int32_t> path);
  LocationRecorder(const LocationRecorder& parent);
  LocationRecorder(const LocationRecorder& parent, std::int32_t a);
  LocationRecorder(const LocationRecorder& parent, std::int32_t a, std::int32_t b);
  LocationRecorder& operator=(const LocationRecorder&) = delete;
  ~LocationRecorder();

  void add_path(std::int32_t element);
  void start_at(const Token& token);
  void end_at(const Token& token);
  void attach_comments(Comments& comments) const;
  std::size_t path_size() const;
  // The location's index in the parser's list; -1 when locations are not recorded.
  int index() const { return index_; }
  Parser& parser() const { return parser_; }

 private:
  void init(const std::vector<std::int32_t>& path);
  Location& location() const;

  Parser& parser_;
  int index_ = -1;
  bool ended_ = false;
};

class Parser {
 public:
  Parser(std::string_view text, std::vector<Diagnostic>& errors, File& file, bool recording);
  void parse();

  Tokenizer& input() { return input_; }
  // Whether source locations are recorded; without them every recorder does nothing.
  bool recording() const { return recording_; }
  std::vector<Location>& locations() { return *locations_; }

  // Extension range options are recorded into a side list, then copied to each range.
  void set_locations(std::vector<Location>* list) { locations_ = list; }

  // parser.cc
  void error(std::string message);
  void error_at(int line, int column, std::string message);
  bool at_end() const { return input_.current().type == TokenType::End; }
  bool looking_at(std::string_view text) const { return input_.current().text == text; }
  bool looking_at_type(TokenType type) const { return input_.current().type == type; }
  bool try_consume(std::string_view text);
  bool consume(std::string_view text);
  bool consume(std::string_view text, std::string_view message);
  bool consume_identifier(std::string& out, std::string_view message);
  bool consume_integer(std::int32_t& out, std::string_view message);
  bool consume_signed_integer(std::int32_t& out, std::string_view message);
  bool consume_integer64(std::uint64_t max, std::uint64_t& out, std::string_view message);
  bool consume_number(double& out, std::string_view message);
  bool consume_string(std::string& out, std::string_view message);
  bool try_consume_end_of_declaration(std::string_view text, const LocationRecorder* location);
  bool consume_end_of_declaration(std::string_view text, const LocationRecorder* location);
  void skip_statement();
  void skip_rest_of_block();
  Pos here() const { return {input_.current().line, input_.current().column}; }
  bool editions() const { return file_.syntax == "editions"; }
  bool proto3() const { return file_.syntax == "proto3"; }
  bool editions_2024() const { return file_.edition >= kEdition2024; }

  bool parse_syntax(const LocationRecorder& root);
  bool parse_top_level_statement(const LocationRecorder& root);
  bool parse_import(const LocationRecorder& root);
  bool parse_package(const LocationRecorder& root);
  bool parse_message_definition(Message& message, const LocationRecorder& location, int depth);
  bool parse_message_block(Message& message, const LocationRecorder& location, int depth);
  bool parse_message_statement(Message& message, const LocationRecorder& location, int depth);
  bool parse_enum_definition(Enum& an_enum, const LocationRecorder& location);
  bool parse_enum_statement(Enum& an_enum, const LocationRecorder& location);
  bool parse_enum_constant(EnumValue& value, const LocationRecorder& location);
  bool validate_enum(const Enum& an_enum);
  bool parse_service(Service& service, const LocationRecorder& location);
  bool parse_method(Method& method, const LocationRecorder& location);
  bool parse_oneof(Message& message, int oneof_index, const LocationRecorder& oneof_location,
                   const LocationRecorder& message_location, int depth);

  // parser_fields.cc
  bool parse_type(std::int32_t& type, std::string& type_name);
  bool parse_user_defined_type(std::string& type_name);
  bool parse_message_field(Field& field, std::vector<Message>& messages,
                           const LocationRecorder& parent, std::int32_t nested_number,
                           const LocationRecorder& field_location, int depth);
  bool parse_message_field_no_label(Field& field, std::vector<Message>& messages,
                                    const LocationRecorder& parent, std::int32_t nested_number,
                                    const LocationRecorder& field_location, int depth);
  bool parse_extend(std::vector<Field>& extensions, std::vector<Message>& messages,
                    const LocationRecorder& parent, std::int32_t nested_number,
                    const LocationRecorder& extend_location, int depth);
  bool parse_extensions(Message& message, const LocationRecorder& location);
  bool parse_reserved(Message& message, const LocationRecorder& message_location);
  bool parse_reserved(Enum& an_enum, const LocationRecorder& enum_location);
  bool parse_reserved_names(std::vector<std::string>& names, const LocationRecorder& location);

  // parser_options.cc
  enum class OptionStyle { Statement, Assignment };
  bool parse_option(Options& options, const LocationRecorder& location, OptionStyle style);
  bool parse_bracketed_options(Options& options, const LocationRecorder& parent,
                               std::int32_t options_number);
  bool parse_field_options(Field& field, const LocationRecorder& field_location);
  bool parse_default_assignment(Field& field, const LocationRecorder& field_location);
  bool parse_json_name(Field& field, const LocationRecorder& field_location);

 private:
  bool parse_option_name_part(OptionStatement& option, const LocationRecorder& location);
  bool parse_option_value(OptionStatement& option, LocationRecorder& location);
  bool parse_uninterpreted_block(std::string& value);

  Tokenizer input_;
  std::vector<Diagnostic>& errors_;
  File& file_;
  std::vector<Location>* locations_;
  bool recording_;
  std::string upcoming_doc_comments_;
  std::vector<std::string> upcoming_detached_comments_;
};

// protoc's names of the scalar types, and `group`, with their `FieldDescriptorProto.Type`.
std::int32_t scalar_type_of(std::string_view name);

}  // namespace velto::proto::parser_internal
