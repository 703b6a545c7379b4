#include "cli/view/key_mapping.h"

#include "cli/view/curses_api.h"
#include "services/key_codes.h"

#include <algorithm>
#include <array>

namespace view {
namespace {

// The keys that type characters, unshifted and with Shift, on their scan codes.
struct TypingKey {
    char plain;
    char shifted;
    uint8_t scan;
};

constexpr TypingKey us_layout[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D},
    {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12}, {'r', 'R', 0x13}, {'t', 'T', 0x14},
    {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17}, {'o', 'O', 0x18}, {'p', 'P', 0x19},
    {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'a', 'A', 0x1E}, {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22},
    {'h', 'H', 0x23}, {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26},
    {';', ':', 0x27}, {'\'', '"', 0x28}, {'`', '~', 0x29}, {'\\', '|', 0x2B},
    {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E}, {'v', 'V', 0x2F}, {'b', 'B', 0x30},
    {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33}, {'.', '>', 0x34}, {'/', '?', 0x35},
    {' ', ' ', 0x39},
};

// Keys whose character a terminal sends as a control code. They win over the
// Ctrl+letter that sends the same code (Ctrl+H, Ctrl+I, Ctrl+M, Ctrl+[).
constexpr pc::Key backspace{0x0E, character::backspace};
constexpr std::pair<char, pc::Key> control_keys[] = {
    {0x08, backspace},
    {0x7F, backspace},
    {0x09, {0x0F, 0x09}},
    {0x0D, {0x1C, character::enter}},
    {0x1B, {scan::escape, character::escape}},
};

// Indexed by the ASCII code a terminal sends.
using CharacterKeys = std::array<std::optional<pc::Key>, 128>;

constexpr CharacterKeys make_character_keys() {
    CharacterKeys keys{};
    for (const TypingKey& key : us_layout) {
        for (const char typed : {key.plain, key.shifted}) {
            keys[typed] = pc::Key{key.scan, static_cast<uint8_t>(typed)};
            // Ctrl with a key of @, A to Z, [, \, ], ^ or _ gives that code less 0x40.
            if (typed >= 0x40 && typed <= 0x5F) keys[typed & 0x1F] = pc::Key{key.scan, static_cast<uint8_t>(typed & 0x1F)};
        }
    }
    for (const auto& [typed, key] : control_keys) keys[typed] = key;
    return keys;
}

constexpr CharacterKeys character_keys = make_character_keys();

struct FunctionKey {
    int curses_code;
    pc::Key key;
};

constexpr FunctionKey named_keys[] = {
    {KEY_UP, {scan::up, 0}},
    {KEY_DOWN, {scan::down, 0}},
    {KEY_LEFT, {scan::left, 0}},
    {KEY_RIGHT, {scan::right, 0}},
    {KEY_PPAGE, {scan::page_up, 0}},
    {KEY_NPAGE, {scan::page_down, 0}},
    {KEY_HOME, {scan::home, 0}},
    {KEY_END, {scan::end, 0}},
    {KEY_IC, {scan::insert, 0}},
    {KEY_DC, {scan::del, 0}},
    // The keypad's corners and centre, where the terminal tells them apart.
    {KEY_A1, {scan::home, 0}},
    {KEY_A3, {scan::page_up, 0}},
    {KEY_B2, {0x4C, 0}},
    {KEY_C1, {scan::end, 0}},
    {KEY_C3, {scan::page_down, 0}},
    {KEY_BACKSPACE, backspace},
    {KEY_ENTER, {0x1C, character::enter}},
    {KEY_BTAB, {0x0F, 0}},
    {KEY_F(11), {0x85, 0}},
    {KEY_F(12), {0x86, 0}},
};

// F1 to F10 alone and with Shift, Ctrl or Alt. Terminals send the three
// combinations as F13 to F22, F25 to F34 and F49 to F58.
struct FunctionKeyRow {
    int first_curses_f;
    uint8_t first_scan;
};

constexpr FunctionKeyRow function_key_rows[] = {
    {1, scan::f1}, {13, scan::shift_f1}, {25, 0x5E}, {49, 0x68},
};

std::optional<pc::Key> function_key(int code) {
    const auto named = std::ranges::find(named_keys, code, &FunctionKey::curses_code);
    if (named != std::end(named_keys)) return named->key;
    for (const FunctionKeyRow& row : function_key_rows) {
        const int n = code - KEY_F(row.first_curses_f);
        if (n >= 0 && n < 10) return pc::Key{static_cast<uint8_t>(row.first_scan + n), 0};
    }
    return std::nullopt;
}

// Alt with a typing key gives its scan code and no character; the number row
// has scan codes of its own then.
std::optional<pc::Key> alt_key(int code) {
    if (code < 0x21 || code > 0x7E) return std::nullopt;
    const std::optional<pc::Key> key = character_keys[code];
    if (!key) return std::nullopt;
    if (key->scan >= 0x02 && key->scan <= 0x0D) return pc::Key{static_cast<uint8_t>(key->scan + 0x76), 0};
    return pc::Key{key->scan, 0};
}

}  // namespace

std::optional<pc::Key> pc_key(TerminalKey key) {
    if (key.function_key) return function_key(key.code);
    if (key.alt) return alt_key(key.code);
    if (key.code < 0 || key.code >= static_cast<int>(character_keys.size())) return std::nullopt;
    return character_keys[key.code];
}

}  // namespace view
