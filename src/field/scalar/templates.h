// The scalar kind's table of templates: the fragment of each of its five kinds for each of its
// six operations. Each template names its variables as placeholders (`#place`, `#module`), and
// the scalar variables (field/scalar/variables.h) fill exactly the names it contains.
#pragma once

#include <cstddef>
#include <cstdint>

#include "field/scalar/kind.h"
#include "syntax/error.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

// The operations for which a scalar record writes a fragment.
enum class Op : std::uint8_t { Encode, Merge, EncodedLen, Clear, Default, Debug };
inline constexpr std::size_t kOpCount = 6;

// The fragment template of `kind` for `op`, lexed once (`syntax::cached_template`).
const syntax::Result<syntax::Template>& fragment_template(Kind::Value kind, Op op);

}  // namespace velto::field::scalar
