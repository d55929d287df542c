// The attributes that the options add to generated items (`type_attribute` and its kin), and
// `#[deprecated]` for the elements that their descriptor deprecates.
#pragma once

#include <string_view>

#include "codegen/options.h"
#include "codegen/rust_writer.h"

namespace velto::codegen {

// What a generated item is, which decides the options whose attributes it takes.
enum class ItemKind { Message, Enumeration, OneofEnum, Field };

// Writes `#[deprecated]` when `deprecated`, then the attributes of the options that cover the
// element `full_name` of `kind`, each on a line, but for the derives' own `#[velto(...)]`.
void write_item_attributes(RustWriter& out, const Options& options, ItemKind kind,
                           std::string_view full_name, bool deprecated);

// Writes the `#[velto(...)]` attributes of the options that cover the item `full_name` of
// `kind`, which the compiler takes only after the derive that declares them.
void write_helper_attributes(RustWriter& out, const Options& options, ItemKind kind,
                             std::string_view full_name);

}  // namespace velto::codegen
