// The names of fields in the proto3 JSON mapping, as the derives default them and the generator
// compares them: a field's JSON name from its `.proto` name, and the `.proto` name that a
// oneof variant's identifier stands for.
#pragma once

#include <string>
#include <string_view>

namespace velto::field {

// The JSON name of a field named `name` in a `.proto` file: each `_` dropped and the letter
// after it upper-cased, `foo_bar_1` giving `fooBar1`.
std::string lower_camel(std::string_view name);

// `FooBar` as `foo_bar`: the `.proto` name that an upper camel identifier stands for.
std::string snake_case(std::string_view name);

}  // namespace velto::field
