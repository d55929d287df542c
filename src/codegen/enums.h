// Enumerations: a `#[repr(i32)]` Rust enum deriving `velto::Enumeration`, one variant a
// number, and associated constants for the values that alias an earlier number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codegen/descriptor.h"
#include "codegen/index.h"
#include "codegen/options.h"
#include "codegen/rust_writer.h"

namespace velto::codegen {

// The Rust variant of each value of `desc`, in order: UpperCamelCase, without the prefix that
// repeats the enumeration's name, unless removing it from every value would make two equal.
std::vector<std::string> variant_idents(const EnumDesc& desc);

// True when clippy's `enum_variant_names` may warn about an enum `ident` with `variants`: when
// a variant starts or ends with the enum's name, or when three or more variants, each of
// several words, share their first or their last word. The test errs towards warning: an
// allowance that was not needed does no harm.
bool variant_names_warn(std::string_view ident, const std::vector<std::string>& variants);

// Writes the enumeration of `entry`, with the attributes that `options` give it.
void write_enum(RustWriter& out, const Options& options, const TypeEntry& entry);

}  // namespace velto::codegen
