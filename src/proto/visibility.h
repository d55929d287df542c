// What a file's `features.default_symbol_visibility = STRICT` refuses besides using its local
// types elsewhere (which the linker checks): a nested message marked `export`, and a nested enum
// marked `export` outside a message that only wraps it (no fields, `reserved 1 to max`, not
// itself exported).
#pragma once

#include <vector>

#include "proto/model.h"
#include "proto/tokenizer.h"

namespace velto::proto {

void check_strict_visibility(const File& file, std::vector<Diagnostic>& errors);

}  // namespace velto::proto
