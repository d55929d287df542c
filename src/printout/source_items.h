// Finding, in a Rust source file, the items whose `#[derive(...)]` names one of velto's
// derives: at the top level and inside inline modules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/error.h"

namespace velto::printout {

struct SourceItem {
  std::string name;                  // the item's identifier
  std::vector<std::string> derives;  // "Message", "Enumeration" or "Oneof", as listed
  std::string text;                  // the item with its attributes, as the derive receives it
};

// The derived items of `source` in source order; a source that does not lex is an error.
syntax::Result<std::vector<SourceItem>> derived_items(std::string_view source);

}  // namespace velto::printout
