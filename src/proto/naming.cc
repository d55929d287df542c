/*
 * Reports names in an editions file that break the naming style, one diagnostic per offending
 * name. A checker walks the file from package to messages, enums, extensions and services, passing
 * each name with the fault function for its kind. Whether a name is judged depends on one shared
 * flag, set first from the edition, then overridden and restored by nested scope objects as the
 * walk enters and leaves elements. Each scope must therefore be opened before the names it governs
 * are checked.
 */
#include "proto/naming.h"

#include <string>
#include <string_view>

#include "proto/option_values.h"

namespace velto::proto {

namespace naming {
namespace {

bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}

bool contains(std::string_view name, bool (*test)(char)) {
  for (char c : name) {
    if (test(c)) return true;
  }
  return false;
}

// Whether every underscore of `name` comes before a letter that `letter` accepts.
bool underscores_fit(std::string_view name, bool (*letter)(char)) {
  // An underscore at the end, before a digit or before another underscore fails: with `is_lower`,
  // "foo_bar" fits but "foo_1", "foo__bar" and "foo_" do not.
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '_' && (i + 1 == name.size() || !letter(name[i + 1]))) return false;
  }
  return true;
}

// What is wrong with `name` as TitleCase; empty when nothing.
std::string title_case_fault(std::string_view name) {
  if (name.find('_') != std::string_view::npos) return "should be TitleCase";
  // Reading `name[0]` needs a non-empty name, which `check_name` ensures before calling any fault
  // function.
  if (!is_upper(name[0])) return "should begin with a capital letter";
  return std::string();
}

// What is wrong with `name` as lower_snake_case.
std::string lower_snake_fault(std::string_view name) {
  // The tests run in order and the first failure is the one reported, so "Foo__bar" is only told
  // it should be lower_snake_case. Dots pass every test, which lets a whole package name such as
  // "foo.bar_baz" be checked at once.
  if (contains(name, is_upper)) return "should be lower_snake_case";
  if (!is_lower(name[0])) return "should begin with a lower case letter";
  if (!underscores_fit(name, is_lower)) return "contains style violating underscores";
  return std::string();
}

// What is wrong with `name` as UPPER_SNAKE_CASE.
std::string upper_snake_fault(std::string_view name) {
  if (contains(name, is_lower)) return "should be UPPER_SNAKE_CASE";
  if (!is_upper(name[0])) return "should begin with an upper case letter";
  if (!underscores_fit(name, is_upper)) return "contains style violating underscores";
  return std::string();
}

using Fault = std::string (*)(std::string_view);

class Checker {
 public:
  Checker(const File& file, std::vector<Diagnostic>& errors) : file_(file), errors_(errors) {}

  void check() {
    // This must precede the file's scope, which saves the flag and may override it. A 2023 file
    // starts unenforced, yet any element in it can still switch the check on for itself and its
    // contents.
    enforced_ = file_.edition >= kEdition2024;
    Scope file_scope(*this, file_.options);
    if (!file_.package.empty()) {
      check_name("Package", file_.package, file_.package_pos, lower_snake_fault);
    }
    for (const Message& message : file_.messages)
      check_message(message);
    for (const Enum& an_enum : file_.enums)
      check_enum(an_enum);
    for (const Field& extension : file_.extensions)
      check_field(extension);
    for (const Service& service : file_.services)
      check_service(service);
  }

 private:
  // The features of an element for as long as it is checked: its `enforce_naming_style`, when
  // it sets one, holds inside it.
  class Scope {
   public:
    Scope(Checker& checker, const Options& options) : checker_(checker), outer_(checker.enforced_) {
      std::string value = feature_value(options, "enforce_naming_style");
      // An element that sets nothing inherits the flag from outside; any value other than
      // STYLE2024 turns it off.
      if (!value.empty()) checker.enforced_ = value == "STYLE2024";
    }
    // Scopes are locals, so they unwind in reverse order and siblings never see each other's
    // setting.
    ~Scope() { checker_.enforced_ = outer_; }
    // A copy would restore the flag a second time, when its own life ended.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Checker& checker_;
    bool outer_;
  };

  void check_name(const char* kind, std::string_view name, Maybe<Pos> pos, Fault fault) {
    // The flag is tested per name, not per subtree, because an element inside an unenforced one
    // may turn the check on again.
    if (!enforced_ || name.empty()) return;
    std::string wrong = fault(name);
    if (wrong.empty()) return;
    std::string message = std::string(kind) + " name " + std::string(name) + " " + wrong +
                          " (features.enforce_naming_style = STYLE_LEGACY can be used to opt "
                          "out of this check)";
    // protoc names no place for a oneof.
    errors_.push_back({pos ? pos->line : -1, pos ? pos->column : 0, std::move(message)});
  }

  void check_message(const Message& message) {
    // The parser made this message for a map field, so its name is not one the file wrote.
    if (message.map_entry) return;
    Scope scope(*this, message.options);
    check_name("Message", message.name, message.pos, title_case_fault);
    for (const Enum& an_enum : message.enums)
      check_enum(an_enum);
    for (const Oneof& oneof : message.oneofs) {
      Scope oneof_scope(*this, oneof.options);
      check_name("Oneof", oneof.name, std::nullopt, lower_snake_fault);
    }
    for (const Field& field : message.fields) {
      if (field.oneof_index) {
        const Oneof& oneof = message.oneofs[static_cast<std::size_t>(*field.oneof_index)];
        // A field in a oneof takes its features through the oneof: if the oneof opts out, its
        // fields do too, unless a field sets the feature itself. The index must be valid in
        // `message.oneofs`.
        Scope oneof_scope(*this, oneof.options);
        check_field(field);
      } else {
        check_field(field);
      }
    }
    for (const Message& nested : message.nested)
      check_message(nested);
    for (const Field& extension : message.extensions)
      check_field(extension);
  }

  void check_field(const Field& field) {
    Scope scope(*this, field.options);
    check_name("Field", field.name, field.pos, lower_snake_fault);
  }

  void check_enum(const Enum& an_enum) {
    Scope scope(*this, an_enum.options);
    check_name("Enum", an_enum.name, an_enum.pos, title_case_fault);
    for (const EnumValue& value : an_enum.values) {
      // Opened per value, so an opt-out on one value leaves the next one checked.
      Scope value_scope(*this, value.options);
      check_name("Enum value", value.name, value.pos, upper_snake_fault);
    }
  }

  void check_service(const Service& service) {
    Scope scope(*this, service.options);
    check_name("Service", service.name, service.pos, title_case_fault);
    for (const Method& method : service.methods) {
      Scope method_scope(*this, method.options);
      check_name("Method", method.name, method.pos, title_case_fault);
    }
  }

  const File& file_;
  std::vector<Diagnostic>& errors_;
  bool enforced_ = false;
};

}  // namespace
}  // namespace naming

void check_naming_style(const File& file, std::vector<Diagnostic>& errors) {
  // Files with proto2 or proto3 syntax are never checked, whatever their options say.
  if (file.syntax != "editions") return;
  naming::Checker(file, errors).check();
}

}  // namespace velto::proto
