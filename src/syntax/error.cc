#include "syntax/error.h"

namespace velto::syntax {

Error Error::stop(std::string text) {
  Error e(std::move(text));
  e.stop_ = true;
  return e;
}

std::string Error::render() const {
  std::string out = message_;
  if (!cause_) return out;
  out += "\n\nCaused by:\n    ";
  for (char c : cause_->message_) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace velto::syntax
