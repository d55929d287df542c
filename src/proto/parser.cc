/*
 * Recursive-descent parsing of one .proto text into a `File`, with each statement's source
 * location recorded on the way. `parse_file` builds a `Parser` over the text, and `parse` loops
 * over top-level statements, each handed to a method that reads its own tokens and nested blocks.
 * Objects are appended to their list before their contents are read, so the list size taken just
 * before is the index used in the location path. `LocationRecorder` objects follow C++ scope: they
 * open at the current token and close at the last one consumed. After a failed statement the
 * caller skips ahead and goes on, so one run can report several errors.
 */
#include "proto/parser.h"

#include <limits>
#include <string>
#include <utility>

#include "proto/parser_internal.h"

namespace velto::proto {

namespace parser_internal {

// `FileDescriptorProto` field numbers.
constexpr std::int32_t kFilePackage = 2, kFileDependency = 3, kFileMessage = 4, kFileEnum = 5,
                       kFileService = 6, kFileExtension = 7, kFileOptions = 8,
                       kFilePublicDependency = 10, kFileWeakDependency = 11, kFileSyntax = 12;
// `DescriptorProto` field numbers.
constexpr std::int32_t kMessageField = 2, kMessageNested = 3, kMessageEnum = 4,
                       kMessageExtensionRange = 5, kMessageExtension = 6, kMessageOptions = 7,
                       kMessageOneof = 8;
// `EnumDescriptorProto` field numbers.
constexpr std::int32_t kEnumName = 1, kEnumValue = 2, kEnumOptions = 3;
// `EnumValueDescriptorProto` field numbers.
constexpr std::int32_t kEnumValueName = 1, kEnumValueNumber = 2, kEnumValueOptions = 3;
// `ServiceDescriptorProto` field numbers.
constexpr std::int32_t kServiceName = 1, kServiceMethod = 2, kServiceOptions = 3;
// `MethodDescriptorProto` field numbers.
constexpr std::int32_t kMethodName = 1, kMethodInput = 2, kMethodOutput = 3, kMethodOptions = 4,
                       kMethodClientStreaming = 5, kMethodServerStreaming = 6;
// `OneofDescriptorProto` field numbers.
constexpr std::int32_t kOneofName = 1, kOneofOptions = 2;
// `Visibility` values of editions 2024.

LocationRecorder::LocationRecorder(Parser& parser, std::vector<std::int32_t> path)
    : parser_(parser) {
  init(path);
}

// Opens a separate entry with the same path as the parent. Like the two constructors below, it
// adds nothing when the parent has no entry, so a whole tree of recorders stays silent when
// recording is off.
LocationRecorder::LocationRecorder(const LocationRecorder& parent) : parser_(parent.parser_) {
  if (parent.index_ >= 0) init(parent.location().path);
}

LocationRecorder::LocationRecorder(const LocationRecorder& parent, std::int32_t a)
    : parser_(parent.parser_) {
  if (parent.index_ >= 0) init(parent.location().path);
  add_path(a);
}

// Extends the parent's path by a field number and an index. The third message of a file, under a
// root with an empty path, gets {4, 2}.
LocationRecorder::LocationRecorder(const LocationRecorder& parent, std::int32_t a, std::int32_t b)
    : parser_(parent.parser_) {
  if (parent.index_ >= 0) init(parent.location().path);
  add_path(a);
  add_path(b);
}

// Appends an entry that starts at the token about to be read, so a recorder must be created before
// its first token is consumed. The entry is kept by index rather than by reference because nested
// recorders append to the same vector and may reallocate it.
void LocationRecorder::init(const std::vector<std::int32_t>& path) {
  if (!parser_.recording()) return;
  std::vector<Location>& list = parser_.locations();
  index_ = static_cast<int>(list.size());
  Location location;
  // `path` may refer to an entry inside `list` itself, as it does when it comes from a parent, so
  // it has to be copied before `push_back` can move the entries.
  location.path = path;
  location.span[0] = parser_.input().current().line;
  location.span[1] = parser_.input().current().column;
  list.push_back(std::move(location));
}

LocationRecorder::~LocationRecorder() {
  // The last consumed token closes the span, unless `end_at` has already set an end. This is why
  // many recorders below sit in a block of their own: leaving the block ends the span before the
  // next token is read.
  if (!ended_ && index_ >= 0) end_at(parser_.input().previous());
}

Location& LocationRecorder::location() const {
  return parser_.locations()[static_cast<std::size_t>(index_)];
}

void LocationRecorder::add_path(std::int32_t element) {
  if (index_ >= 0) location().path.push_back(element);
}

// Moves the start of the span. It has to come before `end_at`, which compares the end line with
// the start line to choose the form of the span.
void LocationRecorder::start_at(const Token& token) {
  if (index_ < 0) return;
  location().span[0] = token.line;
  location().span[1] = token.column;
}

void LocationRecorder::end_at(const Token& token) {
  ended_ = true;
  if (index_ < 0) return;
  Location& here = location();
  if (token.line != here.span[0]) {
    here.span[2] = token.line;
    here.span[3] = token.end_column;
    here.span_size = 4;
  } else {
    here.span[2] = token.end_column;
    here.span_size = 3;
  }
}

// Moves the comments out of `comments` into this entry. Empty leading or trailing text leaves the
// entry and its `has_` flags as they were, and detached comments are added after those already
// there. It can be `const` because the entry lives in the parser's list, not in the recorder.
void LocationRecorder::attach_comments(Comments& comments) const {
  if (index_ < 0) return;
  Location& here = location();
  if (!comments.next_leading.empty()) {
    here.leading.swap(comments.next_leading);
    here.has_leading = true;
  }
  if (!comments.previous_trailing.empty()) {
    here.trailing.swap(comments.previous_trailing);
    here.has_trailing = true;
  }
  for (std::string& detached : comments.detached)
    here.detached.push_back(std::move(detached));
  comments.detached.clear();
}

std::size_t LocationRecorder::path_size() const {
  return index_ >= 0 ? location().path.size() : 0;
}

// The parser keeps references to `errors` and `file` and a pointer to `file.locations`, so both
// objects must outlive it.
Parser::Parser(std::string_view text, std::vector<Diagnostic>& errors, File& file, bool recording)
    : input_(text, errors),
      errors_(errors),
      file_(file),
      locations_(&file.locations),
      recording_(recording) {}

// Reports at the current token, so it has to be called before the offending token is consumed.
// Where the fault lies in an earlier token, the caller saves that token or its position and uses
// `error_at`.
void Parser::error(std::string message) {
  error_at(input_.current().line, input_.current().column, std::move(message));
}

void Parser::error_at(int line, int column, std::string message) {
  errors_.push_back({line, column, std::move(message)});
}

bool Parser::try_consume(std::string_view text) {
  if (!looking_at(text)) return false;
  input_.next();
  return true;
}

bool Parser::consume(std::string_view text) {
  return consume(text, "Expected \"" + std::string(text) + "\".");
}

// On a mismatch the token is left in place after the error, so that `skip_statement` can still see
// a `;` or brace that ends the broken statement.
bool Parser::consume(std::string_view text, std::string_view message) {
  if (try_consume(text)) return true;
  error(std::string(message));
  return false;
}

bool Parser::consume_identifier(std::string& out, std::string_view message) {
  if (!looking_at_type(TokenType::Identifier)) {
    error(std::string(message));
    return false;
  }
  out = std::string(input_.current().text);
  input_.next();
  return true;
}

// Fails when the token is not an integer. One above `max` is reported but still consumed, with 0
// as its value and a true result, so the rest of the statement is parsed as usual and one bad
// number does not bring further errors.
bool Parser::consume_integer64(std::uint64_t max, std::uint64_t& out, std::string_view message) {
  if (!looking_at_type(TokenType::Integer)) {
    error(std::string(message));
    return false;
  }
  if (!parse_integer(input_.current().text, max, out)) {
    error("Integer out of range.");
    out = 0;
  }
  input_.next();
  return true;
}

bool Parser::consume_integer(std::int32_t& out, std::string_view message) {
  std::uint64_t value = 0;
  if (!consume_integer64(0x7fffffff, value, message)) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool Parser::consume_signed_integer(std::int32_t& out, std::string_view message) {
  bool negative = try_consume("-");
  std::uint64_t value = 0;
  // The negative side reaches one further: after a minus sign 2147483648 is accepted and gives the
  // lowest 32-bit value, while without the sign it is out of range. The negation is done in 64
  // bits because that magnitude does not fit a positive `int32_t`.
  if (!consume_integer64(negative ? 0x80000000u : 0x7fffffffu, value, message)) return false;
  out = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                 : static_cast<std::int32_t>(value);
  return true;
}

// Reads an unsigned number as a double, including the words `inf` and `nan`. A minus sign is not
// handled here.
bool Parser::consume_number(double& out, std::string_view message) {
  if (looking_at_type(TokenType::Float)) {
    out = parse_float(input_.current().text);
  } else if (looking_at_type(TokenType::Integer)) {
    std::uint64_t value = 0;
    std::string_view text = input_.current().text;
    // The limit is the full unsigned 64-bit range. A decimal integer beyond it, such as
    // 18446744073709551616, is read again as a floating-point number, whereas one with a leading
    // 0, which marks octal or hex, is reported as out of range.
    if (parse_integer(text, ~std::uint64_t{0}, value)) {
      out = static_cast<double>(value);
    } else if (text[0] == '0') {
      error("Integer out of range.");
    } else {
      out = parse_float(text);
    }
  } else if (looking_at("inf")) {
    out = std::numeric_limits<double>::infinity();
  } else if (looking_at("nan")) {
    out = std::numeric_limits<double>::quiet_NaN();
  } else {
    error(std::string(message));
    return false;
  }
  input_.next();
  return true;
}

bool Parser::consume_string(std::string& out, std::string_view message) {
  if (!looking_at_type(TokenType::String)) {
    error(std::string(message));
    return false;
  }
  out.clear();
  // Adjacent literals join into one value, as in C: "ab" "cd" gives abcd. Each is unescaped by
  // itself, so an escape cannot run over from one literal into the next.
  while (looking_at_type(TokenType::String)) {
    out += unescape_string(input_.current().text);
    input_.next();
  }
  return true;
}

// Consumes `;`, `{` or `}` and sorts out the comments around it. The text in front of a
// declaration was read when the previous one ended and has waited in the `upcoming_` members since
// then; the text found now is split between this declaration, as its trailing comment, and the
// next one. Tokens that end a declaration must therefore go through here, because a plain
// `try_consume` would not hand the comments on.
bool Parser::try_consume_end_of_declaration(std::string_view text,
                                            const LocationRecorder* location) {
  if (!looking_at(text)) return false;
  Comments comments;
  input_.next_with_comments(&comments);
  // A swap in three moves: `comments` ends up with the leading text saved for this declaration,
  // and the member with the text just read for the next. With `// A` before `a = 1;` and `// C`
  // before the following field, consuming the `;` gives A to this field and stores C.
  std::string leading = std::move(comments.next_leading);
  comments.next_leading = std::move(upcoming_doc_comments_);
  upcoming_doc_comments_ = std::move(leading);
  if (location != nullptr) {
    std::vector<std::string> detached = std::move(comments.detached);
    comments.detached = std::move(upcoming_detached_comments_);
    upcoming_detached_comments_ = std::move(detached);
    // By now `comments` holds the saved leading and detached text together with the trailing text
    // just read, all of which belong to `location`.
    location->attach_comments(comments);
  } else if (text == "}") {
    // With no location to attach to, a closing brace drops the detached comments left over inside
    // the block, so that they do not turn up on the declaration after it. A stray `;` keeps them
    // and adds the new ones.
    upcoming_detached_comments_ = std::move(comments.detached);
  } else {
    for (std::string& detached : comments.detached) {
      upcoming_detached_comments_.push_back(std::move(detached));
    }
  }
  return true;
}

bool Parser::consume_end_of_declaration(std::string_view text, const LocationRecorder* location) {
  if (try_consume_end_of_declaration(text, location)) return true;
  error("Expected \"" + std::string(text) + "\".");
  return false;
}

// Recovers from a failed statement by moving past its `;` or its whole `{...}` block. It stops in
// front of a `}` without consuming it, because that brace closes the enclosing block and the
// caller's loop has to see it.
void Parser::skip_statement() {
  while (!at_end()) {
    if (looking_at_type(TokenType::Symbol)) {
      if (try_consume_end_of_declaration(";", nullptr)) return;
      if (try_consume("{")) {
        skip_rest_of_block();
        return;
      }
      if (looking_at("}")) return;
    }
    input_.next();
  }
}

// Expects the opening brace to have been consumed already, hence the count of 1. For the remaining
// text `a { b } c }` the count goes 1, 2, 1, 0 and the scan stops after the last brace. End of
// input also ends it, without an error.
void Parser::skip_rest_of_block() {
  std::size_t open = 1;
  while (!at_end()) {
    if (looking_at_type(TokenType::Symbol)) {
      if (try_consume_end_of_declaration("}", nullptr)) {
        if (--open == 0) return;
        continue;
      }
      if (try_consume("{")) {
        ++open;
        continue;
      }
    }
    input_.next();
  }
}

void Parser::parse() {
  if (looking_at_type(TokenType::Start)) {
    Comments comments;
    bool any = input_.next_with_comments(&comments);
    upcoming_detached_comments_ = std::move(comments.detached);
    upcoming_doc_comments_ = std::move(comments.next_leading);
    // No token together with the end type is an empty file, which still gets its root location and
    // default syntax. No token with another type stops the parse before anything is recorded.
    if (!any && input_.current().type != TokenType::End) return;
  }
  // The root entry has an empty path. It is created once the first token is current and lives
  // until `parse` returns, so its span runs from the first token to the last one consumed.
  LocationRecorder root(*this, {});
  if (looking_at("syntax") || looking_at("edition")) {
    // A syntax statement that cannot be accepted ends the parse, since the rules for everything
    // after it depend on it.
    if (!parse_syntax(root)) return;
  } else {
    file_.syntax = "proto2";
  }
  while (!at_end()) {
    if (!parse_top_level_statement(root)) {
      skip_statement();
      // `skip_statement` does not pass a `}`, and at top level no block is open to take it. Unless
      // it is consumed here the loop would meet the same token forever. Its comments are stored
      // for the next statement, just as after a proper end of declaration.
      if (looking_at("}")) {
        error("Unmatched \"}\".");
        Comments comments;
        input_.next_with_comments(&comments);
        upcoming_detached_comments_ = std::move(comments.detached);
        upcoming_doc_comments_ = std::move(comments.next_leading);
      }
    }
  }
}

// Reads `syntax = "...";` or `edition = "...";`, both recorded under the syntax field number. The
// value is checked after the `;` has been consumed, so the tokens that errors may point at are
// copied beforehand.
bool Parser::parse_syntax(const LocationRecorder& root) {
  LocationRecorder location(root, kFileSyntax);
  Token start = input_.current();
  bool edition = try_consume("edition");
  if (!edition &&
      !consume("syntax", "File must begin with a syntax statement, e.g. 'syntax = \"proto2\";'.")) {
    return false;
  }
  if (!consume("=")) return false;
  Token value = input_.current();
  std::string name;
  if (!consume_string(name, "Expected syntax identifier.")) return false;
  if (!consume_end_of_declaration(";", &location)) return false;
  if (edition) {
    if (name == "2023") {
      file_.edition = kEdition2023;
    } else if (name == "2024") {
      file_.edition = kEdition2024;
    } else if (name == "2026") {
      // An edition that protoc knows of but does not read yet.
      error_at(start.line, start.column,
               "Edition 2026 is later than the maximum supported edition 2024");
      return false;
    } else if (name == "UNSTABLE") {
      // protoc's experimental edition changes the meaning of some types in ways that are not
      // published; refusing it is better than reading it wrongly.
      error_at(value.line, value.column,
               "Edition \"UNSTABLE\" is experimental and not supported; use \"2023\" or "
               "\"2024\".");
      return false;
    } else {
      error_at(value.line, value.column, "Unknown edition \"" + name + "\".");
      return false;
    }
    file_.syntax = "editions";
    return true;
  }
  if (name != "proto2" && name != "proto3") {
    error_at(value.line, value.column,
             "Unrecognized syntax identifier \"" + name +
                 "\".  This parser only recognizes \"proto2\" and \"proto3\".");
    return false;
  }
  file_.syntax = name;
  file_.edition = name == "proto3" ? kEditionProto3 : kEditionProto2;
  return true;
}

// Reads `export` or `local` before a message or enum of editions 2024; false, after an error,
// when the statement that follows is something else.
bool read_visibility(Parser& parser, Maybe<std::int32_t>& visibility) {
  visibility = std::nullopt;
  // Before edition 2024 these words have no special meaning here, so they stay unread and can
  // still serve as ordinary identifiers.
  if (!parser.editions_2024()) return true;
  if (parser.try_consume("export")) {
    visibility = kVisibilityExport;
  } else if (parser.try_consume("local")) {
    visibility = kVisibilityLocal;
  } else {
    return true;
  }
  if (parser.looking_at("message") || parser.looking_at("enum")) return true;
  parser.error("'local' and 'export' visibility modifiers are valid only on 'message' and 'enum'");
  return false;
}

// Picks the statement by its first word. A false result means an error has been reported and
// `parse` should skip ahead.
bool Parser::parse_top_level_statement(const LocationRecorder& root) {
  if (try_consume_end_of_declaration(";", nullptr)) return true;
  auto size = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
  Maybe<std::int32_t> visibility;
  if (!read_visibility(*this, visibility)) return false;
  if (looking_at("message")) {
    LocationRecorder location(root, kFileMessage, size(file_.messages));
    file_.messages.emplace_back();
    file_.messages.back().visibility = visibility;
    return parse_message_definition(file_.messages.back(), location, 0);
  }
  if (looking_at("enum")) {
    LocationRecorder location(root, kFileEnum, size(file_.enums));
    file_.enums.emplace_back();
    file_.enums.back().visibility = visibility;
    return parse_enum_definition(file_.enums.back(), location);
  }
  if (looking_at("service")) {
    LocationRecorder location(root, kFileService, size(file_.services));
    file_.services.emplace_back();
    return parse_service(file_.services.back(), location);
  }
  if (looking_at("extend")) {
    // The path stops at the extension field number, without an index, because one `extend` block
    // can declare several fields. `parse_extend` also receives `root` and the message list along
    // with its field number.
    LocationRecorder location(root, kFileExtension);
    return parse_extend(file_.extensions, file_.messages, root, kFileMessage, location, 0);
  }
  if (looking_at("import")) return parse_import(root);
  if (looking_at("package")) return parse_package(root);
  if (looking_at("option")) {
    LocationRecorder location(root, kFileOptions);
    return parse_option(file_.options, location, OptionStyle::Statement);
  }
  error("Expected top-level statement (e.g. \"message\").");
  return false;
}

bool Parser::parse_import(const LocationRecorder& root) {
  auto size = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
  LocationRecorder location(root, kFileDependency, size(file_.dependencies));
  Pos pos = here();
  if (!consume("import")) return false;
  if (looking_at("public")) {
    // Covers just the word `public`, as it ends with this branch. The value stored is the index
    // that the dependency will have once it is appended below: with two imports already read, a
    // public third one stores 2.
    LocationRecorder public_location(root, kFilePublicDependency, size(file_.public_dependencies));
    consume("public");
    file_.public_dependencies.push_back(size(file_.dependencies));
  } else if (looking_at("weak")) {
    if (editions_2024()) {
      error(
          "weak import is not supported in edition 2024 and above. Consider using option "
          "import instead.");
    }
    LocationRecorder weak_location(root, kFileWeakDependency, size(file_.weak_dependencies));
    consume("weak");
    file_.weak_dependencies.push_back(size(file_.dependencies));
  } else if (looking_at("option") && file_.edition >= kEdition2024) {
    consume("option");
    std::string name;
    if (!consume_string(name, "Expected a string naming the file to import.")) return false;
    file_.option_dependencies.push_back(name);
    return consume_end_of_declaration(";", &location);
  }
  std::string name;
  if (!consume_string(name, "Expected a string naming the file to import.")) return false;
  file_.dependencies.push_back(name);
  file_.dependency_pos.push_back(pos);
  return consume_end_of_declaration(";", &location);
}

bool Parser::parse_package(const LocationRecorder& root) {
  // A second package statement is reported, then replaces the first; without the clearing, its
  // parts would be appended to the old name.
  if (!file_.package.empty()) {
    error("Multiple package definitions.");
    file_.package.clear();
  }
  LocationRecorder location(root, kFilePackage);
  file_.package_pos = here();
  if (!consume("package")) return false;
  while (true) {
    std::string identifier;
    if (!consume_identifier(identifier, "Expected identifier.")) return false;
    file_.package += identifier;
    // Builds the dotted name part by part. After a dot an identifier is required, so `a.b.` fails
    // at the token after the last dot.
    if (!try_consume(".")) break;
    file_.package += ".";
  }
  return consume_end_of_declaration(";", &location);
}

// The name of the oneof that holds a proto3 `optional` field alone.
void add_synthetic_oneofs(Message& message) {
  auto taken = [&message](const std::string& name) {
    for (const Field& field : message.fields) {
      if (field.name == name) return true;
    }
    for (const Oneof& oneof : message.oneofs) {
      if (oneof.name == name) return true;
    }
    return false;
  };
  // The oneofs are appended after the declared ones, so the indices already stored in fields stay
  // valid. For a field `foo` the name is `_foo`, then `X_foo`, `XX_foo` and so on while a field or
  // oneof has it. A field `_foo` gets no second underscore and collides with itself, which gives
  // `X_foo`. Oneofs added earlier in the loop count as taken too.
  for (Field& field : message.fields) {
    if (!field.proto3_optional) continue;
    std::string name = field.name;
    if (name.empty() || name[0] != '_') name = "_" + name;
    while (taken(name))
      name = "X" + name;
    field.oneof_index = static_cast<std::int32_t>(message.oneofs.size());
    Oneof oneof;
    oneof.name = name;
    oneof.pos = field.pos;
    message.oneofs.push_back(std::move(oneof));
  }
}

bool Parser::parse_message_definition(Message& message, const LocationRecorder& location,
                                      int depth) {
  // The position of the keyword stands in until the name is reached, so a definition that fails
  // early still has a position.
  message.pos = here();
  if (depth >= kMaxNesting) {
    error("Reached maximum recursion limit for nested messages.");
    return false;
  }
  if (!consume("message")) return false;
  {
    LocationRecorder name(location, kMessageName);
    message.pos = here();
    if (!consume_identifier(message.name, "Expected message name.")) return false;
  }
  if (!parse_message_block(message, location, depth)) return false;
  // Waits for the whole block, because the names must avoid every field and oneof of the message,
  // including those declared after the optional field.
  if (proto3()) add_synthetic_oneofs(message);
  return true;
}

// Looks at the option as written, since at this point the options are still plain statements. It
// takes the unqualified name with the identifier `true`; a quoted "true" does not count.
bool message_set_wire_format(const Message& message) {
  for (const OptionStatement& option : message.options.statements) {
    if (option.name.size() == 1 && !option.name[0].is_extension &&
        option.name[0].name == "message_set_wire_format" &&
        option.kind == OptionStatement::Kind::Identifier && option.text == "true") {
      return true;
    }
  }
  return false;
}

// Replaces the placeholder end left by a range up to `max`. Ends are exclusive: 536870912 is one
// past the highest field number, 536870911, and a message set goes up to 0x7fffffff. The limit
// depends on an option that may follow the ranges in the text, so this runs after the closing
// brace.
void adjust_max_ends(Message& message) {
  std::int32_t max = message_set_wire_format(message) ? 0x7fffffff : 536870912;
  for (Range& range : message.extension_ranges) {
    if (range.end == kMaxRangeSentinel) range.end = max;
  }
  for (Range& range : message.reserved_ranges) {
    if (range.end == kMaxRangeSentinel) range.end = max;
  }
}

bool Parser::parse_message_block(Message& message, const LocationRecorder& location, int depth) {
  if (depth >= kMaxNesting) {
    error("Messages are nested too deeply (more than " + std::to_string(kMaxNesting) + " levels).");
    return false;
  }
  if (!consume_end_of_declaration("{", &location)) return false;
  while (!try_consume_end_of_declaration("}", nullptr)) {
    if (at_end()) {
      error("Reached end of input in message definition (missing '}').");
      return false;
    }
    // A failed statement is skipped here and the loop goes on, so the other members of the message
    // are still read.
    if (!parse_message_statement(message, location, depth)) skip_statement();
  }
  adjust_max_ends(message);
  return true;
}

bool Parser::parse_message_statement(Message& message, const LocationRecorder& location,
                                     int depth) {
  auto size = [](const auto& list) { return static_cast<std::int32_t>(list.size()); };
  if (try_consume_end_of_declaration(";", nullptr)) return true;
  Maybe<std::int32_t> visibility;
  if (!read_visibility(*this, visibility)) return false;
  if (looking_at("message")) {
    LocationRecorder nested(location, kMessageNested, size(message.nested));
    message.nested.emplace_back();
    message.nested.back().visibility = visibility;
    return parse_message_definition(message.nested.back(), nested, depth + 1);
  }
  if (looking_at("enum")) {
    LocationRecorder nested(location, kMessageEnum, size(message.enums));
    message.enums.emplace_back();
    message.enums.back().visibility = visibility;
    return parse_enum_definition(message.enums.back(), nested);
  }
  if (looking_at("extensions")) {
    LocationRecorder ranges(location, kMessageExtensionRange);
    return parse_extensions(message, ranges);
  }
  if (looking_at("reserved")) return parse_reserved(message, location);
  if (looking_at("extend")) {
    LocationRecorder extend(location, kMessageExtension);
    return parse_extend(message.extensions, message.nested, location, kMessageNested, extend,
                        depth + 1);
  }
  if (looking_at("option")) {
    LocationRecorder option(location, kMessageOptions);
    return parse_option(message.options, option, OptionStyle::Statement);
  }
  if (looking_at("oneof")) {
    std::int32_t index = size(message.oneofs);
    LocationRecorder oneof(location, kMessageOneof, index);
    message.oneofs.emplace_back();
    return parse_oneof(message, index, oneof, location, depth);
  }
  // Whatever matches no keyword above is taken as a field. It is appended before parsing and stays
  // in the list even if parsing fails, which keeps the indices in later location paths in step
  // with the list.
  LocationRecorder field(location, kMessageField, size(message.fields));
  message.fields.emplace_back();
  return parse_message_field(message.fields.back(), message.nested, location, kMessageNested, field,
                             depth + 1);
}

// The fields of a oneof are stored in the message and point back through `oneof_index`, so their
// location paths are built from `message_location`, while the name and options of the oneof itself
// use `location`.
bool Parser::parse_oneof(Message& message, int oneof_index, const LocationRecorder& location,
                         const LocationRecorder& message_location, int depth) {
  message.oneofs[static_cast<std::size_t>(oneof_index)].pos = here();
  if (!consume("oneof")) return false;
  {
    LocationRecorder name(location, kOneofName);
    message.oneofs[static_cast<std::size_t>(oneof_index)].pos = here();
    if (!consume_identifier(message.oneofs[static_cast<std::size_t>(oneof_index)].name,
                            "Expected oneof name.")) {
      return false;
    }
  }
  if (!consume_end_of_declaration("{", &location)) return false;
  // The body runs before the first test for `}`, so a oneof must hold at least one element; an
  // empty one is parsed as a field and reports an error. `continue` in a do-while still goes
  // through the closing-brace test, so an option may be the last element.
  do {
    if (at_end()) {
      error("Reached end of input in oneof definition (missing '}').");
      return false;
    }
    if (looking_at("option")) {
      LocationRecorder option(location, kOneofOptions);
      if (!parse_option(message.oneofs[static_cast<std::size_t>(oneof_index)].options, option,
                        OptionStyle::Statement)) {
        return false;
      }
      continue;
    }
    if (looking_at("required") || looking_at("optional") || looking_at("repeated")) {
      error("Fields in oneofs must not have labels (required / optional / repeated).");
      // The refused label is dropped after the error and the rest is read as a normal field, which
      // avoids a second error for the same line.
      input_.next();
    }
    LocationRecorder field_location(message_location, kMessageField,
                                    static_cast<std::int32_t>(message.fields.size()));
    message.fields.emplace_back();
    Field& field = message.fields.back();
    // Set here because `parse_message_field_no_label` is used for fields written without a label.
    field.label = 1;
    field.oneof_index = oneof_index;
    if (!parse_message_field_no_label(field, message.nested, message_location, kMessageNested,
                                      field_location, depth + 1)) {
      skip_statement();
    }
  } while (!try_consume_end_of_declaration("}", nullptr));
  return true;
}

bool Parser::parse_enum_definition(Enum& an_enum, const LocationRecorder& location) {
  an_enum.pos = here();
  if (!consume("enum")) return false;
  {
    LocationRecorder name(location, kEnumName);
    an_enum.pos = here();
    if (!consume_identifier(an_enum.name, "Expected enum name.")) return false;
  }
  if (!consume_end_of_declaration("{", &location)) return false;
  while (!try_consume_end_of_declaration("}", nullptr)) {
    if (at_end()) {
      error("Reached end of input in enum definition (missing '}').");
      return false;
    }
    if (!parse_enum_statement(an_enum, location)) skip_statement();
  }
  return validate_enum(an_enum);
}

// Checks `allow_alias` against the values, so it needs the complete enum. The first such option
// decides, and it is judged from its text because options are not interpreted yet. Setting it to
// something other than `true` is an error, and so is `true` when no two values share a number.
bool Parser::validate_enum(const Enum& an_enum) {
  bool has_allow_alias = false;
  bool allow_alias = false;
  for (const OptionStatement& option : an_enum.options.statements) {
    if (option.name.size() != 1 || option.name[0].is_extension ||
        option.name[0].name != "allow_alias") {
      continue;
    }
    has_allow_alias = true;
    allow_alias = option.kind == OptionStatement::Kind::Identifier && option.text == "true";
    break;
  }
  if (has_allow_alias && !allow_alias) {
    error("\"" + an_enum.name +
          "\" declares 'option allow_alias = false;' which has no effect. Please remove the "
          "declaration.");
    return false;
  }
  bool duplicates = false;
  for (std::size_t i = 0; i < an_enum.values.size() && !duplicates; ++i) {
    // Compares each value with those before it and stops the outer loop once a pair is found. For
    // the numbers 0, 1, 1 the match comes at i = 2, j = 1. An enum with no values or just one has
    // no duplicates.
    for (std::size_t j = 0; j < i; ++j) {
      if (an_enum.values[i].number == an_enum.values[j].number) duplicates = true;
    }
  }
  if (allow_alias && !duplicates) {
    error("\"" + an_enum.name +
          "\" declares support for enum aliases but no enum values share field numbers. "
          "Please remove the unnecessary 'option allow_alias = true;' declaration.");
    return false;
  }
  return true;
}

bool Parser::parse_enum_statement(Enum& an_enum, const LocationRecorder& location) {
  if (try_consume_end_of_declaration(";", nullptr)) return true;
  if (looking_at("option")) {
    LocationRecorder option(location, kEnumOptions);
    return parse_option(an_enum.options, option, OptionStyle::Statement);
  }
  if (looking_at("reserved")) return parse_reserved(an_enum, location);
  LocationRecorder value(location, kEnumValue, static_cast<std::int32_t>(an_enum.values.size()));
  an_enum.values.emplace_back();
  return parse_enum_constant(an_enum.values.back(), value);
}

bool Parser::parse_enum_constant(EnumValue& value, const LocationRecorder& location) {
  {
    LocationRecorder name(location, kEnumValueName);
    value.pos = here();
    if (!consume_identifier(value.name, "Expected enum constant name.")) return false;
  }
  if (!consume("=", "Missing numeric value for enum constant.")) return false;
  {
    // Opened before the sign is read, so the span of a negative number starts at its minus sign.
    // The `=` belongs to neither the name nor the number and lies in the span of the whole value.
    LocationRecorder number(location, kEnumValueNumber);
    value.number_pos = here();
    if (!consume_signed_integer(value.number, "Expected integer.")) return false;
  }
  if (!parse_bracketed_options(value.options, location, kEnumValueOptions)) return false;
  return consume_end_of_declaration(";", &location);
}

bool Parser::parse_service(Service& service, const LocationRecorder& location) {
  if (!consume("service")) return false;
  {
    LocationRecorder name(location, kServiceName);
    service.pos = here();
    if (!consume_identifier(service.name, "Expected service name.")) return false;
  }
  if (!consume_end_of_declaration("{", &location)) return false;
  while (!try_consume_end_of_declaration("}", nullptr)) {
    if (at_end()) {
      error("Reached end of input in service definition (missing '}').");
      return false;
    }
    bool parsed = true;
    // A stray `;` is an empty statement: it is consumed by the condition itself and there is
    // nothing left to do.
    if (try_consume_end_of_declaration(";", nullptr)) {
    } else if (looking_at("option")) {
      LocationRecorder option(location, kServiceOptions);
      parsed = parse_option(service.options, option, OptionStyle::Statement);
    } else {
      LocationRecorder method(location, kServiceMethod,
                              static_cast<std::int32_t>(service.methods.size()));
      service.methods.emplace_back();
      parsed = parse_method(service.methods.back(), method);
    }
    if (!parsed) skip_statement();
  }
  return true;
}

bool Parser::parse_method(Method& method, const LocationRecorder& location) {
  if (!consume("rpc")) return false;
  {
    LocationRecorder name(location, kMethodName);
    method.pos = here();
    if (!consume_identifier(method.name, "Expected method name.")) return false;
  }
  if (!consume("(")) return false;
  // The flag has a recorder of its own that covers the word `stream`, and the type's recorder
  // opens after it, so the type's span does not include the word. The output type below is handled
  // in the same way.
  if (looking_at("stream")) {
    LocationRecorder stream(location, kMethodClientStreaming);
    method.client_streaming = true;
    consume("stream");
  }
  {
    LocationRecorder input(location, kMethodInput);
    method.input_pos = here();
    if (!parse_user_defined_type(method.input_type)) return false;
  }
  if (!consume(")") || !consume("returns") || !consume("(")) return false;
  if (looking_at("stream")) {
    LocationRecorder stream(location, kMethodServerStreaming);
    consume("stream");
    method.server_streaming = true;
  }
  {
    LocationRecorder output(location, kMethodOutput);
    method.output_pos = here();
    if (!parse_user_defined_type(method.output_type)) return false;
  }
  if (!consume(")")) return false;
  // A method ends with either `;` or a block of options. The block form returns after its `}` and
  // needs no `;`.
  if (!looking_at("{")) return consume_end_of_declaration(";", &location);
  // A body, even an empty one, gives the method options, as protoc's parser does.
  method.options.present = true;
  // The result can be ignored, because the test above has established that the current token is
  // `{`. The call gives the method its leading comments, as the `;` does in the short form.
  consume_end_of_declaration("{", &location);
  while (!try_consume_end_of_declaration("}", nullptr)) {
    if (at_end()) {
      error("Reached end of input in method options (missing '}').");
      return false;
    }
    if (try_consume_end_of_declaration(";", nullptr)) continue;
    LocationRecorder option(location, kMethodOptions);
    // Errors in one option are confined to it: the rest of the statement is skipped and the method
    // is still accepted.
    if (!parse_option(method.options, option, OptionStyle::Statement)) skip_statement();
  }
  return true;
}

}  // namespace parser_internal

// Returns the `File` whether or not parsing succeeded, filled as far as the parser got. Failure
// shows only in what was added to `errors`, so callers must look there before relying on the
// result. With `locations` false no source locations are recorded.
File parse_file(std::string_view name, std::string_view text, std::vector<Diagnostic>& errors,
                bool locations) {
  File file;
  file.name = std::string(name);
  parser_internal::Parser parser(text, errors, file, locations);
  parser.parse();
  return file;
}

}  // namespace velto::proto
