// SPDX-License-Identifier: MIT
// The PC keyboard with the US layout, as the BIOS keyboard read reports its
// keys: scan code and character code. One table for every host tool that turns
// something else into PC keys: the terminal preview, key scripts, DOSBox runs.
#pragma once

#include "services/key_codes.h"
#include "platform/pc/pc_machine.h"

#include <optional>
#include <span>
#include <string_view>

namespace pc {

namespace keys {
inline constexpr Key esc{scan::escape, character::escape};
inline constexpr Key enter{0x1C, character::enter};
inline constexpr Key backspace{0x0E, character::backspace};
inline constexpr Key tab{0x0F, 0x09};
inline constexpr Key shift_tab{0x0F, 0};
inline constexpr Key space{0x39, ' '};
inline constexpr Key up{scan::up, 0};
inline constexpr Key down{scan::down, 0};
inline constexpr Key left{scan::left, 0};
inline constexpr Key right{scan::right, 0};
inline constexpr Key page_up{scan::page_up, 0};
inline constexpr Key page_down{scan::page_down, 0};
inline constexpr Key home{scan::home, 0};
inline constexpr Key end{scan::end, 0};
inline constexpr Key ins{scan::insert, 0};
inline constexpr Key del{scan::del, 0};
inline constexpr Key keypad_centre{0x4C, 0};  // the keypad's 5 with Num Lock off
}  // namespace keys

// A key that types characters: what it types alone and with Shift.
struct TypingKey {
    char plain;
    char shifted;
    uint8_t scan;
};

std::span<const TypingKey> us_layout();

// The keys a name stands for in key scripts ("Esc", "PgDn", "Shift+Tab").
struct NamedKey {
    std::string_view name;
    Key key;
};

std::span<const NamedKey> named_keys();

enum class Modifier { none, shift, ctrl, alt };

inline constexpr int last_function_key = 12;

// F1 to F12, alone or with one modifier; nothing for another number.
std::optional<Key> function_key(int number, Modifier modifier = Modifier::none);

// The key that gives a character code from 0x00 to 0x7F: the typing key for a
// printable one, Enter, Tab, Backspace and Esc for theirs, Ctrl with a key
// for any other control code. Nothing for a code above 0x7F.
std::optional<Key> key_typing(int code);

// Ctrl with the key of @, a letter, [, \, ], ^ or _: that code less 0x40 (of
// the capital), on the key's scan code.
std::optional<Key> ctrl_key(char character);

// Alt with a typing key (either case): its scan code and no character; the
// number row has scan codes of its own then. Nothing for the space bar.
std::optional<Key> alt_key(char character);

}  // namespace pc
