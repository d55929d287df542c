// The items of the runtime crate `velto` that generated code names. Generated code reaches the
// runtime only through these absolute paths, so that it relies on no import in the user's
// module; each function answers the path as tokens, ready to bind into a template.
#pragma once

#include <initializer_list>
#include <string_view>

#include "syntax/token.h"

namespace velto::runtime {

// `::velto::` followed by `segments` joined with `::`.
syntax::TokenStream path(std::initializer_list<std::string_view> segments);

// `::velto::Message`, the trait that the Message derive implements.
inline syntax::TokenStream message_trait() {
  return path({"Message"});
}
// `::velto::DecodeError`, the error of every merge.
inline syntax::TokenStream decode_error() {
  return path({"DecodeError"});
}
// `::velto::UnknownEnumValue`, the error of an enumeration's `TryFrom<i32>`.
inline syntax::TokenStream unknown_enum_value() {
  return path({"UnknownEnumValue"});
}
// `::velto::bytes::Buf` and `::velto::bytes::BufMut`, the buffer traits.
inline syntax::TokenStream buf() {
  return path({"bytes", "Buf"});
}
inline syntax::TokenStream buf_mut() {
  return path({"bytes", "BufMut"});
}
// `::velto::encoding::wire_type::WireType` and `::velto::encoding::DecodeContext`.
inline syntax::TokenStream wire_type() {
  return path({"encoding", "wire_type", "WireType"});
}
inline syntax::TokenStream decode_context() {
  return path({"encoding", "DecodeContext"});
}
// `::velto::encoding::skip_field`, which consumes a field that no arm claims.
inline syntax::TokenStream skip_field() {
  return path({"encoding", "skip_field"});
}

}  // namespace velto::runtime
