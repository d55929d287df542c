/*
 * Produces the exact texts that descriptors hold for numbers, bytes and derived names. Numbers are
 * printed briefly, read back, and printed longer if the value changed. The two derived names share
 * one camel-case routine that differs only in how it treats the first letter. All functions are
 * pure and return new strings.
 */
#include "proto/format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velto::proto {

namespace format {
namespace {

// 64 bytes are ample: at 17 digits the longest double, with sign, point and exponent, takes 24
// characters.
std::string printed(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  return buffer;
}

// The text for a value that is not finite, or nothing.
const char* special(double value) {
  // NaN has to be caught before any round-trip test, as it does not equal even itself.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return nullptr;
}

// Drops the underscores of `name` and upper-cases the letter after each, and the first one
// with `capitalize_first`.
std::string camel_case(std::string_view name, bool capitalize_first) {
  std::string out;
  bool capitalize = capitalize_first;
  for (char c : name) {
    if (c == '_') {
      // Only sets a flag, so `a__b` gives `aB` and a trailing underscore vanishes. A digit uses
      // the flag up: `foo_1bar` gives `foo1bar`.
      capitalize = true;
    } else if (capitalize) {
      out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
      capitalize = false;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace
}  // namespace format

std::string format_double(double value) {
  if (const char* text = format::special(value)) return text;
  std::string shorter = format::printed(value, 15);
  // 0.1 survives 15 digits and stays `0.1`; one third does not and becomes `0.33333333333333331`.
  if (std::strtod(shorter.c_str(), nullptr) == value) return shorter;
  return format::printed(value, 17);
}

std::string format_float(float value) {
  if (const char* text = format::special(value)) return text;
  std::string shorter = format::printed(value, 6);
  // Must read back as a float: `0.1` parsed as a double differs from 0.1f widened to one.
  if (std::strtof(shorter.c_str(), nullptr) == value) return shorter;
  return format::printed(value, 9);
}

std::string c_escape(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // Unsigned, so that the shifts below work on bytes from 0x80 up: 0xe9 becomes `\351`.
    unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\'':
        out += "\\'";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte >= 0x7f) {
          out.push_back('\\');
          out.push_back(static_cast<char>('0' + (byte >> 6)));
          out.push_back(static_cast<char>('0' + ((byte >> 3) & 7)));
          out.push_back(static_cast<char>('0' + (byte & 7)));
        } else {
          out.push_back(c);
        }
    }
  }
  return out;
}

std::string json_name_of(std::string_view field_name) {
  return format::camel_case(field_name, false);
}

std::string map_entry_name(std::string_view field_name) {
  return format::camel_case(field_name, true) + "Entry";
}

}  // namespace velto::proto
