#include "derive/diagnostics.h"

#include <utility>

namespace velto {

bool ItemErrors::stop_at(syntax::Error error) {
  if (!first_) {
    first_ = std::move(error);
  } else if (more_ != nullptr) {
    more_->add(std::move(error));
  }
  return more_ == nullptr;
}

syntax::Status ItemErrors::status() {
  if (!first_) return syntax::success();
  return std::move(*first_);
}

}  // namespace velto
