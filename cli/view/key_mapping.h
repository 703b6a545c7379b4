// SPDX-License-Identifier: MIT
// Terminal keys as the PC keyboard (US layout) reports them: scan code and
// character code, as the BIOS keyboard read gives them to the program.
#pragma once

#include "platform/pc/pc_machine.h"

#include <optional>

namespace view {

// A key as curses reads it: a character, or one of its KEY_ codes.
struct TerminalKey {
    int code = 0;
    bool function_key = false;  // code is a curses KEY_ code
    bool alt = false;           // the character came right behind an Esc
};

// Ctrl-], kept back from the program as telnet keeps it: it leaves the view
// whatever the program does. A DOS program has no use for the key it stands for.
constexpr int leave_view_code = 0x1D;

// The PC key for a terminal key; nothing for a key no PC keyboard has.
std::optional<pc::Key> pc_key(TerminalKey key);

}  // namespace view
