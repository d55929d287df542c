// Texts that protoc writes into descriptors: numbers as the shortest text that reads back
// the same, bytes escaped as C escapes them, and the default JSON name of a field.
#pragma once

#include <string>
#include <string_view>

namespace velto::proto {

// `inf`, `-inf`, `nan`, else the shortest of 15 and 17 significant digits that reads back.
std::string format_double(double value);
// As `format_double`, for a float: 6 or 9 significant digits.
std::string format_float(float value);
// `\n`, `\r`, `\t`, quotes and backslash escaped, other bytes outside 0x20..0x7e as three
// octal digits.
std::string c_escape(std::string_view bytes);
// `fooBar` for `foo_bar`: underscores dropped, the letter after each upper-cased.
std::string json_name_of(std::string_view field_name);
// `FooBarEntry` for the map field `foo_bar`: as its JSON name, the first letter upper-cased too.
std::string map_entry_name(std::string_view field_name);

}  // namespace velto::proto
