/*
 * Turns one message into Rust source: a struct, an optional `Name` implementation, and a module
 * for its nested messages, enumerations and oneof enums. `MessageWriter` first groups the fields
 * by oneof and settles the Rust names, then writes from those two tables. Nested messages go back
 * through `write_message` with the same context, so the whole tree lands in one `RustWriter`, each
 * message's module inside its parent's. An error ends the walk at once and leaves the text written
 * so far in the writer.
 */
#include "codegen/messages.h"

#include <string>
#include <utility>
#include <vector>

#include "codegen/attributes.h"
#include "codegen/enums.h"
#include "codegen/fields.h"
#include "codegen/member_names.h"
#include "codegen/names.h"
#include "field/attr_printer.h"
#include "field/json_names.h"

namespace velto::codegen {

using syntax::Error;
using syntax::Result;
using syntax::Status;

namespace {

// Used both for the field that is written and for the clash check, so the two cannot drift apart.
constexpr const char* kUnknownFields = "unknown_fields";

// The fields of each oneof, in declaration order. A oneof whose one member is a proto3
// `optional` field only marks that field's presence and is no real oneof: its list is empty.
Result<std::vector<std::vector<std::size_t>>> oneof_members(const TypeEntry& entry) {
  const MessageDesc& message = *entry.message;
  // Checked before `member_names` turns these names into Rust identifiers.
  for (const OneofDesc& oneof : message.oneofs) {
    if (!is_proto_ident(oneof.name)) return Error("invalid oneof name \"" + oneof.name + "\"");
  }
  std::vector<std::vector<std::size_t>> members(message.oneofs.size());
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    const FieldDesc& field = message.fields[i];
    if (!field.oneof_index || field.proto3_optional) continue;
    auto index = static_cast<std::size_t>(*field.oneof_index);
    // A negative index has become a huge unsigned one by now, but the sign test refuses it before
    // it is used. `oneof_of` relies on this check, as it returns the index untested.
    if (*field.oneof_index < 0 || index >= members.size()) {
      return Error("field " + entry.full_name + "." + field.name + ": no oneof " +
                   std::to_string(*field.oneof_index));
    }
    members[index].push_back(i);
  }
  return members;
}

// True when the field's Rust type names a deprecated message: directly, or as a map's values.
// The item that declares such a field allows the use, which would warn in every build of the
// generated code.
bool names_deprecated_type(const TypeIndex& index, const FieldDesc& field) {
  const TypeEntry* entry = index.find(field.type_name);
  // A name that the index does not resolve to a message, such as an enumeration's, counts as not
  // deprecated.
  if (entry == nullptr || entry->message == nullptr) return false;
  if (entry->message->deprecated) return true;
  if (!entry->message->map_entry) return false;
  for (const FieldDesc& inner : entry->message->fields) {
    // Field 2 of a map entry is the map's value. The recursion goes one level deep, since a map's
    // value cannot itself be a map.
    if (inner.number == 2 && names_deprecated_type(index, inner)) return true;
  }
  return false;
}

// The real oneof that field `i` belongs to, or -1.
std::ptrdiff_t oneof_of(const MessageDesc& message, std::size_t i) {
  const FieldDesc& field = message.fields[i];
  // The same test as in `oneof_members`; if the two differed, the struct would look up a list that
  // does not hold the field.
  if (!field.oneof_index || field.proto3_optional) return -1;
  return *field.oneof_index;
}

// The JSON name items of a field whose Rust member is `member` (a field name, or a variant's
// identifier when `variant`): those that differ from what the derive makes of the member.
std::string json_names(const FieldDesc& field, const std::string& member, bool variant) {
  // The `r#` of a raw identifier is Rust syntax and no part of the name: `r#type` is compared as
  // `type`.
  std::string plain = member.compare(0, 2, "r#") == 0 ? member.substr(2) : member;
  std::string derived_proto = variant ? field::snake_case(plain) : plain;
  std::string json = field.json_name ? *field.json_name : field::lower_camel(field.name);
  // For `FieldName = 2` with the member `field_name_2`, the derived name is `field_name_2`, so the
  // original `FieldName` has to be spelled out.
  std::string proto = field.name == derived_proto ? "" : field.name;
  // Compares with the JSON name that follows from the Protocol Buffers name. A field without a
  // `json_name` of its own always matches here, so only an unusual explicit one is printed.
  if (json == field::lower_camel(proto.empty() ? derived_proto : proto)) json.clear();
  return field::print_json_names(json, proto);
}

// The doc, the attributes and the `#[velto(...)]` attribute of a field or oneof variant whose
// Rust member is `member`.
void write_member_head(RustWriter& out, const Options& options, const std::string& full_name,
                       const FieldDesc& field, const FieldCode& code, const std::string& member,
                       bool variant) {
  // `full_name` is the field's Protocol Buffers path, not its Rust name, because the paths in the
  // attribute options are matched against it.
  out.doc(field.comment);
  write_item_attributes(out, options, ItemKind::Field, full_name, field.deprecated);
  std::string names = json_names(field, member, variant);
  out.line("#[velto(" + code.attribute + (names.empty() ? "" : ", " + names) + ")]");
}

// Writes a single message. It holds references to the context, the entry and the entry's message,
// which must outlive it. `write` fills `members_` and `names_` before it calls the methods that
// read them.
class MessageWriter {
 public:
  MessageWriter(const MessageContext& context, const TypeEntry& entry)
      : context_(context), entry_(entry), message_(*entry.message), out_(context.out) {
    // For a message `Outer` in module `shop` this is `shop`, `outer`: the module that holds what
    // `Outer` declares.
    inner_ = entry.module;
    inner_.push_back(snake_ident(message_.name));
  }

  Status write() {
    // The names depend on the member lists, so the lists come first. Both steps precede any
    // output, so a bad oneof index or a name clash is reported before a line of this message is
    // written.
    VELTO_TRY(members, oneof_members(entry_));
    members_ = std::move(members);
    VELTO_TRY(names, member_names(entry_, members_));
    names_ = std::move(names);
    VELTO_CHECK(write_struct());
    if (context_.options.enable_type_names) write_name_impl();
    if (has_nested_items()) VELTO_CHECK(write_nested_module());
    return syntax::success();
  }

 private:
  // `module` is where the generated field will stand: the message's own module for struct fields,
  // the inner one for oneof variants, whose enum is written there. A wrong module would give type
  // paths that do not resolve from that spot.
  FieldPlace place(const ModulePath& module, bool in_oneof) const {
    return FieldPlace{context_.index, context_.options, entry_, module, context_.proto3, in_oneof};
  }

  Status write_struct() {
    out_.separate();
    out_.doc(message_.comment);
    write_item_attributes(out_, context_.options, ItemKind::Message, entry_.full_name,
                          message_.deprecated);
    // All fields are looked at, members of oneofs included, since one attribute on the struct has
    // to serve for the whole item.
    std::vector<std::size_t> all(message_.fields.size());
    for (std::size_t i = 0; i < all.size(); ++i)
      all[i] = i;
    allow_deprecated_uses(all);
    out_.line("#[derive(Clone, PartialEq, ::velto::Message)]");
    // Placed after the derive because Rust warns about a helper attribute that precedes the derive
    // introducing it.
    write_helper_attributes(out_, context_.options, ItemKind::Message, entry_.full_name);
    bool unknown_fields = context_.options.unknown_fields;
    // With the unknown_fields option the struct always has at least one field, so the short form
    // is only for a message without fields when that option is off.
    if (message_.fields.empty() && !unknown_fields) {
      out_.line("pub struct " + entry_.ident + " {}");
      return syntax::success();
    }
    out_.open("pub struct " + entry_.ident);
    for (std::size_t i = 0; i < message_.fields.size(); ++i) {
      std::ptrdiff_t oneof = oneof_of(message_, i);
      // A oneof becomes a single struct field, written where its first member stands; its later
      // members write nothing. `front()` is valid because the list contains at least field `i`.
      if (oneof < 0) {
        VELTO_CHECK(write_field(i));
      } else if (members_[static_cast<std::size_t>(oneof)].front() == i) {
        write_oneof_field(static_cast<std::size_t>(oneof));
      }
    }
    if (unknown_fields) VELTO_CHECK(write_unknown_fields());
    out_.close();
    return syntax::success();
  }

  Status write_field(std::size_t i) {
    const FieldDesc& field = message_.fields[i];
    // Done before the first line of the field is written, so a failure leaves no half-written
    // field.
    VELTO_TRY(code, field_code(place(entry_.module, false), field));
    write_member_head(out_, context_.options, member_name(field.name), field, code,
                      names_.fields[i], false);
    out_.line("pub " + names_.fields[i] + ": " + code.rust_type + ",");
    return syntax::success();
  }

  // The message's package and its name within the package (`Outer.Inner`), for type URLs.
  void write_name_impl() {
    std::string_view full = entry_.full_name;
    std::string_view package = context_.package;
    // Cuts the leading dot, the package and the dot after it. `.shop.Outer.Inner` in package
    // `shop` loses 4 + 2 characters and gives `Outer.Inner`; without a package only the leading
    // dot goes.
    std::string_view name = full.substr(package.empty() ? 1 : package.size() + 2);
    out_.separate();
    // The `impl` names the struct, which is itself a use of a deprecated type.
    if (message_.deprecated) out_.line("#[allow(deprecated)]");
    out_.open("impl ::velto_types::Name for " + entry_.ident);
    out_.line("const PACKAGE: &'static str = \"" + std::string(package) + "\";");
    out_.line("const NAME: &'static str = \"" + std::string(name) + "\";");
    out_.close();
  }

  // The field that keeps what the message does not know. A field or oneof of the message that
  // takes its name would make the struct not compile, so it is refused here.
  Status write_unknown_fields() {
    std::vector<std::pair<const char*, std::string>> names;
    // Fields inside oneofs are checked too, although they become variants and not struct fields.
    for (const FieldDesc& field : message_.fields)
      names.emplace_back("field", field.name);
    for (const OneofDesc& oneof : message_.oneofs)
      names.emplace_back("oneof", oneof.name);
    for (const auto& [kind, name] : names) {
      // Compared in snake_case, the form that reaches Rust, so `unknownFields` is refused as well.
      if (snake_ident(name) == kUnknownFields) {
        return Error(std::string(kind) + " " + entry_.full_name + "." + name +
                     ": the name is taken by the unknown_fields option");
      }
    }
    out_.doc("The fields that this message does not know, kept as they arrived.");
    out_.line("#[velto(" + field::print_unknown_fields_attr() + ")]");
    out_.line(std::string("pub ") + kUnknownFields + ": ::velto::UnknownFields,");
    return syntax::success();
  }

  std::string member_name(const std::string& name) const { return entry_.full_name + "." + name; }

  // The enum's path as seen from the struct, such as `outer::Kind`. It is relative, and resolves
  // because the struct and the module `outer` are written side by side.
  std::string oneof_path(std::size_t oneof) const {
    return inner_.back() + "::" + names_.oneof_enums[oneof];
  }

  void write_oneof_field(std::size_t oneof) {
    // The struct's attribute has to repeat the tags, because a derive macro sees only the item it
    // stands on and cannot look into the enum.
    std::vector<std::uint32_t> tags;
    for (std::size_t i : members_[oneof])
      tags.push_back(static_cast<std::uint32_t>(message_.fields[i].number));
    std::string path = oneof_path(oneof);
    out_.doc(message_.oneofs[oneof].comment);
    // `false` because Protocol Buffers has no `deprecated` option for a oneof.
    write_item_attributes(out_, context_.options, ItemKind::Field,
                          member_name(message_.oneofs[oneof].name), false);
    out_.line("#[velto(" + field::print_oneof_attr(path, tags) + ")]");
    out_.line("pub " + names_.oneof_fields[oneof] + ": " + option_of(path) + ",");
  }

  // Must agree with what `write_nested_module` skips, or an empty module would be written or a
  // needed one left out. Map entries do not count, as they have no struct of their own, nor do
  // oneofs with an empty list.
  bool has_nested_items() const {
    for (const MessageDesc& nested : message_.nested) {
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
    // Clippy warns when a module has its parent's name, as for a message `Shop` in module `shop`.
    bool inception = !entry_.module.empty() && entry_.module.back() == inner_.back();
    if (inception) out_.line("#[allow(clippy::module_inception)]");
    out_.open("pub mod " + inner_.back());
    for (const MessageDesc& nested : message_.nested) {
      if (nested.map_entry) continue;
      // Writes the nested message's struct and, inside this module, its own module, so the Rust
      // modules nest as the messages do.
      VELTO_CHECK(write_message(context_, *nested_entry(nested.name)));
    }
    for (const EnumDesc& desc : message_.enums)
      write_enum(out_, context_.options, *nested_entry(desc.name));
    for (std::size_t oneof = 0; oneof < members_.size(); ++oneof) {
      // An empty list is a oneof that only marks an `optional` field; it has no variants and gets
      // no enum.
      if (!members_[oneof].empty()) VELTO_CHECK(write_oneof_enum(oneof));
    }
    out_.close();
    return syntax::success();
  }

  // `#[allow(deprecated)]` when one of the fields `fields` names a deprecated message.
  void allow_deprecated_uses(const std::vector<std::size_t>& fields) {
    // One attribute covers the whole item, so the search stops at the first hit.
    for (std::size_t i : fields) {
      if (names_deprecated_type(context_.index, message_.fields[i])) {
        return out_.line("#[allow(deprecated)]");
      }
    }
  }

  // Every nested type is in the index, which was built from the same descriptors.
  const TypeEntry* nested_entry(const std::string& name) const {
    return context_.index.find(entry_.full_name + "." + name);
  }

  Status write_oneof_enum(std::size_t oneof) {
    // The variants are worked out before anything is written, because the attributes above the
    // enum depend on all of them. `codes`, `variants` and the oneof's member list run in parallel,
    // entry `k` of each being the same field.
    std::vector<FieldCode> codes;
    std::vector<std::string> variants;
    bool holds_message = false;
    for (std::size_t i : members_[oneof]) {
      // The module is `inner_`, since the enum stands one level deeper than the struct.
      VELTO_TRY(code, field_code(place(inner_, true), message_.fields[i]));
      holds_message = holds_message || code.holds_message;
      codes.push_back(std::move(code));
      variants.push_back(names_.variants[i]);
    }
    const std::string& ident = names_.oneof_enums[oneof];
    out_.separate();
    out_.doc(message_.oneofs[oneof].comment);
    write_item_attributes(out_, context_.options, ItemKind::OneofEnum,
                          member_name(message_.oneofs[oneof].name), false);
    allow_deprecated_uses(members_[oneof]);
    // Clippy warns when one variant is much larger than the others, which a message held by value
    // can cause.
    if (holds_message) out_.line("#[allow(clippy::large_enum_variant)]");
    if (variant_names_warn(ident, variants)) out_.line("#[allow(clippy::enum_variant_names)]");
    out_.line("#[derive(Clone, PartialEq, ::velto::Oneof)]");
    write_helper_attributes(out_, context_.options, ItemKind::OneofEnum,
                            member_name(message_.oneofs[oneof].name));
    if (context_.options.unknown_fields) {
      out_.line("#[velto(" + field::print_tag_list_attr() + ")]");
    }
    out_.open("pub enum " + ident);
    for (std::size_t k = 0; k < codes.size(); ++k) {
      const FieldDesc& field = message_.fields[members_[oneof][k]];
      write_member_head(out_, context_.options, member_name(field.name), field, codes[k],
                        variants[k], true);
      out_.line(variants[k] + "(" + codes[k].rust_type + "),");
    }
    out_.close();
    return syntax::success();
  }

  const MessageContext& context_;
  const TypeEntry& entry_;
  const MessageDesc& message_;
  RustWriter& out_;
  ModulePath inner_;  // the module of the nested types
  // Per oneof, the positions of its members in `message_.fields`, not their field numbers.
  std::vector<std::vector<std::size_t>> members_;
  MemberNames names_;
};

}  // namespace

// A fresh writer per message, so a nested message cannot disturb the names and lists of its
// parent.
Status write_message(const MessageContext& context, const TypeEntry& entry) {
  return MessageWriter(context, entry).write();
}

}  // namespace velto::codegen
