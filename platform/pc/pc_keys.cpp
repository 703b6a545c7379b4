// SPDX-License-Identifier: MIT
#include "platform/pc/pc_keys.h"

#include "services/ascii.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

constexpr TypingKey us_keys[] = {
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

constexpr NamedKey names[] = {
    {"Esc", keys::esc},        {"Enter", keys::enter},     {"Tab", keys::tab},
    {"Shift+Tab", keys::shift_tab}, {"Backspace", keys::backspace}, {"Space", keys::space},
    {"Up", keys::up},          {"Down", keys::down},       {"Left", keys::left},
    {"Right", keys::right},    {"PgUp", keys::page_up},    {"PgDn", keys::page_down},
    {"Home", keys::home},      {"End", keys::end},         {"Ins", keys::ins},
    {"Del", keys::del},
};

// The scan codes of F1 to F10, then of F11 and F12, for each modifier.
struct FunctionKeyCodes {
    uint8_t f1;
    uint8_t f11;
};

constexpr std::array<FunctionKeyCodes, 4> function_key_codes{{
    {scan::f1, 0x85},        // alone
    {scan::shift_f1, 0x87},  // Shift
    {0x5E, 0x89},            // Ctrl
    {0x68, 0x8B},            // Alt
}};

// Keys whose own character is a control code; they win over the Ctrl+letter
// that gives the same code (Ctrl+H, Ctrl+I, Ctrl+M, Ctrl+[).
constexpr Key control_code_keys[] = {keys::backspace, keys::tab, keys::enter, keys::esc};

// The number row's keys have scan codes of their own with Alt, from 0x78.
constexpr uint8_t alt_number_row = 0x78;
constexpr uint8_t first_number_row_scan = 0x02;
constexpr uint8_t last_number_row_scan = 0x0D;

const TypingKey* typing_key(char character) {
    const auto found = std::ranges::find_if(us_keys, [&](const TypingKey& key) {
        return key.plain == character || key.shifted == character;
    });
    return found == std::end(us_keys) ? nullptr : found;
}

}  // namespace

std::span<const TypingKey> us_layout() { return us_keys; }

std::span<const NamedKey> named_keys() { return names; }

std::optional<Key> function_key(int number, Modifier modifier) {
    if (number < 1 || number > last_function_key) return std::nullopt;
    const FunctionKeyCodes& codes = function_key_codes[static_cast<std::size_t>(modifier)];
    const int scan = number <= 10 ? codes.f1 + number - 1 : codes.f11 + number - 11;
    return Key{static_cast<uint8_t>(scan), 0};
}

std::optional<Key> key_typing(int code) {
    if (code < 0 || code > 0x7F) return std::nullopt;
    for (const Key& key : control_code_keys) {
        if (key.character == code) return key;
    }
    if (code < 0x20) return ctrl_key(static_cast<char>(code | 0x40));
    if (const TypingKey* key = typing_key(static_cast<char>(code))) return Key{key->scan, static_cast<uint8_t>(code)};
    return std::nullopt;  // 0x7F: no key types it alone
}

std::optional<Key> ctrl_key(char character) {
    const char capital = ascii::upper(character);
    if (capital < 0x40 || capital > 0x5F) return std::nullopt;
    const TypingKey* key = typing_key(capital);
    if (!key) return std::nullopt;
    return Key{key->scan, static_cast<uint8_t>(capital & 0x1F)};
}

std::optional<Key> alt_key(char character) {
    if (character == ' ') return std::nullopt;
    const TypingKey* key = typing_key(character);
    if (!key) return std::nullopt;
    if (key->scan >= first_number_row_scan && key->scan <= last_number_row_scan)
        return Key{static_cast<uint8_t>(key->scan - first_number_row_scan + alt_number_row), 0};
    return Key{key->scan, 0};
}

}  // namespace pc
