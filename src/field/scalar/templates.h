// The scalar kind's table of templates: the fragment of each of its five kinds for each of its
// seven operations. Each template names its variables as placeholders (`#place`, `#module`), and
// the scalar variables (field/scalar/variables.h) fill exactly the names it contains.
#pragma once

#include "field/kind.h"
#include "field/scalar/kind.h"
#include "syntax/error.h"
#include "syntax/quote.h"

namespace velto::field::scalar {

// The fragment template of `kind` for `operation`, lexed once (`syntax::cached_template`).
const syntax::Result<syntax::Template>& fragment_template(Kind::Value kind, Operation operation);

}  // namespace velto::field::scalar
