#include "proto/options.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "proto/option_values.h"

namespace velto::proto {

namespace options {
namespace {

using Path = std::vector<std::int32_t>;

// The options of one element being encoded, as protoc writes them once it has read them
// back against every option it knows: fields in number order, the statements that set fields
// of one message merged into it, repeated values in the order they were set.
struct Node {
  struct Entry {
    const Field* field;
    EncodedValue value;  // unused for a message with a child
    int child;           // the node of a message field set field by field, or -1
  };
  std::vector<Entry> entries;
};

class Interpreter {
 public:
  Interpreter(Pool& pool, int file, std::vector<Diagnostic>& errors)
      : pool_(pool), file_(pool.files[static_cast<std::size_t>(file)]), errors_(errors) {}

  // Like protoc: the built-in options of every element first, then the custom ones, the
  // file's last in each; of one element's options only the first error of each kind.
  void run() {
    for (Message& message : file_.messages)
      walk_message(message, file_.package);
    for (Enum& an_enum : file_.enums)
      walk_enum(an_enum, file_.package);
    for (Field& extension : file_.extensions)
      walk_field(extension);
    for (Service& service : file_.services) {
      std::string full = join(file_.package, service.name);
      interpret(service.options, "ServiceOptions", full);
      for (Method& method : service.methods) {
        interpret(method.options, "MethodOptions", join(full, method.name));
      }
    }
    std::string package_scope = file_.package.empty() ? "x" : file_.package + ".x";
    interpret(file_.options, "FileOptions", package_scope);
    for (std::vector<Diagnostic>& kind : errors_by_kind_)
      errors_.insert(errors_.end(), kind.begin(), kind.end());
    rewrite_locations();
  }

 private:
  static std::string join(const std::string& scope, const std::string& name) {
    return scope.empty() ? name : scope + "." + name;
  }

  void error(Pos pos, std::string message) {
    errors_by_kind_[kind_].push_back({pos.line, pos.column, std::move(message)});
  }

  void walk_field(Field& field) {
    interpret(field.options, "FieldOptions", join(field.scope, field.name));
  }

  void walk_enum(Enum& an_enum, const std::string& scope) {
    std::string full = join(scope, an_enum.name);
    interpret(an_enum.options, "EnumOptions", full);
    for (EnumValue& value : an_enum.values) {
      interpret(value.options, "EnumValueOptions", join(full, value.name));
    }
  }

  void walk_message(Message& message, const std::string& scope) {
    std::string full = join(scope, message.name);
    interpret(message.options, "MessageOptions", full);
    for (Field& field : message.fields)
      walk_field(field);
    for (Field& extension : message.extensions)
      walk_field(extension);
    for (Oneof& oneof : message.oneofs) {
      interpret(oneof.options, "OneofOptions", join(full, oneof.name));
    }
    for (Range& range : message.extension_ranges) {
      interpret(range.options, "ExtensionRangeOptions", full);
    }
    for (Message& nested : message.nested)
      walk_message(nested, full);
    for (Enum& an_enum : message.enums)
      walk_enum(an_enum, full);
  }

  // The fields that the statement's name names, each checked; empty on an error.
  // protoc's error for a name, or a field of it, that names no option. protoc places the
  // errors of a name at its start.
  static std::string unknown(const std::string& shown) {
    return "Option \"" + shown +
           "\" unknown. Ensure that your proto definition file imports the proto which defines "
           "the option (i.e. via import option after edition 2024).";
  }

  std::vector<const Field*> resolve_name(const OptionStatement& statement, Message* message,
                                         std::string message_name, const std::string& scope,
                                         std::string& shown) {
    std::vector<const Field*> chain;
    for (std::size_t i = 0; i < statement.name.size(); ++i) {
      const OptionStatement::NamePart& part = statement.name[i];
      if (i > 0) shown += ".";
      shown += part.is_extension ? "(" + part.name + ")" : part.name;
      const Field* field = nullptr;
      if (part.is_extension) {
        const Symbol* symbol = pool_.lookup(part.name, scope, false, nullptr);
        if (symbol == nullptr || symbol->kind != SymbolKind::Field ||
            symbol->field->extendee.empty()) {
          error(statement.pos, unknown(shown));
          return {};
        }
        field = symbol->field;
        if (field->extendee != "." + message_name) {
          error(statement.pos, "Option field \"" + shown +
                                   "\" is not a field or extension of message \"" + message->name +
                                   "\".");
          return {};
        }
      } else {
        field = Pool::field_named(*message, part.name);
        if (field == nullptr) {
          error(statement.pos, unknown(shown));
          return {};
        }
      }
      chain.push_back(field);
      if (i + 1 == statement.name.size()) break;
      if (field->type != 11 && field->type != 10) {
        error(statement.pos, "Option \"" + shown + "\" is an atomic type, not a message.");
        return {};
      }
      if (field->label == 3) {
        error(statement.pos, "Option field \"" + shown +
                                 "\" is a repeated message. Repeated message options must be "
                                 "initialized using an aggregate value.");
        return {};
      }
      const Symbol* type = pool_.find(std::string_view(field->type_name).substr(1));
      if (type == nullptr || type->message == nullptr) return {};
      message = type->message;
      message_name = field->type_name.substr(1);
    }
    return chain;
  }

  void interpret(Options& options, const char* type, const std::string& scope) {
    if (!options.present) return;
    std::string message_name = std::string("google.protobuf.") + type;
    const Symbol* symbol = pool_.find(message_name);
    if (symbol == nullptr || symbol->message == nullptr) return;
    nodes_.assign(1, Node());
    stripped_ = false;
    repeated_counts_.clear();
    set_paths_.clear();
    bool failed[2] = {false, false};
    for (const OptionStatement& statement : options.statements) {
      kind_ = !statement.name.empty() && statement.name[0].is_extension ? 1 : 0;
      if (failed[kind_]) continue;
      std::size_t errors = errors_by_kind_[kind_].size();
      interpret_statement(statement, *symbol->message, message_name, scope);
      failed[kind_] = errors_by_kind_[kind_].size() != errors;
    }
    options.encoded = encode(0);
    // Options that held only source-retention options are left out, as protoc leaves them,
    // with their location.
    if (options.encoded.empty() && stripped_) {
      options.present = false;
      const OptionStatement& first = options.statements.front();
      if (first.location >= 0) {
        const Path& path = file_.locations[static_cast<std::size_t>(first.location)].path;
        dropped_.emplace_back(path.begin(), path.end() - 2);
      }
    }
  }

  void interpret_statement(const OptionStatement& statement, Message& options_message,
                           const std::string& message_name, const std::string& scope) {
    if (statement.name.empty()) return;
    std::string shown;
    std::vector<const Field*> chain =
        resolve_name(statement, &options_message, message_name, scope, shown);
    if (chain.empty()) return;
    const Field& last = *chain.back();
    EncodedValue value;
    std::string failure;
    // protoc names the option by its field's full name in these errors.
    if (!encode_scalar(pool_, last, statement, join(last.scope, last.name), value, failure)) {
      error(statement.value_pos, failure);
      return;
    }
    record_path(statement, chain, shown);
    if (!place(chain, std::move(value)) && statement.location >= 0) {
      file_.locations[static_cast<std::size_t>(statement.location)].removed = true;
    }
  }

  // Checks that a singular option is set once, and gives the statement's location, when
  // locations are kept, the path of the field it set: the options' path, the fields' numbers,
  // a repeated field's index.
  void record_path(const OptionStatement& statement, const std::vector<const Field*>& chain,
                   const std::string& shown) {
    Path within;
    for (const Field* field : chain)
      within.push_back(field->number);
    if (chain.back()->label == 3) {
      within.push_back(repeated_counts_[within]++);
    } else if (!set_paths_.emplace(within, 0).second) {
      error(statement.pos, "Option \"" + shown + "\" was already set.");
    }
    if (statement.location < 0) return;
    const Path& source = file_.locations[static_cast<std::size_t>(statement.location)].path;
    Path destination(source.begin(), source.end() - 2);
    destination.insert(destination.end(), within.begin(), within.end());
    interpreted_[source] = destination;
  }

  // Stores the value of the statement's last field under the message fields of the chain;
  // false when the option is one of source retention, which the descriptor set leaves out.
  // A source-retention field is left out, but the messages that lead to it are kept, empty
  // if nothing else sets them, as protoc keeps `features {}` for a source-only feature.
  bool place(const std::vector<const Field*>& chain, EncodedValue value) {
    int node = 0;
    for (std::size_t k = 0; k < chain.size(); ++k) {
      if (is_source_retention(*chain[k])) {
        stripped_ = true;
        return false;
      }
      if (k + 1 < chain.size()) node = child_of(node, *chain[k]);
    }
    nodes_[static_cast<std::size_t>(node)].entries.push_back({chain.back(), std::move(value), -1});
    return true;
  }

  int child_of(int node, const Field& field) {
    for (const Node::Entry& entry : nodes_[static_cast<std::size_t>(node)].entries) {
      if (entry.field == &field && entry.child >= 0) return entry.child;
    }
    int child = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    nodes_[static_cast<std::size_t>(node)].entries.push_back({&field, EncodedValue(), child});
    return child;
  }

  std::string encode(int node) {
    std::vector<FieldValue> values;
    for (const Node::Entry& entry : nodes_[static_cast<std::size_t>(node)].entries) {
      values.push_back({entry.field, entry.value});
      if (entry.child >= 0) {
        values.back().value.raw = encode(entry.child);
        values.back().value.wire =
            entry.field->type == 10 ? WireType::StartGroup : WireType::LengthDelimited;
      }
    }
    std::string out;
    put_fields(pool_, std::move(values), out);
    return out;
  }

  // Gives each interpreted option's location the path of the field it set, and drops the
  // locations inside it (its name parts and value), as protoc does.
  void rewrite_locations() {
    for (Location& location : file_.locations) {
      for (const Path& path : dropped_) {
        if (location.path == path) location.removed = true;
      }
    }
    if (interpreted_.empty()) return;
    const Path* matched = nullptr;
    for (Location& location : file_.locations) {
      if (matched != nullptr && location.path.size() >= matched->size() &&
          std::equal(matched->begin(), matched->end(), location.path.begin())) {
        location.removed = true;
        continue;
      }
      matched = nullptr;
      auto found = interpreted_.find(location.path);
      if (found == interpreted_.end()) continue;
      matched = &found->first;
      location.path = found->second;
    }
  }

  Pool& pool_;
  File& file_;
  std::vector<Diagnostic>& errors_;
  // The errors of built-in options (0) and of custom ones (1), and the kind being interpreted.
  std::vector<Diagnostic> errors_by_kind_[2];
  int kind_ = 0;
  std::vector<Node> nodes_;
  bool stripped_ = false;      // whether a source-retention option was left out
  std::vector<Path> dropped_;  // the locations of options left out whole
  std::map<Path, Path> interpreted_;
  // Of the options being interpreted: the values set so far of each repeated field, and the
  // singular fields set, by the numbers of the fields that lead to them.
  std::map<Path, std::int32_t> repeated_counts_;
  std::map<Path, int> set_paths_;
};

}  // namespace
}  // namespace options

void interpret_options(Pool& pool, int file, std::vector<Diagnostic>& errors) {
  options::Interpreter(pool, file, errors).run();
}

}  // namespace velto::proto
