// Edition 2024's naming style: under `features.enforce_naming_style = STYLE2024` (that
// edition's default) messages, enums, services and methods are TitleCase, fields, oneofs and
// the package lower_snake_case, enum values UPPER_SNAKE_CASE, as protoc enforces it.
#pragma once

#include <vector>

#include "proto/model.h"
#include "proto/tokenizer.h"

namespace velto::proto {

// Adds an error for every name of `file` that breaks the style its features ask for.
void check_naming_style(const File& file, std::vector<Diagnostic>& errors);

}  // namespace velto::proto
