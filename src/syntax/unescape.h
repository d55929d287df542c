// Reading the text between the quotes of a string, character or byte literal: escapes are
// decoded, everything else is copied.
#pragma once

#include <string>
#include <string_view>

#include "syntax/error.h"

namespace velto::syntax {

// Which escapes a quoted literal allows: text (strings and characters: `\x` up to 0x7F and
// `\u{...}`), bytes (byte strings and bytes: `\x` any byte, ASCII only) and C strings (`\x`
// any byte and `\u{...}`, but no NUL).
enum class QuotedKind { Text, Bytes, CString };

// Decodes `body`, the text between the quotes, into UTF-8 text or bytes. A backslash before a
// line break removes the break and the white space after it.
Result<std::string> unescape(std::string_view body, QuotedKind kind);

}  // namespace velto::syntax
