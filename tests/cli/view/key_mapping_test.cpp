// SPDX-License-Identifier: MIT
#include "cli/view/curses_api.h"
#include "cli/view/key_mapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using view::TerminalKey;

constexpr TerminalKey curses_key(int code) { return {code, true, false}; }
constexpr TerminalKey typed(int code) { return {code, false, false}; }
constexpr TerminalKey with_alt(int code) { return {code, false, true}; }

struct KeyCase {
    TerminalKey key;
    std::optional<pc::Key> expected;
};

constexpr KeyCase key_cases[] = {
    // Cursor and paging keys, with no character.
    {curses_key(KEY_UP), pc::Key{0x48, 0}},
    {curses_key(KEY_DOWN), pc::Key{0x50, 0}},
    {curses_key(KEY_LEFT), pc::Key{0x4B, 0}},
    {curses_key(KEY_RIGHT), pc::Key{0x4D, 0}},
    {curses_key(KEY_PPAGE), pc::Key{0x49, 0}},
    {curses_key(KEY_NPAGE), pc::Key{0x51, 0}},
    {curses_key(KEY_HOME), pc::Key{0x47, 0}},
    {curses_key(KEY_END), pc::Key{0x4F, 0}},
    {curses_key(KEY_IC), pc::Key{0x52, 0}},
    {curses_key(KEY_DC), pc::Key{0x53, 0}},
    {curses_key(KEY_A1), pc::Key{0x47, 0}},
    {curses_key(KEY_B2), pc::Key{0x4C, 0}},
    {curses_key(KEY_C3), pc::Key{0x51, 0}},
    // Function keys, alone and with Shift, Ctrl and Alt; F11 and F12.
    {curses_key(KEY_F(1)), pc::Key{0x3B, 0}},
    {curses_key(KEY_F(9)), pc::Key{0x43, 0}},
    {curses_key(KEY_F(10)), pc::Key{0x44, 0}},
    {curses_key(KEY_F(11)), pc::Key{0x85, 0}},
    {curses_key(KEY_F(12)), pc::Key{0x86, 0}},
    {curses_key(KEY_F(13)), pc::Key{0x54, 0}},
    {curses_key(KEY_F(22)), pc::Key{0x5D, 0}},
    {curses_key(KEY_F(25)), pc::Key{0x5E, 0}},
    {curses_key(KEY_F(34)), pc::Key{0x67, 0}},
    {curses_key(KEY_F(49)), pc::Key{0x68, 0}},
    {curses_key(KEY_F(58)), pc::Key{0x71, 0}},
    {curses_key(KEY_F(23)), std::nullopt},
    {curses_key(KEY_F(35)), std::nullopt},
    {curses_key(KEY_F(59)), std::nullopt},
    // Editing keys, however the terminal sends them.
    {curses_key(KEY_BACKSPACE), pc::Key{0x0E, 0x08}},
    {typed(0x7F), pc::Key{0x0E, 0x08}},
    {typed(0x08), pc::Key{0x0E, 0x08}},
    {curses_key(KEY_ENTER), pc::Key{0x1C, 0x0D}},
    {typed(0x0D), pc::Key{0x1C, 0x0D}},
    {typed(0x09), pc::Key{0x0F, 0x09}},
    {curses_key(KEY_BTAB), pc::Key{0x0F, 0}},
    {typed(0x1B), pc::Key{0x01, 0x1B}},
    {typed(' '), pc::Key{0x39, ' '}},
    // Ctrl: the key's scan code with its control character.
    {typed(0x03), pc::Key{0x2E, 0x03}},
    {typed(0x0A), pc::Key{0x24, 0x0A}},
    {typed(0x1A), pc::Key{0x2C, 0x1A}},
    {typed(0x00), pc::Key{0x03, 0x00}},
    {typed(0x1C), pc::Key{0x2B, 0x1C}},
    {typed(0x1D), pc::Key{0x1B, 0x1D}},
    {typed(0x1E), pc::Key{0x07, 0x1E}},
    {typed(0x1F), pc::Key{0x0C, 0x1F}},
    // Alt: the key's scan code and no character; the number row has its own.
    {with_alt('t'), pc::Key{0x14, 0}},
    {with_alt('T'), pc::Key{0x14, 0}},
    {with_alt('/'), pc::Key{0x35, 0}},
    {with_alt('1'), pc::Key{0x78, 0}},
    {with_alt('0'), pc::Key{0x81, 0}},
    {with_alt('-'), pc::Key{0x82, 0}},
    {with_alt('+'), pc::Key{0x83, 0}},
    {with_alt(0x1B), std::nullopt},
    {with_alt(0x0D), std::nullopt},
    {with_alt(' '), std::nullopt},
    // Nothing a PC keyboard has.
    {curses_key(KEY_MOUSE), std::nullopt},
    {curses_key(KEY_RESIZE), std::nullopt},
    {typed(0xE9), std::nullopt},
    {typed(0x263A), std::nullopt},
    {typed(-1), std::nullopt},
};

std::string describe(const std::optional<pc::Key>& key) {
    if (!key) return "no key";
    return testing::PrintToString(std::pair{int(key->scan), int(key->character)});
}

TEST(KeyMapping, TerminalKeysBecomePcKeys) {
    for (const KeyCase& c : key_cases) {
        EXPECT_EQ(describe(view::pc_key(c.key)), describe(c.expected))
            << "code " << c.key.code << (c.key.function_key ? " (curses key)" : "") << (c.key.alt ? " with Alt" : "");
    }
}

struct KeyRow {
    std::string_view plain;
    std::string_view shifted;
    uint8_t first_scan;
};

// The US layout, row by row: the scan codes run on along each row.
constexpr KeyRow us_rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
};

TEST(KeyMapping, TypingKeysGiveTheirCharacterOnTheirUsScanCodeShiftedOrNot) {
    for (const KeyRow& row : us_rows) {
        for (std::size_t i = 0; i < row.plain.size(); ++i) {
            const auto scan = static_cast<uint8_t>(row.first_scan + i);
            for (const char c : {row.plain[i], row.shifted[i]}) {
                EXPECT_EQ(describe(view::pc_key(typed(c))), describe(pc::Key{scan, uint8_t(c)})) << "'" << c << "'";
            }
        }
    }
    EXPECT_EQ(describe(view::pc_key(typed('\\'))), describe(pc::Key{0x2B, '\\'}));
    EXPECT_EQ(describe(view::pc_key(typed('|'))), describe(pc::Key{0x2B, '|'}));
}

// Ctrl+H, Ctrl+I and Ctrl+M send what Backspace, Tab and Enter send: those win.
TEST(KeyMapping, CtrlWithALetterGivesItsControlCodeOnTheLettersScanCode) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        if (letter == 'h' || letter == 'i' || letter == 'm') continue;
        const uint8_t code = letter & 0x1F;
        EXPECT_EQ(describe(view::pc_key(typed(code))), describe(pc::Key{view::pc_key(typed(letter))->scan, code}))
            << "Ctrl+" << letter;
    }
}

}  // namespace
