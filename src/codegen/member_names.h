// The Rust names of a message's members, made distinct where Protocol Buffers names that
// differ only in their case style would give one Rust name:
//
// - struct fields are the snake_case names of the fields outside real oneofs and of the
//   oneofs; a field whose name an earlier member already took gets its number as a suffix
//   (`field_name` and `FieldName = 2` give `field_name` and `field_name_2`), a oneof the
//   suffix `_oneof`;
// - oneof variants are the UpperCamelCase names of their fields; a taken one gets the field's
//   number (`FooBar`, `FooBar7`);
// - a oneof's enum is the UpperCamelCase name of the oneof, unless a nested message or
//   enumeration of the message, or an earlier oneof's enum, has that name: then `Oneof` is
//   added (`oneof locations` beside `message Locations` gives `LocationsOneof`), as often as
//   needed.
//
// A name that is still taken after its suffix is an error naming both members.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "codegen/index.h"
#include "syntax/error.h"

namespace velto::codegen {

struct MemberNames {
  std::vector<std::string> fields;        // per field; empty for a member of a real oneof
  std::vector<std::string> variants;      // per field; empty for a field outside real oneofs
  std::vector<std::string> oneof_fields;  // per oneof
  std::vector<std::string> oneof_enums;   // per oneof
};

// The names of the members of `entry`'s message, whose real oneofs have the fields `members`.
syntax::Result<MemberNames> member_names(const TypeEntry& entry,
                                         const std::vector<std::vector<std::size_t>>& members);

}  // namespace velto::codegen
