// SPDX-License-Identifier: MIT
#include "text/cp437.h"

#include "document/document_block.h"
#include "services/ascii.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace text {
namespace {

// One row of 16 per line, bytes 0x00 to 0xFF.
constexpr std::u32string_view glyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    U" !\"#$%&'()*+,-./"
    U"0123456789:;<=>?"
    U"@ABCDEFGHIJKLMNO"
    U"PQRSTUVWXYZ[\\]^_"
    U"`abcdefghijklmno"
    U"pqrstuvwxyz{|}~⌂"
    U"ÇüéâäàåçêëèïîìÄÅ"
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    U"áíóúñÑªº¿⌐¬½¼¡«»"
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    U"αßΓπΣσµτΦΘΩδ∞φε∩"
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
static_assert(glyphs.size() == 256);

// The same rows in ASCII: accents dropped, lines and corners as - | + =, shades as #.
constexpr std::string_view lookalikes =
    " oo****.#o#mfdd*"
    "><|!PS-|^v><L-^v"
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(lookalikes.size() == 256);

constexpr uint8_t first_non_ascii = 0x80;


using Glyph = std::pair<char32_t, uint8_t>;

// Characters that editors and keyboards give for a glyph the table names by
// another code point: the PC font draws both alike.
constexpr Glyph same_glyph[] = {
    {U'\u03B2', 0xE1},  // β GREEK SMALL LETTER BETA: the font's ß is a beta
    {U'\u2211', 0xE4},  // ∑ N-ARY SUMMATION
    {U'\u03BC', 0xE6},  // μ GREEK SMALL LETTER MU
    {U'\u2126', 0xEA},  // Ω OHM SIGN
    {U'\u03D5', 0xED},  // ϕ GREEK PHI SYMBOL
    {U'\u2205', 0xED},  // ∅ EMPTY SET
    {U'\u2300', 0xED},  // ⌀ DIAMETER SIGN
    {U'\u2208', 0xEE},  // ∈ ELEMENT OF
    {U'\u03F5', 0xEE},  // ϵ GREEK LUNATE EPSILON SYMBOL
    {U'\u22C5', 0xFA},  // ⋅ DOT OPERATOR
    {U'\u212B', 0x8F},  // Å ANGSTROM SIGN
    {U'\u25B6', 0x10},  // ▶ BLACK RIGHT-POINTING TRIANGLE
    {U'\u25C0', 0x11},  // ◀ BLACK LEFT-POINTING TRIANGLE
};

// Every glyph outside ASCII (those of the control bytes, 0x7F and 0x80 to 0xFF)
// and the same-glyph characters, sorted by character for a binary search.
constexpr auto by_character = [] {
    std::array<Glyph, 31 + 1 + 128 + std::size(same_glyph)> table{};  // 0x01-0x1F, 0x7F, 0x80-0xFF
    std::size_t next = 0;
    for (unsigned byte = 1; byte < 256; ++byte) {
        if (ascii::is_printable(static_cast<char>(byte))) continue;
        table[next++] = {glyphs[byte], static_cast<uint8_t>(byte)};
    }
    for (const Glyph& glyph : same_glyph) table[next++] = glyph;
    std::ranges::sort(table);
    return table;
}();
static_assert(std::ranges::adjacent_find(by_character, {}, &Glyph::first) == by_character.end(),
              "a character names one glyph only");

}  // namespace

char32_t cp437_glyph(uint8_t byte) { return glyphs[byte]; }

char cp437_lookalike(uint8_t byte) { return lookalikes[byte]; }

std::string cp437_text_in_utf8(std::span<const uint8_t> text) {
    std::string converted;
    for (const uint8_t byte : text) {
        if (byte == line_break::cr || byte == line_break::lf) converted += static_cast<char>(byte);
        else append_utf8(converted, cp437_glyph(byte));
    }
    return converted;
}

std::optional<uint8_t> cp437_byte(char32_t character) {
    if (character < first_non_ascii) return static_cast<uint8_t>(character);
    const auto found = std::ranges::lower_bound(by_character, character, {}, &Glyph::first);
    if (found == by_character.end() || found->first != character) return std::nullopt;
    return found->second;
}

}  // namespace text
