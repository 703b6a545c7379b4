// SPDX-License-Identifier: MIT
#include "tests/random/random_document.h"

#include <array>
#include <string_view>

namespace random_case {
namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEFabcdef";
constexpr std::string_view anchor_names = "0123456789";
// Bytes that end a colour code after its first digit, or follow a lone tilde.
constexpr std::string_view no_hex_digit = "GgZz xX-.!/:@`";
// Words worth finding: the same word in several cases, and markup's own bytes.
constexpr std::array<std::string_view, 16> words = {
    "Title", "title", "TITLE", "key", "Key", "page", "line", "alpha",
    "beta", "abc", "ABC", "x", "find me", "~1F", "end", "0057"};
constexpr std::array<std::string_view, 5> doubled_tildes = {"~~", "~~~", "~~07", "~~~1F", "~~#3"};
// Forms cut short by the line's end.
constexpr std::array<std::string_view, 4> line_endings = {"~", "~#", "~A", "~~"};

// The farthest a reader scrolls sideways, and the row behind it.
constexpr int sideways_limit = 1020;
constexpr int row_width = 80;

uint8_t any_shown_byte(Dice& dice, bool tilde_allowed) {
    for (;;) {
        const auto byte = static_cast<uint8_t>(dice.between(0x20, 0xFF));
        if (byte != '~' || tilde_allowed) return byte;
    }
}

char any_of(Dice& dice, std::string_view bytes) { return bytes[dice.below(bytes.size())]; }

// One piece of a line: text, a code, or a form that is no code.
void add_piece(Dice& dice, std::string& line) {
    constexpr std::array weights = {30, 18, 10, 4, 8, 3, 5, 3, 5, 2};
    switch (dice.weighted(weights)) {
    case 0:  // a word and a space
        line += words[dice.below(words.size())];
        line += ' ';
        break;
    case 1:  // a run of code page 437 bytes
        for (int n = dice.between(1, 12); n > 0; --n) line += static_cast<char>(any_shown_byte(dice, false));
        break;
    case 2:  // a colour code
        line += '~';
        line += any_of(dice, hex_digits);
        line += any_of(dice, hex_digits);
        break;
    case 3:  // a tilde and one hex digit: the digit is shown
        line += '~';
        line += any_of(dice, hex_digits);
        line += any_of(dice, no_hex_digit);
        break;
    case 4:  // an anchor a function key finds
        line += "~#";
        line += any_of(dice, anchor_names);
        break;
    case 5:  // an anchor with any name
        line += "~#";
        line += static_cast<char>(any_shown_byte(dice, true));
        break;
    case 6:  // doubled tildes, and codes behind them
        line += doubled_tildes[dice.below(doubled_tildes.size())];
        break;
    case 7:  // a tilde shown as itself
        line += '~';
        line += any_of(dice, no_hex_digit);
        break;
    case 8:  // spaces
        line.append(static_cast<std::size_t>(dice.between(1, 6)), ' ');
        break;
    case 9:  // many codes in a row, which use no columns
        for (int n = dice.between(2, 30); n > 0; --n) {
            line += '~';
            line += any_of(dice, hex_digits);
            line += any_of(dice, hex_digits);
        }
        break;
    }
}

int line_length(Dice& dice) {
    constexpr std::array weights = {8, 45, 12, 20, 10, 5};
    switch (dice.weighted(weights)) {
    case 0: return 0;
    case 1: return dice.between(1, row_width - 1);
    case 2: return dice.between(row_width - 2, row_width + 2);
    case 3: return dice.between(row_width + 3, 300);
    case 4: return dice.between(sideways_limit - 20, sideways_limit + row_width + 100);
    default: return dice.between(sideways_limit + row_width + 100, 2000);
    }
}

// A line of about length bytes, cut to exactly that; a cut may split a code.
std::string random_line(Dice& dice, std::size_t length) {
    std::string line;
    while (line.size() < length) add_piece(dice, line);
    line.resize(length);
    const std::string_view ending = line_endings[dice.below(line_endings.size())];
    if (length >= ending.size() && dice.chance(6)) line.replace(length - ending.size(), ending.size(), ending);
    return line;
}

// What a document may open with; the first sets the whole window's colour.
std::string opening(Dice& dice) {
    constexpr std::array weights = {35, 3, 3, 3, 3, 53};
    switch (dice.weighted(weights)) {
    case 0: return std::string{'~', any_of(dice, hex_digits), any_of(dice, hex_digits)};
    case 1: return "~~";
    case 2: return "~#1";
    case 3: return std::string{'~', any_of(dice, hex_digits), ' '};
    case 4: return std::string{'~', any_of(dice, no_hex_digit)};
    default: return "";
    }
}

// How many lines, and whether the document is to fill its room.
struct Size {
    int lines;
    bool fill;
};

Size document_size(Dice& dice) {
    constexpr std::array weights = {8, 25, 35, 17, 15};
    switch (dice.weighted(weights)) {
    case 0: return {1, false};
    case 1: return {dice.between(2, 23), false};
    case 2: return {dice.between(24, 120), false};
    case 3: return {dice.between(121, 600), false};
    default: return {0, true};
    }
}

}  // namespace

std::string random_document(Dice& dice, std::size_t room) {
    const Size size = document_size(dice);
    // Each line takes its bytes, its CR LF and its entry in the line table;
    // the table's last entry follows the last line.
    constexpr std::size_t line_cost = 4;
    const std::size_t slack = dice.chance(50) ? dice.below(3) : dice.below(300);
    const std::size_t target = size.fill ? room - slack : room;
    std::size_t stored = 2;
    std::vector<std::string> lines;
    while (size.fill ? stored + line_cost <= target : static_cast<int>(lines.size()) < size.lines) {
        std::size_t length = static_cast<std::size_t>(line_length(dice));
        if (stored + line_cost + length > target) {
            if (!size.fill && !lines.empty()) break;
            length = target - stored - line_cost;
        }
        lines.push_back(random_line(dice, length));
        stored += line_cost + length;
    }
    // The opening takes the first line's first bytes, so the size stays.
    if (const std::string start = opening(dice); lines.front().size() >= start.size())
        lines.front().replace(0, start.size(), start);

    const std::string_view line_end = dice.chance(20) ? "\r\n" : "\n";
    std::string document;
    for (const std::string& line : lines) document += line + std::string(line_end);
    // The builder adds a missing last line end and drops one end-of-file mark.
    if (dice.chance(10) && document.size() > line_end.size()) document.resize(document.size() - line_end.size());
    if (dice.chance(5)) document += '\x1A';
    return document;
}

}  // namespace random_case
