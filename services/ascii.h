// SPDX-License-Identifier: MIT-0
// ASCII's classes of characters, the one rule for every side: the DOS name
// rule, program names, key names and host text. Only a to z and A to Z have a
// case here; bytes from 0x80 up stay as they are, as DOS keeps them, and
// belong to no class. Freestanding.
#pragma once

namespace ascii {

constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_letter(char c) { return is_lower(c) || is_upper(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The printable characters run from the space to the tilde: the control
// characters come before them, and DEL (0x7F) after.
constexpr char first_printable = ' ';
constexpr char last_printable = '~';
constexpr bool is_printable(char c) { return c >= first_printable && c <= last_printable; }

// White space, by the three rules text is read with. Between words and
// lines: space, tab, carriage return, line feed.
constexpr bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Within a line: space and tab.
constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
// Within a line cut at its line feed, which keeps the carriage return of a
// CR LF: space, tab, carriage return.
constexpr bool is_line_space(char c) { return is_blank(c) || c == '\r'; }

constexpr char upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace ascii
