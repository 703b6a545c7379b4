// SPDX-License-Identifier: MIT
#include "text/cp437.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cwctype>
#include <map>
#include <string>
#include <string_view>

#include <wchar.h>

namespace {

using text::cp437_glyph;
using text::cp437_byte;
using text::cp437_lookalike;

struct Glyph {
    uint8_t byte;
    char32_t glyph;
    char lookalike;
};

// Each range of the code page: the control pictures, ASCII, the house, the
// accented letters, the lines, the blocks, the Greek and mathematical signs.
constexpr Glyph known_glyphs[] = {
    {0x00, U' ', ' '},  {0x01, U'☺', 'o'}, {0x02, U'☻', 'o'}, {0x03, U'♥', '*'}, {0x07, U'•', '.'},
    {0x0A, U'◙', '#'},  {0x0D, U'♪', 'd'}, {0x0F, U'☼', '*'}, {0x10, U'►', '>'}, {0x13, U'‼', '!'},
    {0x14, U'¶', 'P'},  {0x15, U'§', 'S'}, {0x18, U'↑', '^'}, {0x19, U'↓', 'v'}, {0x1A, U'→', '>'},
    {0x1B, U'←', '<'},  {0x1C, U'∟', 'L'}, {0x1F, U'▼', 'v'}, {0x20, U' ', ' '}, {0x22, U'"', '"'},
    {0x41, U'A', 'A'},  {0x5C, U'\\', '\\'}, {0x7E, U'~', '~'}, {0x7F, U'⌂', '^'}, {0x80, U'Ç', 'C'},
    {0x82, U'é', 'e'},  {0x8F, U'Å', 'A'}, {0x9B, U'¢', 'c'}, {0x9E, U'₧', 'P'}, {0x9F, U'ƒ', 'f'},
    {0xA8, U'¿', '?'},  {0xA9, U'⌐', '-'}, {0xAF, U'»', '>'}, {0xB0, U'░', '#'}, {0xB3, U'│', '|'},
    {0xBA, U'║', '|'},  {0xBF, U'┐', '+'}, {0xC4, U'─', '-'}, {0xC9, U'╔', '+'}, {0xCD, U'═', '='},
    {0xD9, U'┘', '+'},  {0xDA, U'┌', '+'}, {0xDB, U'█', '#'}, {0xDC, U'▄', '_'}, {0xDF, U'▀', '-'},
    {0xE0, U'α', 'a'},  {0xE1, U'ß', 'B'}, {0xE6, U'µ', 'u'}, {0xEA, U'Ω', 'O'}, {0xEC, U'∞', '8'},
    {0xF0, U'≡', '='},  {0xF9, U'∙', '.'}, {0xFA, U'·', '.'}, {0xFD, U'²', '2'}, {0xFE, U'■', '#'},
    {0xFF, U'\u00A0', ' '},
};

TEST(Cp437, ShowsTheKnownGlyphs) {
    for (const Glyph& known : known_glyphs) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(known.byte));
        EXPECT_EQ(cp437_glyph(known.byte), known.glyph);
        EXPECT_EQ(cp437_lookalike(known.byte), known.lookalike);
    }
}

TEST(Cp437, PrintableAsciiShowsAsItself) {
    for (int byte = 0x20; byte <= 0x7E; ++byte) {
        EXPECT_EQ(cp437_glyph(byte), char32_t(byte));
        EXPECT_EQ(cp437_lookalike(byte), char(byte));
    }
}

TEST(Cp437, EveryByteHasAGlyphOfItsOwnButNulSharesTheBlank) {
    std::map<char32_t, int> first_byte_of;
    for (int byte = 0; byte < 256; ++byte) {
        const auto [at, fresh] = first_byte_of.emplace(cp437_glyph(byte), byte);
        if (byte == 0x20) {
            EXPECT_EQ(at->second, 0x00) << "the blank belongs to NUL and space alone";
        } else {
            EXPECT_TRUE(fresh) << "bytes 0x" << std::hex << at->second << " and 0x" << byte << " show alike";
        }
    }
}

// A glyph that takes other than one column would shift the rest of its row.
TEST(Cp437, EveryGlyphIsPrintableInOneColumn) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
    for (int byte = 0; byte < 256; ++byte) {
        const auto glyph = static_cast<wchar_t>(cp437_glyph(byte));
        EXPECT_TRUE(std::iswprint(glyph)) << "byte 0x" << std::hex << byte;
        EXPECT_EQ(wcwidth(glyph), 1) << "byte 0x" << std::hex << byte;
    }
    std::setlocale(LC_CTYPE, "C");
}

// Catches a look-alike row that slipped against its glyph row.
TEST(Cp437, EveryLookalikeIsPrintableAsciiOfTheGlyphsKind) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale here";
    constexpr std::string_view line_marks = "-|+=";
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const char lookalike = cp437_lookalike(byte);
        const char32_t glyph = cp437_glyph(byte);
        EXPECT_GE(lookalike, 0x20);
        EXPECT_LE(lookalike, 0x7E);
        if (glyph >= U'\u2500' && glyph <= U'\u257F') {
            EXPECT_NE(line_marks.find(lookalike), std::string_view::npos);
        }
        if (std::iswalpha(static_cast<wint_t>(glyph))) {
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(lookalike)));
        }
    }
    std::setlocale(LC_CTYPE, "C");
}

// Reading a document written in Unicode takes the table the other way.
TEST(Cp437, EveryGlyphButNulsBlankGivesItsByteBack) {
    for (int byte = 1; byte < 256; ++byte) {
        EXPECT_EQ(cp437_byte(cp437_glyph(byte)), byte) << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(cp437_byte(U' '), 0x20);
}

TEST(Cp437, AsciiControlsAreThemselvesAndNotTheirGlyphs) {
    EXPECT_EQ(cp437_byte(U'\t'), 0x09);
    EXPECT_EQ(cp437_byte(U'\n'), 0x0A);
    EXPECT_EQ(cp437_byte(U'\x7F'), 0x7F);
    EXPECT_EQ(cp437_byte(U'\0'), 0x00);
}

TEST(Cp437, CharactersEditorsWriteForTheSameGlyph) {
    constexpr std::pair<char32_t, uint8_t> same[] = {
        {U'β', 0xE1}, {U'μ', 0xE6}, {U'\u2126', 0xEA}, {U'∑', 0xE4}, {U'∅', 0xED}, {U'∈', 0xEE},
        {U'\u212B', 0x8F}, {U'⋅', 0xFA}, {U'\u00A0', 0xFF}, {U'⌂', 0x7F}, {U'▶', 0x10},
    };
    for (const auto& [character, byte] : same) {
        EXPECT_EQ(cp437_byte(character), byte) << "U+" << std::hex << unsigned(character);
    }
}

TEST(Cp437, CharactersWithoutAGlyph) {
    for (const char32_t character : {U'\u2014', U'€', U'ő', U'\u0301', U'\U0001F600', U'\uFFFD'}) {
        EXPECT_EQ(cp437_byte(character), std::nullopt) << "U+" << std::hex << unsigned(character);
    }
}

}  // namespace
