#include "syntax/error.h"

namespace velto::syntax {

namespace {

// Appends `text` with `indent` spaces before each of its lines.
void append_indented(std::string& out, const std::string& text, std::size_t indent) {
  out.append(indent, ' ');
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(indent, ' ');
  }
}

}  // namespace

Error::Error(std::string message, Error cause)
    : message_(std::move(message)), cause_(new Error(std::move(cause))) {}

Error::Error(const Error& other)
    : message_(other.message_),
      cause_(other.cause_ == nullptr ? nullptr : new Error(*other.cause_)),
      stop_(other.stop_),
      place_(other.place_) {}

Error::Error(Error&& other) noexcept
    : message_(std::move(other.message_)),
      cause_(other.cause_),
      stop_(other.stop_),
      place_(other.place_) {
  other.cause_ = nullptr;
}

Error& Error::operator=(const Error& other) {
  // The copy is finished before the old chain is deleted, so a failed allocation changes nothing
  // and an error can be assigned from its own cause.
  if (this != &other) *this = Error(other);
  return *this;
}

Error& Error::operator=(Error&& other) noexcept {
  if (this != &other) {
    delete cause_;
    message_ = std::move(other.message_);
    cause_ = other.cause_;
    stop_ = other.stop_;
    place_ = other.place_;
    other.cause_ = nullptr;
  }
  return *this;
}

Error::~Error() {
  delete cause_;
}

Error Error::stop(std::string text) {
  Error e(std::move(text));
  e.stop_ = true;
  return e;
}

Place Error::place() const {
  if (place_.known() || cause_ == nullptr) return place_;
  return cause_->place();
}

Error& Error::at(Place place) & {
  if (!this->place().known()) place_ = place;
  return *this;
}

Error&& Error::at(Place place) && {
  return std::move(at(place));
}

std::string Error::render() const {
  std::string out = message_;
  std::size_t indent = 0;
  for (const Error* cause = this->cause(); cause != nullptr; cause = cause->cause()) {
    out += "\n\n";
    out.append(indent, ' ');
    out += "Caused by:\n";
    // Raised only after the heading, so a message is level with the next heading.
    indent += 4;
    append_indented(out, cause->message_, indent);
  }
  return out;
}

}  // namespace velto::syntax
