// SPDX-License-Identifier: MIT
#include "text/character_names.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <unicode/uchar.h>

namespace text {
namespace {

// The control characters Unicode names only by alias; the rest keep the
// label <control-NNNN>.
struct ControlName {
    char32_t character;
    std::string_view name;
};

constexpr ControlName control_names[] = {
    {0x00, "NULL"},           {0x07, "BELL"},          {0x08, "BACKSPACE"},       {0x09, "CHARACTER TABULATION"},
    {0x0A, "LINE FEED"},      {0x0B, "LINE TABULATION"}, {0x0C, "FORM FEED"},     {0x0D, "CARRIAGE RETURN"},
    {0x1A, "SUBSTITUTE"},     {0x1B, "ESCAPE"},        {0x7F, "DELETE"},          {0x85, "NEXT LINE"},
};
static_assert(std::ranges::is_sorted(control_names, {}, &ControlName::character));

constexpr std::size_t longest_name = 128;

}  // namespace

std::string character_name(char32_t character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    const auto control = std::ranges::lower_bound(control_names, character, {}, &ControlName::character);
    if (control != std::end(control_names) && control->character == character)
        return std::string(code) + " " + std::string(control->name);
    char name[longest_name];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_charName(static_cast<UChar32>(character), U_EXTENDED_CHAR_NAME, name, sizeof name, &status);
    if (U_FAILURE(status) || length <= 0) return code;
    return std::string(code) + " " + std::string(name, static_cast<std::size_t>(length));
}

std::string grapheme_name(std::u32string_view grapheme) {
    std::string names;
    for (const char32_t character : grapheme) names += (names.empty() ? "" : " + ") + character_name(character);
    return names;
}

int display_width(char32_t character) {
    const auto c = static_cast<UChar32>(character);
    const int8_t category = u_charType(c);
    if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK) return 0;
    const auto width = static_cast<UEastAsianWidth>(u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

}  // namespace text
