// The text of one doc comment line outside code blocks, made safe for rustdoc: it resolves
// `[name]` as a link to a Rust item and warns about a URL that is not a link, while in a
// `.proto` comment both are plain text.
#pragma once

#include <string>
#include <string_view>

namespace velto::codegen {

// `line` with every `[` that the line closes without a link target (`[name]`, `[name][]`, not
// `[text](url)`) escaped as `\[`, and every bare `http://` or `https://` URL put in angle
// brackets. Inline code spans stay as they are.
std::string escape_doc_text(std::string_view line);

}  // namespace velto::codegen
