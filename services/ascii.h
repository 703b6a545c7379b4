// SPDX-License-Identifier: MIT-0
// ASCII letters and white space, the one rule for every side: the DOS name
// rule, program names, key names and host text. Only a to z and A to Z have a
// case here; bytes from 0x80 up stay as they are, as DOS keeps them.
// Freestanding.
#pragma once

namespace ascii {

constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
// The white space between words and lines: space, tab, carriage return, line feed.
constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr char upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace ascii
