/*
 * Links parsed files in two steps over one shared pool. First the names that a file declares are
 * entered as symbols under their full names; then the file's references are looked up, rewritten
 * as full names with a leading dot, and its rules checked. The symbols of a file and of all it
 * refers to must be in the pool before the second step. Errors are collected, not thrown, and work
 * goes on after them so that one run reports many. Linking also changes the model: field types,
 * JSON names and default texts get their final form.
 */
#include "proto/linker.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "proto/format.h"
#include "proto/option_values.h"

namespace velto::proto {

namespace linker {
namespace {

// Numbers of `FieldDescriptorProto.Type`, just those that a rule here depends on.
constexpr std::int32_t kTypeDouble = 1, kTypeFloat = 2, kTypeBool = 8, kTypeString = 9,
                       kTypeGroup = 10, kTypeMessage = 11, kTypeBytes = 12, kTypeEnum = 14;
constexpr std::int32_t kLabelRequired = 2, kLabelRepeated = 3;
// 2^29 - 1: a tag is a 32-bit number whose low three bits hold the wire type.
constexpr std::int32_t kMaxFieldNumber = 536870911;

// An empty scope adds no dot, so `Order` in a file without a package stays `Order`, while in
// `shop` it becomes `shop.Order`.
std::string join(std::string_view scope, std::string_view name) {
  if (scope.empty()) return std::string(name);
  std::string out(scope);
  out += '.';
  out += name;
  return out;
}

// Enters one file's declarations into the pool. Symbols keep plain pointers to the file's
// messages, fields and enums, so these must stay at their addresses for as long as the pool is
// used.
class SymbolAdder {
 public:
  SymbolAdder(Pool& pool, int file, std::vector<Diagnostic>& errors)
      : pool_(pool), file_(file), errors_(errors) {}

  // The first definition of a name wins: a later one is reported at its own position and the pool
  // keeps the earlier symbol.
  void add(const std::string& full_name, Symbol symbol) {
    symbol.file = file_;
    auto inserted = pool_.symbols.emplace(full_name, symbol);
    if (inserted.second) {
      // Points at the map's own key, so the name lives as long as the entry and no second copy is
      // needed.
      inserted.first->second.full_name = &inserted.first->first;
      return;
    }
    const Symbol& other = inserted.first->second;
    // Several files may share a package, so meeting it again is no clash.
    if (other.kind == SymbolKind::Package && symbol.kind == SymbolKind::Package) return;
    if (other.file != file_) {
      error(symbol.pos, "\"" + full_name + "\" is already defined in file \"" +
                            pool_.files[static_cast<std::size_t>(other.file)].name + "\".");
      return;
    }
    // Splits the name for the message: a second `shop.Order` is reported as `Order` already
    // defined in `shop`. A name without a dot has no scope to tell.
    std::size_t dot = full_name.rfind('.');
    if (dot == std::string::npos) {
      error(symbol.pos, "\"" + full_name + "\" is already defined.");
    } else {
      error(symbol.pos, "\"" + full_name.substr(dot + 1) + "\" is already defined in \"" +
                            full_name.substr(0, dot) + "\".");
    }
  }

  // Enters each prefix as a package of its own: `a.b.c` gives `a`, `a.b` and `a.b.c`. Lookups can
  // then find a partly written package name, and a message named `a.b` elsewhere is noticed as a
  // clash.
  void add_package(const std::string& package, Pos pos) {
    if (package.empty()) return;
    std::size_t dot = 0;
    while (true) {
      dot = package.find('.', dot);
      // At the last part `dot` is `npos`, and `substr` then takes the whole package.
      std::string prefix = package.substr(0, dot);
      Symbol symbol;
      symbol.kind = SymbolKind::Package;
      symbol.pos = pos;
      symbol.file = file_;
      // Bypasses `add`, because a clash with a package has its own wording.
      auto inserted = pool_.symbols.emplace(prefix, symbol);
      if (inserted.second) inserted.first->second.full_name = &inserted.first->first;
      if (!inserted.second && inserted.first->second.kind != SymbolKind::Package) {
        error(pos, "\"" + prefix +
                       "\" is already defined (as something other than a package) in file \"" +
                       pool_.files[static_cast<std::size_t>(inserted.first->second.file)].name +
                       "\".");
      }
      if (dot == std::string::npos) return;
      // Steps past the dot just found; otherwise the next search would stop at it again.
      ++dot;
    }
  }

  // Values are entered beside the enum, not inside it: `RED` of `shop.Color` becomes `shop.RED`.
  // Two enums in one scope therefore cannot share a value name.
  void add_enum(Enum& an_enum, const std::string& scope) {
    Symbol symbol;
    symbol.kind = SymbolKind::Enum;
    symbol.an_enum = &an_enum;
    symbol.pos = an_enum.pos;
    add(join(scope, an_enum.name), symbol);
    for (EnumValue& value : an_enum.values) {
      Symbol value_symbol;
      value_symbol.kind = SymbolKind::EnumValue;
      value_symbol.an_enum = &an_enum;
      value_symbol.value = &value;
      value_symbol.pos = value.pos;
      std::string full = join(scope, value.name);
      // Looks before adding so that two enum values of this file get the longer explanation. Other
      // clashes fall to `add` and its general message.
      auto existing = pool_.symbols.find(full);
      if (existing != pool_.symbols.end() && existing->second.kind == SymbolKind::EnumValue &&
          existing->second.file == file_) {
        std::string outer = scope.empty() ? std::string("global scope") : scope;
        error(value.pos, "\"" + value.name + "\" is already defined in \"" + outer +
                             "\". Note that enum values use C++ scoping rules, meaning that "
                             "enum values are siblings of their type, not children of it.  "
                             "Therefore, \"" +
                             value.name + "\" must be unique within \"" + outer +
                             "\", not just within \"" + an_enum.name + "\".");
        continue;
      }
      add(full, value_symbol);
    }
  }

  // `message` is null for an extension, which belongs to no message that declares it. The scope
  // and file recorded here are what `link_field` and `link_extension` later resolve names from.
  void add_field(Field& field, Message* message, const std::string& scope) {
    Symbol symbol;
    symbol.kind = SymbolKind::Field;
    symbol.field = &field;
    symbol.message = message;
    symbol.pos = field.pos;
    field.scope = scope;
    field.file = file_;
    add(join(scope, field.name), symbol);
  }

  // The order settles which of two equal names is reported: a oneof named like a field is the
  // duplicate, as fields are entered first. Nested types recurse with the message's full name as
  // scope.
  void add_message(Message& message, const std::string& scope) {
    std::string full = join(scope, message.name);
    Symbol symbol;
    symbol.kind = SymbolKind::Message;
    symbol.message = &message;
    symbol.pos = message.pos;
    add(full, symbol);
    for (Field& field : message.fields)
      add_field(field, &message, full);
    for (Oneof& oneof : message.oneofs) {
      Symbol oneof_symbol;
      oneof_symbol.kind = SymbolKind::Oneof;
      oneof_symbol.message = &message;
      oneof_symbol.pos = oneof.pos;
      add(join(full, oneof.name), oneof_symbol);
    }
    for (Message& nested : message.nested)
      add_message(nested, full);
    for (Enum& an_enum : message.enums)
      add_enum(an_enum, full);
    for (Field& extension : message.extensions)
      add_field(extension, nullptr, full);
  }

  void add_file(File& file) {
    // Comes first, so a clash between a package and a declaration of the same file is reported at
    // the declaration.
    add_package(file.package, file.package_pos);
    for (Message& message : file.messages)
      add_message(message, file.package);
    for (Enum& an_enum : file.enums)
      add_enum(an_enum, file.package);
    for (Field& extension : file.extensions)
      add_field(extension, nullptr, file.package);
    // Services and methods are entered for their names' sake, so that clashes show; their symbols
    // carry no pointer to the model.
    for (Service& service : file.services) {
      std::string full = join(file.package, service.name);
      Symbol symbol;
      symbol.kind = SymbolKind::Service;
      symbol.pos = service.pos;
      add(full, symbol);
      for (Method& method : service.methods) {
        Symbol method_symbol;
        method_symbol.kind = SymbolKind::Method;
        method_symbol.pos = method.pos;
        add(join(full, method.name), method_symbol);
      }
    }
  }

 private:
  void error(Pos pos, std::string message) {
    errors_.push_back({pos.line, pos.column, std::move(message)});
  }

  Pool& pool_;
  int file_;
  std::vector<Diagnostic>& errors_;
};

// Resolves and checks one file whose symbols are already in the pool. `scopes_` is a stack of the
// options around the element being linked, which `feature` searches from the top.
class FileLinker {
 public:
  FileLinker(Pool& pool, int file, std::vector<Diagnostic>& errors)
      : pool_(pool),
        file_index_(file),
        file_(pool.files[static_cast<std::size_t>(file)]),
        errors_(errors) {}

  void link() {
    // The file's options are the bottom of the stack and stay there throughout.
    scopes_.push_back(&file_.options);
    for (Message& message : file_.messages)
      link_message(message, file_.package);
    for (Field& extension : file_.extensions)
      link_extension(extension);
    for (Enum& an_enum : file_.enums)
      check_enum(an_enum, file_.package);
    for (Service& service : file_.services)
      link_service(service);
  }

 private:
  void error(Pos pos, std::string message) {
    errors_.push_back({pos.line, pos.column, std::move(message)});
  }

  bool proto3() const { return file_.syntax == "proto3"; }
  bool editions() const { return file_.syntax == "editions"; }

  // The value that `features.NAME` is set to by `innermost`, else by the innermost of the
  // scopes being linked; empty when none sets it.
  std::string feature(std::string_view name, const Options& innermost) const {
    // The element's own setting is tried first, then the stack from the top down. With IMPLICIT on
    // the message and EXPLICIT on the file, a field that sets nothing gets IMPLICIT.
    std::string value = feature_value(innermost, name);
    for (auto scope = scopes_.rbegin(); value.empty() && scope != scopes_.rend(); ++scope) {
      value = feature_value(**scope, name);
    }
    return value;
  }

  // The checks of features and of what editions replace by features.
  void check_features(const Field& field) {
    // Runs in every syntax: outside editions it refuses `features`, in editions the old `packed`
    // option.
    for (const OptionStatement& option : field.options.statements) {
      if (option.name.empty() || option.name[0].is_extension) continue;
      if (!editions() && option.name[0].name == "features") {
        error(field.pos, "Features are only valid under editions.");
      } else if (editions() && option.name[0].name == "packed") {
        error(field.pos,
              "Field option packed is not allowed under editions.  Use the "
              "repeated_field_encoding feature to control this behavior.");
      }
    }
    if (editions()) check_field_features(field);
    // What follows concerns implicit presence alone. Repeated fields and members of a oneof do not
    // take it from the feature, and an unset feature comes back empty, which counts as not
    // implicit.
    if (!editions() || field.label == kLabelRepeated || field.oneof_index ||
        feature("field_presence", field.options) != "IMPLICIT") {
      return;
    }
    bool message = field.type == kTypeMessage || field.type == kTypeGroup;
    // A message field has presence whatever its scopes say; only its own feature is an error.
    if (message) {
      if (feature_value(field.options, "field_presence") == "IMPLICIT") {
        error(field.pos, "Message fields can't specify implicit presence.");
      }
    } else if (field.default_value) {
      error(field.pos, "Implicit presence fields can't specify defaults.");
    } else if (field.type == kTypeEnum && enum_is_closed(field.type_name)) {
      // An implicit field is absent when it holds zero, which a closed enum need not have as a
      // value.
      error(field.pos, "Implicit presence enum fields must always be open.");
    }
  }

  // The features that a field sets for what it is not.
  void check_field_features(const Field& field) {
    // Reads the field's own options, not the inherited ones: a file may set `utf8_validation` for
    // all its fields, and the integer fields among them are no error.
    const Message* entry = map_entry_of(field);
    bool repeated = field.label == kLabelRepeated;
    std::string encoding = feature_value(field.options, "repeated_field_encoding");
    if (!encoding.empty() && !repeated) {
      error(field.pos, "Only repeated fields can specify repeated field encoding.");
    }
    bool has_string = field.type == kTypeString;
    // A map counts as a string field if its key or its value is a string, so `map<string, int32>`
    // may set `utf8_validation`.
    if (entry != nullptr) {
      for (const Field& part : entry->fields)
        has_string = has_string || part.type == kTypeString;
    }
    if (!feature_value(field.options, "utf8_validation").empty() && !has_string) {
      error(field.pos, "Only string fields can specify utf8 validation.");
    }
    // A singular field with PACKED gets this error as well as the one about repeated fields.
    if (encoding == "PACKED" && (!repeated || !is_packable(field.type))) {
      error(field.pos,
            "Only repeated primitive fields can specify PACKED repeated field encoding.");
    }
    // A map is stored as a repeated message, but is not one for this rule.
    bool message = (field.type == kTypeMessage || field.type == kTypeGroup) && entry == nullptr;
    if (!feature_value(field.options, "message_encoding").empty() && !message) {
      error(field.pos, "Only message fields can specify message encoding.");
    }
  }

  // The map entry message that `field` holds, or null when it is no map.
  const Message* map_entry_of(const Field& field) const {
    if (field.type != kTypeMessage) return nullptr;
    // Type names carry a leading dot after `resolve_field_type`, while the pool's keys have none.
    // The type must therefore be resolved before this is called.
    const Symbol* symbol = pool_.find(std::string_view(field.type_name).substr(1));
    if (symbol == nullptr || symbol->message == nullptr || !symbol->message->map_entry) {
      return nullptr;
    }
    return symbol->message;
  }

  bool enum_is_closed(const std::string& type_name) const {
    const Symbol* symbol = pool_.find(std::string_view(type_name).substr(1));
    return symbol != nullptr && is_closed_enum(pool_, *symbol);
  }

  // proto3 and editions refuse two fields of one JSON name.
  void check_json_names(const Message& message) {
    // proto2 is neither and is let through.
    if (!proto3() && !editions()) return;
    for (std::size_t i = 0; i < message.fields.size(); ++i) {
      const Field& field = message.fields[i];
      // Compares with earlier fields only, so each clashing pair is seen once, and stops at the
      // first match. `foo_bar` and `fooBar` clash, both being `fooBar` in JSON. The names must be
      // filled in first, which `link_field` does.
      for (std::size_t j = 0; j < i; ++j) {
        const Field& other = message.fields[j];
        if (!field.json_name || !other.json_name || *field.json_name != *other.json_name) {
          continue;
        }
        error(field.pos, std::string("The ") + (field.json_name_written ? "custom" : "default") +
                             " JSON name of field \"" + field.name + "\" (\"" + *field.json_name +
                             "\") conflicts with the " +
                             (other.json_name_written ? "custom" : "default") +
                             " JSON name of field \"" + other.name + "\".");
        break;
      }
    }
  }

  // Resolves `name` written at `pos` in the scope `scope` (the element's full name).
  // `context` says, in an error of visibility, what the name was written for.
  const Symbol* resolve(std::string& name, const std::string& scope, Pos pos, bool types_only,
                        std::string_view context = "") {
    // Returns null only after reporting an error, so callers just stop. The name itself is left as
    // written; callers replace it once they have checked the kind of symbol.
    std::string unresolved;
    const Symbol* symbol = pool_.lookup(name, scope, types_only, &unresolved);
    if (symbol == nullptr) {
      // A filled `unresolved` means that an inner scope matched the start of the name but not the
      // rest, and the error then suggests a leading dot.
      if (!unresolved.empty()) {
        std::string first = name.substr(0, name.find('.'));
        error(pos, "\"" + name + "\" is resolved to \"" + unresolved +
                       "\", which is not defined. The innermost scope is searched first in "
                       "name resolution. Consider using a leading '.'(i.e., \"." +
                       name + "\") to start from the outermost scope.");
      } else {
        error(pos, "\"" + name + "\" is not defined.");
      }
      return nullptr;
    }
    // The pool holds the symbols of all files added, so a name can be found there without being
    // imported by this file.
    if (!pool_.is_visible(file_index_, symbol->file)) {
      error(pos, "\"" + full_name_of(*symbol) + "\" seems to be defined in \"" +
                     pool_.files[static_cast<std::size_t>(symbol->file)].name +
                     "\", which is not imported by \"" + file_.name +
                     "\".  To use it here, please add the necessary import.");
      return nullptr;
    }
    // Local types stay usable inside their own file, hence the test for another file.
    if (symbol->file != file_index_) {
      std::string reason = why_local(*symbol);
      if (!reason.empty()) {
        error(pos, "Symbol \"" + full_name_of(*symbol) + "\", defined in \"" +
                       pool_.files[static_cast<std::size_t>(symbol->file)].name + "\" " +
                       std::string(context) + " is not visible from \"" + file_.name + "\". " +
                       reason + " and cannot be accessed outside its own file");
        return nullptr;
      }
    }
    return symbol;
  }

  // Why the message or enum `symbol` may not be used outside its file, in protoc's words;
  // empty when it may: marked `local`, or local by its file's default_symbol_visibility
  // (edition 2024's default, EXPORT_TOP_LEVEL, keeps nested types local).
  std::string why_local(const Symbol& symbol) const {
    // Stays empty for a type without a mark, and for symbols that are not types. The former go on
    // to the file's policy, the latter return at once.
    Maybe<std::int32_t> marked;
    if (symbol.kind == SymbolKind::Message) marked = symbol.message->visibility;
    if (symbol.kind == SymbolKind::Enum) marked = symbol.an_enum->visibility;
    if (!symbol.is_type() || marked == kVisibilityExport) return std::string();
    if (marked == kVisibilityLocal) return "It is explicitly marked 'local'";
    const File& file = pool_.files[static_cast<std::size_t>(symbol.file)];
    std::string policy = feature_value(file.options, "default_symbol_visibility");
    if (policy.empty()) policy = file.edition >= kEdition2024 ? "EXPORT_TOP_LEVEL" : "EXPORT_ALL";
    // Skips the package so that its dots do not count as nesting. For `shop.v1` the search starts
    // at 8: `shop.v1.Order` has no further dot and is top level, `shop.v1.Order.Item` is nested.
    std::size_t package = file.package.empty() ? 0 : file.package.size() + 1;
    bool nested = symbol.full_name->find('.', package) != std::string::npos;
    if (policy == "EXPORT_ALL" || (policy == "EXPORT_TOP_LEVEL" && !nested)) return std::string();
    return "It defaulted to local from file-level 'option features.default_symbol_visibility = '" +
           policy + "';";
  }

  static const std::string& full_name_of(const Symbol& symbol) { return *symbol.full_name; }

  void resolve_field_type(Field& field) {
    // A scalar field has no type name and its type is already set.
    if (field.type_name.empty()) return;
    const Symbol* symbol =
        resolve(field.type_name, join(field.scope, field.name), field.type_pos, true);
    if (symbol == nullptr) return;
    if (!symbol->is_type()) {
      error(field.type_pos, "\"" + field.type_name + "\" is not a type.");
      return;
    }
    // The leading dot marks a full name. Later checks cut it off with `substr(1)` and depend on
    // its being there.
    field.type_name = "." + full_name_of(*symbol);
    // The written name alone does not tell an enum from a message; the symbol does. A group keeps
    // its own type, since it is encoded differently from a message.
    if (symbol->kind == SymbolKind::Enum) {
      if (field.type == kTypeGroup) {
        error(field.type_pos, "\"" + field.type_name.substr(1) + "\" is not a message type.");
      }
      field.type = kTypeEnum;
    } else if (field.type != kTypeGroup) {
      field.type = kTypeMessage;
    }
  }

  void link_field(Field& field) {
    // Has to come first: the checks of defaults, features and `lazy` below read the type it sets.
    resolve_field_type(field);
    // Leaves `json_name_written` alone, so that a clash can still be described as with a default
    // or a custom name.
    if (!field.json_name) field.json_name = json_name_of(field.name);
    check_number(field);
    if (field.label == kLabelRequired && proto3()) {
      error(field.pos, "Required fields are not allowed in proto3.");
    }
    if (field.default_value) {
      if (proto3()) {
        error(field.default_pos, "Explicit default values are not allowed in proto3.");
      } else if (field.label == kLabelRepeated) {
        error(field.default_pos, "Repeated fields can't have default values.");
      } else {
        // Reached only where a default is allowed, so a refused one keeps its text as written.
        format_default(field);
      }
    }
    if (field.type == kTypeGroup && proto3()) {
      error(field.pos, "Groups are not supported in proto3 syntax.");
    }
    check_features(field);
    check_lazy(field);
  }

  // `lazy` and `unverified_lazy` are for message fields, and the second not for extensions.
  void check_lazy(const Field& field) {
    // Reads the field's own options. A group passes like any other message field.
    bool lazy = sets(field.options, "lazy", "true");
    bool unverified = sets(field.options, "unverified_lazy", "true");
    if ((lazy || unverified) && field.type != kTypeMessage && field.type != kTypeGroup) {
      error(field.type_pos, "[lazy = true] can only be specified for submessage fields.");
    }
    if (unverified && !field.extendee.empty()) {
      error(field.type_pos, "Extensions cannot be marked as unverified_lazy.");
    }
  }

  void check_number(const Field& field) {
    // One error at most, the first that applies. 0 and negatives fail here, 536870912 is one too
    // many, and 19500 falls in the reserved block.
    if (field.number <= 0) {
      error(field.number_pos, "Field numbers must be positive integers.");
    } else if (field.number > kMaxFieldNumber) {
      error(field.number_pos,
            "Field numbers cannot be greater than " + std::to_string(kMaxFieldNumber) + ".");
    } else if (field.number >= 19000 && field.number <= 19999) {
      error(field.number_pos,
            "Field numbers 19000 through 19999 are reserved for the protocol buffer library "
            "implementation.");
    }
  }

  // Rewrites the default in place as protoc prints it. Needs the resolved type, because an enum
  // default is checked as a name and not as a number.
  void format_default(Field& field) {
    std::string& text = *field.default_value;
    switch (field.type) {
      case kTypeMessage:
      case kTypeGroup:
        error(field.default_pos, "Messages can't have default values.");
        return;
      case kTypeEnum:
        check_enum_default(field);
        return;
      case kTypeFloat:
        // Parsed directly as a float, to round just once. `1.50` becomes `1.5`.
        text = format_float(std::strtof(text.c_str(), nullptr));
        return;
      case kTypeDouble:
        text = format_double(std::strtod(text.c_str(), nullptr));
        return;
      case kTypeBool:
      case kTypeString:
      case kTypeBytes:
        return;
      default:
        // The remaining types are integers, which have no negative zero.
        if (text == "-0") text = "0";
        return;
    }
  }

  // The default stays the value's name. It is compared with the bare names in the enum, so a
  // number or a dotted name does not pass.
  void check_enum_default(Field& field) {
    const Symbol* symbol = pool_.find(field.type_name.substr(1));
    if (symbol == nullptr || symbol->an_enum == nullptr) return;
    const std::string& text = *field.default_value;
    if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') ||
                          (text[0] >= 'A' && text[0] <= 'Z') || text[0] == '_')) {
      error(field.default_pos, "Default value for an enum field must be an identifier.");
      return;
    }
    for (const EnumValue& value : symbol->an_enum->values) {
      if (value.name == text) return;
    }
    error(field.default_pos,
          "Enum type \"" + field.type_name.substr(1) + "\" has no value named \"" + text + "\".");
  }

  void link_extension(Field& extension) {
    // Looks beyond types, so a name that stands for something else is found and gets the clearer
    // error that it is not a message.
    const Symbol* extendee = resolve(extension.extendee, join(extension.scope, extension.name),
                                     extension.extendee_pos, false, "target of extend");
    if (extendee != nullptr) {
      if (extendee->kind != SymbolKind::Message) {
        error(extension.extendee_pos, "\"" + extension.extendee + "\" is not a message type.");
      } else {
        // Set before the number check, whose error text drops the first character of the name.
        extension.extendee = "." + full_name_of(*extendee);
        check_extension_number(extension, *extendee->message);
      }
    }
    // Done even when the extendee failed, so that errors in the extension's type and options are
    // reported in the same run.
    link_field(extension);
    if (extension.label == kLabelRequired) {
      error(extension.pos,
            "The extension " + join(extension.scope, extension.name) + " cannot be required.");
    }
  }

  void check_extension_number(const Field& extension, const Message& extendee) {
    for (const Range& range : extendee.extension_ranges) {
      // The end is exclusive: `extensions 100 to 199` is held as 100, 200 and accepts 199 but not
      // 200.
      if (extension.number >= range.start && extension.number < range.end) return;
    }
    error(extension.number_pos, "\"" + extension.extendee.substr(1) + "\" does not declare " +
                                    std::to_string(extension.number) + " as an extension number.");
  }

  void link_message(Message& message, const std::string& scope) {
    std::string full = join(scope, message.name);
    // Pushed before anything inside is linked and popped at the end, so that features set on this
    // message reach its contents and not its siblings.
    scopes_.push_back(&message.options);
    for (Field& field : message.fields) {
      // The index is bounds-checked before use; a field outside any oneof gives null.
      const Oneof* oneof =
          field.oneof_index && *field.oneof_index >= 0 &&
                  static_cast<std::size_t>(*field.oneof_index) < message.oneofs.size()
              ? &message.oneofs[static_cast<std::size_t>(*field.oneof_index)]
              : nullptr;
      // Places the oneof's options between the message's and the field's for the time this field
      // is linked.
      if (oneof != nullptr) scopes_.push_back(&oneof->options);
      link_field(field);
      if (oneof != nullptr) scopes_.pop_back();
    }
    for (Field& extension : message.extensions)
      link_extension(extension);
    for (Message& nested : message.nested)
      link_message(nested, full);
    for (Enum& an_enum : message.enums)
      check_enum(an_enum, full);
    // These two come after the fields, as map keys need their resolved types and the JSON names
    // must be filled in.
    check_message(message, full);
    check_json_names(message);
    scopes_.pop_back();
  }

  void check_message(Message& message, const std::string& full) {
    for (std::size_t i = 0; i < message.fields.size(); ++i) {
      const Field& field = message.fields[i];
      // Each field is compared with those before it, so the error falls on the later one. The
      // break keeps it to one error however many fields share the number.
      for (std::size_t j = 0; j < i; ++j) {
        if (message.fields[j].number == field.number) {
          error(field.number_pos, "Field number " + std::to_string(field.number) +
                                      " has already been used in \"" + full + "\" by field \"" +
                                      message.fields[j].name +
                                      "\". Next available field number is " +
                                      std::to_string(next_available_number(message)) + ".");
          break;
        }
      }
      for (const Range& range : message.reserved_ranges) {
        // Ends are exclusive in messages: `reserved 5 to 7` is held as 5, 8.
        if (field.number >= range.start && field.number < range.end) {
          error(field.number_pos, "Field \"" + field.name + "\" uses reserved number " +
                                      std::to_string(field.number) + ".");
        }
      }
      for (const std::string& name : message.reserved_names) {
        if (name == field.name) {
          error(field.pos, "Field name \"" + field.name + "\" is reserved.");
        }
      }
      for (const Range& range : message.extension_ranges) {
        if (field.number >= range.start && field.number < range.end) {
          // Prints the end less one, which turns the exclusive end back into the last number as
          // written.
          error(range.pos, "Extension range " + std::to_string(range.start) + " to " +
                               std::to_string(range.end - 1) + " includes field \"" + field.name +
                               "\" (" + std::to_string(field.number) + ").");
        }
      }
    }
    if (proto3() && !message.extension_ranges.empty()) {
      // One error at the first range stands for all of them.
      error(message.extension_ranges[0].pos, "Extension ranges are not allowed in proto3.");
    }
    for (const Range& range : message.extension_ranges) {
      if (range.start <= 0) error(range.pos, "Extension numbers must be positive integers.");
      // With an exclusive end a range of one number has its end one above its start, so an equal
      // end means that the range is empty.
      if (range.end <= range.start) {
        error(range.pos, "Extension range end number must be greater than start number.");
      }
    }
    for (const Range& range : message.reserved_ranges) {
      if (range.end <= range.start) {
        error(range.pos, "Reserved range end number must be greater than start number.");
      }
    }
    // Members are not listed in the oneof but point to it by index, so all fields are searched.
    for (std::size_t i = 0; i < message.oneofs.size(); ++i) {
      bool used = false;
      for (const Field& field : message.fields) {
        if (field.oneof_index && *field.oneof_index == static_cast<std::int32_t>(i)) used = true;
      }
      if (!used) error(message.oneofs[i].pos, "Oneof must have at least one field.");
    }
    if (message.map_entry) check_map_entry(message);
  }

  // The smallest field number that no field, reserved range or extension range of `message`
  // takes.
  static std::int32_t next_available_number(const Message& message) {
    // Repeats until a pass moves nothing, as a jump may land on a number already passed over. With
    // fields 1 and 2 and 3 to 5 reserved, the fields take it from 1 to 3, the range 3, 6 takes it
    // to 6, and the second pass leaves it there. The number only rises, so the loop ends.
    std::int32_t number = 1;
    bool moved = true;
    while (moved && number <= kMaxFieldNumber) {
      moved = false;
      for (const Field& field : message.fields) {
        if (field.number == number) {
          ++number;
          moved = true;
        }
      }
      for (const std::vector<Range>* ranges :
           {&message.reserved_ranges, &message.extension_ranges}) {
        for (const Range& range : *ranges) {
          if (number >= range.start && number < range.end) {
            number = range.end;
            moved = true;
          }
        }
      }
    }
    return number;
  }

  void check_map_entry(const Message& entry) {
    // Relies on an entry having its key as first field, with the type resolved. Integer, bool and
    // string keys remain.
    const Field& key = entry.fields[0];
    if (key.type == kTypeFloat || key.type == kTypeDouble || key.type == kTypeBytes ||
        key.type == kTypeMessage || key.type == kTypeEnum || key.type == kTypeGroup) {
      error(key.type_pos, key.type == kTypeEnum
                              ? "Key in map fields cannot be enum types."
                              : "Key in map fields cannot be float/double, bytes or "
                                "message types.");
    }
  }

  static bool allows_alias(const Enum& an_enum) {
    return sets(an_enum.options, "allow_alias", "true");
  }

  void check_enum(const Enum& an_enum, const std::string& scope) {
    std::string full = join(scope, an_enum.name);
    // Returns at once, since the checks below read the first value.
    if (an_enum.values.empty()) {
      error(an_enum.pos, "Enums must contain at least one value.");
      return;
    }
    // The first value is the default of a proto3 enum field, and that default is zero.
    if (proto3() && an_enum.values[0].number != 0) {
      error(an_enum.values[0].number_pos, "The first enum value must be zero for open enums.");
    }
    bool alias = allows_alias(an_enum);
    for (std::size_t i = 0; i < an_enum.values.size(); ++i) {
      const EnumValue& value = an_enum.values[i];
      // With `allow_alias` the loop does not run, so equal numbers pass. Otherwise the later value
      // gets the error, once.
      for (std::size_t j = 0; j < i && !alias; ++j) {
        if (an_enum.values[j].number == value.number) {
          // Joined with the enum's scope, not its full name, because values are siblings of their
          // enum.
          error(value.number_pos, "\"" + join(scope, value.name) +
                                      "\" uses the same enum value as \"" +
                                      join(scope, an_enum.values[j].name) +
                                      "\". If this is intended, set 'option allow_alias = "
                                      "true;' to the enum definition.");
          break;
        }
      }
      for (const Range& range : an_enum.reserved_ranges) {
        // The end is inclusive here, unlike in messages. Enum numbers run up to the largest int32,
        // past which an exclusive end could not be held.
        if (value.number >= range.start && value.number <= range.end) {
          error(value.number_pos, "Enum value \"" + value.name + "\" uses reserved number " +
                                      std::to_string(value.number) + ".");
        }
      }
      for (const std::string& name : an_enum.reserved_names) {
        if (name == value.name) {
          error(value.pos, "Enum value \"" + value.name + "\" is reserved.");
        }
      }
    }
  }

  // On an error the type keeps its written form; on success it becomes the full name with a
  // leading dot, as for fields. Scalars and enums are refused as method types.
  void link_method_type(std::string& type, const std::string& scope, Pos pos) {
    const Symbol* symbol = resolve(type, scope, pos, false);
    if (symbol == nullptr) return;
    if (symbol->kind != SymbolKind::Message) {
      error(pos, "\"" + type + "\" is not a message type.");
      return;
    }
    type = "." + full_name_of(*symbol);
  }

  void link_service(Service& service) {
    std::string full = join(file_.package, service.name);
    for (Method& method : service.methods) {
      // The search for a type starts from the method's own full name and works outwards.
      std::string scope = join(full, method.name);
      link_method_type(method.input_type, scope, method.input_pos);
      link_method_type(method.output_type, scope, method.output_pos);
    }
  }

  Pool& pool_;
  int file_index_;
  File& file_;
  std::vector<Diagnostic>& errors_;
  std::vector<const Options*> scopes_;  // the file's options, then each enclosing message's
};

}  // namespace
}  // namespace linker

// Must have run for each file that a name may come from before `link_file` runs for the file that
// uses it.
void add_symbols(Pool& pool, int file, std::vector<Diagnostic>& errors) {
  linker::SymbolAdder adder(pool, file, errors);
  adder.add_file(pool.files[static_cast<std::size_t>(file)]);
}

// Changes the file inside the pool, so its encoder has to wait for this. Whether it succeeded
// shows only in `errors`.
void link_file(Pool& pool, int file, std::vector<Diagnostic>& errors) {
  linker::FileLinker(pool, file, errors).link();
}

}  // namespace velto::proto
