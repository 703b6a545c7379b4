// SPDX-License-Identifier: MIT
// Key scripts: PC keys written as text, for scripted runs of a program.
//
//   Esc Enter Tab Shift+Tab Backspace Space Up Down Left Right PgUp PgDn Home End Ins Del
//   F1 to F12, each also with Shift+, Ctrl+ or Alt+
//   Ctrl+X        Ctrl with a letter or @ [ \ ] ^ _
//   Alt+X         Alt with a letter, a digit or a punctuation key
//   "text"        each character typed on the US layout; \" and \\ inside
//   SS:CC         any key by its scan and character code, in hex: 3B:00
//   KEY*N         any of these N times (1 to 999): Down*5, "ab"*2
//   # ...         a comment, to the end of the line
//
// Tokens stand apart by white space; names are matched without regard to case.
// A script presses at most most_keys keys, so that a short text cannot ask for
// more keys than a run could ever hold.
#pragma once

#include "platform/pc/pc_machine.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

// Where and why a script cannot be read. line and column count from 1, in
// bytes; offset from 0.
struct KeyScriptError : std::runtime_error {
    KeyScriptError(const std::string& problem, std::string token, std::size_t offset, int line, int column)
        : std::runtime_error(problem), token(std::move(token)), offset(offset), line(line), column(column) {}
    std::string token;  // the script's text of the token at fault
    std::size_t offset;
    int line;
    int column;
};

inline constexpr int largest_repeat = 999;
inline constexpr std::size_t most_keys = 1'000'000;

// The keys in order; throws KeyScriptError at the first fault.
std::vector<Key> parse_key_script(std::string_view script);

}  // namespace pc
