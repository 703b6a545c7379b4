// SPDX-License-Identifier: MIT
#include "cli/view/key_mapping.h"

#include "cli/view/curses_api.h"
#include "platform/pc/pc_keys.h"

#include <algorithm>

namespace view {
namespace {

// Terminals send DEL (0x7F) for Backspace as often as BS.
constexpr int delete_code = 0x7F;

struct CursesKey {
    int curses_code;
    pc::Key key;
};

constexpr CursesKey named_keys[] = {
    {KEY_UP, pc::keys::up},
    {KEY_DOWN, pc::keys::down},
    {KEY_LEFT, pc::keys::left},
    {KEY_RIGHT, pc::keys::right},
    {KEY_PPAGE, pc::keys::page_up},
    {KEY_NPAGE, pc::keys::page_down},
    {KEY_HOME, pc::keys::home},
    {KEY_END, pc::keys::end},
    {KEY_IC, pc::keys::ins},
    {KEY_DC, pc::keys::del},
    // The keypad's corners and centre, where the terminal tells them apart.
    {KEY_A1, pc::keys::home},
    {KEY_A3, pc::keys::page_up},
    {KEY_B2, pc::keys::keypad_centre},
    {KEY_C1, pc::keys::end},
    {KEY_C3, pc::keys::page_down},
    {KEY_BACKSPACE, pc::keys::backspace},
    {KEY_ENTER, pc::keys::enter},
    {KEY_BTAB, pc::keys::shift_tab},
};

// F1 to F12 alone, and F1 to F10 with Shift, Ctrl or Alt, which terminals
// send as F13 to F22, F25 to F34 and F49 to F58.
struct FunctionKeyRow {
    int first_curses_f;
    int count;
    pc::Modifier modifier;
};

constexpr FunctionKeyRow function_key_rows[] = {
    {1, 12, pc::Modifier::none},
    {13, 10, pc::Modifier::shift},
    {25, 10, pc::Modifier::ctrl},
    {49, 10, pc::Modifier::alt},
};

std::optional<pc::Key> function_key(int code) {
    const auto named = std::ranges::find(named_keys, code, &CursesKey::curses_code);
    if (named != std::end(named_keys)) return named->key;
    for (const FunctionKeyRow& row : function_key_rows) {
        const int n = code - KEY_F(row.first_curses_f);
        if (n >= 0 && n < row.count) return pc::function_key(n + 1, row.modifier);
    }
    return std::nullopt;
}

}  // namespace

std::optional<pc::Key> pc_key(TerminalKey key) {
    if (key.function_key) return function_key(key.code);
    if (key.alt) return key.code > 0 && key.code < 0x80 ? pc::alt_key(static_cast<char>(key.code)) : std::nullopt;
    if (key.code == delete_code) return pc::keys::backspace;
    return pc::key_typing(key.code);
}

}  // namespace view
