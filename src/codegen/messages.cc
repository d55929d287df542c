/*
 * Writes a message as a Rust struct, followed by a module for its nested types and oneof enums
 * when it has any. `write_message` makes one `MessageWriter` per message, which first sorts the
 * fields into their oneofs, then writes the struct, then the module. The module step calls
 * `write_message` again for nested messages, so modules nest as the messages do. All of these
 * writers share the `RustWriter` of the context, so the order of calls is the order of the output.
 */
#include "codegen/messages.h"

#include <string>
#include <utility>
#include <vector>

#include "codegen/enums.h"
#include "codegen/fields.h"
#include "codegen/names.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

// The fields of each oneof, in declaration order. A oneof whose one member is a proto3
// `optional` field only marks that field's presence and is no real oneof: its list is empty.
Result<std::vector<std::vector<std::size_t>>> oneof_members(const TypeEntry& entry) {
  const MessageDesc& message = *entry.message;
  for (const OneofDesc& oneof : message.oneofs) {
    if (!is_proto_ident(oneof.name)) return Error("invalid oneof name \"" + oneof.name + "\"");
  }
  std::vector<std::vector<std::size_t>> members(message.oneofs.size());
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    const FieldDesc& field = message.fields[i];
    // `oneof_of` uses the same test, and the two must agree: a field it places in a oneof has to
    // be present in that oneof's list.
    if (!field.oneof_index || field.proto3_optional) continue;
    auto index = static_cast<std::size_t>(*field.oneof_index);
    // The index comes from the input and is checked here once; `write_struct` later uses it as a
    // subscript without checking.
    if (*field.oneof_index < 0 || index >= members.size()) {
      return Error("field " + entry.full_name + "." + field.name + ": no oneof " +
                   std::to_string(*field.oneof_index));
    }
    members[index].push_back(i);
  }
  return members;
}

// The real oneof that field `i` belongs to, or -1.
std::ptrdiff_t oneof_of(const MessageDesc& message, std::size_t i) {
  const FieldDesc& field = message.fields[i];
  if (!field.oneof_index || field.proto3_optional) return -1;
  return *field.oneof_index;
}

void write_member_head(RustWriter& out, const FieldDesc& field, const FieldCode& code) {
  // Shared by struct fields and oneof variants. The comment and attributes come first, as they
  // apply to the line written after them.
  out.doc(field.comment);
  if (field.deprecated) out.line("#[deprecated]");
  out.line("#[velto(" + code.attribute + ")]");
}

class MessageWriter {
 public:
  MessageWriter(const MessageContext& context, const TypeEntry& entry)
      : context_(context), entry_(entry), message_(*entry.message), out_(context.out) {
    // For a message `Outer` in module `pkg` this is `pkg`, `outer`. It is never empty, so `back()`
    // can be used on it.
    inner_ = entry.module;
    inner_.push_back(snake_ident(message_.name));
  }

  Status write() {
    VELTO_TRY(members, oneof_members(entry_));
    // Everything below reads `members_`, so it is filled first. A bad oneof thus fails before this
    // message has written a line.
    members_ = std::move(members);
    VELTO_CHECK(write_struct());
    if (has_nested_items()) VELTO_CHECK(write_nested_module());
    return syntax::success();
  }

 private:
  // `module` is where the generated line will stand, so that type paths can be made relative to
  // it: the message's own module for struct fields, `inner_` for oneof variants.
  FieldPlace place(const ModulePath& module, bool in_oneof) const {
    return FieldPlace{context_.index, context_.options, entry_, module, context_.proto3, in_oneof};
  }

  Status write_struct() {
    out_.separate();
    out_.doc(message_.comment);
    out_.line("#[derive(Clone, PartialEq, ::velto::Message)]");
    // Without fields no oneof has members either, so the short form loses nothing. Nested types
    // may still follow in the module.
    if (message_.fields.empty()) {
      out_.line("pub struct " + entry_.ident + " {}");
      return syntax::success();
    }
    out_.open("pub struct " + entry_.ident);
    for (std::size_t i = 0; i < message_.fields.size(); ++i) {
      std::ptrdiff_t oneof = oneof_of(message_, i);
      if (oneof < 0) {
        VELTO_CHECK(write_field(message_.fields[i]));
      } else if (members_[static_cast<std::size_t>(oneof)].front() == i) {
        write_oneof_field(static_cast<std::size_t>(oneof));
      }
    }
    out_.close();
    return syntax::success();
  }

  Status write_field(const FieldDesc& field) {
    VELTO_TRY(code, field_code(place(entry_.module, false), field));
    write_member_head(out_, field, code);
    out_.line("pub " + snake_ident(field.name) + ": " + code.rust_type + ",");
    return syntax::success();
  }

  std::string oneof_path(std::size_t oneof) const {
    // Relative to the module of the struct, which is the parent of `inner_`: oneof `kind` of
    // `Outer` is `outer::Kind`.
    return inner_.back() + "::" + camel_ident(message_.oneofs[oneof].name);
  }

  void write_oneof_field(std::size_t oneof) {
    // Members numbered 3 and 4 give the text `3, 4`.
    std::string tags;
    for (std::size_t i : members_[oneof]) {
      tags += (tags.empty() ? "" : ", ") + std::to_string(message_.fields[i].number);
    }
    std::string path = oneof_path(oneof);
    out_.doc(message_.oneofs[oneof].comment);
    out_.line("#[velto(oneof = \"" + path + "\", tags = \"" + tags + "\")]");
    out_.line("pub " + snake_ident(message_.oneofs[oneof].name) + ": " + option_of(path) + ",");
  }

  bool has_nested_items() const {
    for (const MessageDesc& nested : message_.nested) {
      // Map entries do not count, as `write_nested_module` leaves them out; the two must agree, or
      // an empty module could be written. Empty member lists are passed over for the same reason.
      if (!nested.map_entry) return true;
    }
    for (const std::vector<std::size_t>& members : members_) {
      if (!members.empty()) return true;
    }
    return !message_.enums.empty();
  }

  Status write_nested_module() {
    out_.separate();
    out_.doc("Nested message and enum types in `" + entry_.ident + "`.");
    // A message `Foo` in module `foo` makes a module `foo` inside `foo`, which Clippy warns about.
    bool inception = !entry_.module.empty() && entry_.module.back() == inner_.back();
    if (inception) out_.line("#[allow(clippy::module_inception)]");
    out_.open("pub mod " + inner_.back());
    for (const MessageDesc& nested : message_.nested) {
      if (nested.map_entry) continue;
      // The nested message is written while the module is still open, so its struct and its own
      // module land inside.
      VELTO_CHECK(write_message(context_, *nested_entry(nested.name)));
    }
    for (const EnumDesc& desc : message_.enums) write_enum(out_, *nested_entry(desc.name));
    for (std::size_t oneof = 0; oneof < members_.size(); ++oneof) {
      if (!members_[oneof].empty()) VELTO_CHECK(write_oneof_enum(oneof));
    }
    out_.close();
    return syntax::success();
  }

  // Every nested type is in the index, which was built from the same descriptors.
  const TypeEntry* nested_entry(const std::string& name) const {
    return context_.index.find(entry_.full_name + "." + name);
  }

  Status write_oneof_enum(std::size_t oneof) {
    std::vector<FieldCode> codes;
    std::vector<std::string> variants;
    bool holds_message = false;
    for (std::size_t i : members_[oneof]) {
      // The enum stands one module deeper than the struct, so paths are taken from `inner_` and
      // may need one more `super::` than a struct field would.
      VELTO_TRY(code, field_code(place(inner_, true), message_.fields[i]));
      // All the members are gathered before the enum is begun, because the `allow` lines above it
      // depend on the whole set of payloads and variant names.
      holds_message = holds_message || code.holds_message;
      codes.push_back(std::move(code));
      variants.push_back(camel_ident(message_.fields[i].name));
    }
    std::string ident = camel_ident(message_.oneofs[oneof].name);
    out_.separate();
    out_.doc(message_.oneofs[oneof].comment);
    if (holds_message) out_.line("#[allow(clippy::large_enum_variant)]");
    if (variant_names_warn(ident, variants)) out_.line("#[allow(clippy::enum_variant_names)]");
    out_.line("#[derive(Clone, PartialEq, ::velto::Oneof)]");
    out_.open("pub enum " + ident);
    // `codes`, `variants` and the member list were filled in step, so `k` picks the same field in
    // all three.
    for (std::size_t k = 0; k < codes.size(); ++k) {
      write_member_head(out_, message_.fields[members_[oneof][k]], codes[k]);
      out_.line(variants[k] + "(" + codes[k].rust_type + "),");
    }
    out_.close();
    return syntax::success();
  }

  // References, not copies: the writer must not outlive the context and entry it was made from.
  const MessageContext& context_;
  const TypeEntry& entry_;
  const MessageDesc& message_;
  RustWriter& out_;
  ModulePath inner_;  // the module of the nested types
  std::vector<std::vector<std::size_t>> members_;
};

}  // namespace

Status write_message(const MessageContext& context, const TypeEntry& entry) {
  return MessageWriter(context, entry).write();
}

}  // namespace velto::codegen
