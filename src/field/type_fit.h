// Whether a field's Rust type fits its kind, for the build with diagnostics: a field declared
// `int32` must be an `i32`, a repeated one a `Vec`, a map field a `HashMap` or `BTreeMap`. The
// check reads the type as written and is sure only of the standard names: a name it does not
// know (an alias, a type of the user's) fits anything, so that it never rejects a field the
// compiler would accept.
#pragma once

#include "field/kind.h"
#include "syntax/error.h"
#include "syntax/token.h"

namespace velto::field {

// Success when `written`, a field's type as written, can be the type `expected` of its kind;
// otherwise "expected type `TYPE` for a field declared `KIND`" at the written type. Compiled
// with diagnostics only (VELTO_WITH_DIAGNOSTICS, which velto-core's build script defines with
// the crate's feature `diagnostics`).
syntax::Status check_type_fit(const ExpectedType& expected, const syntax::TokenStream& written);

// `type` written with the last segment of every path (`Vec<u8>` for
// `::velto::alloc::vec::Vec<u8>`), as the check's messages show a type.
std::string short_type(const syntax::TokenStream& type);

}  // namespace velto::field
