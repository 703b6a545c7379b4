#include "text/transliteration.h"

#include "text/cp437.h"

#include <algorithm>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

namespace text {
namespace {

struct Replacement {
    char32_t character;
    std::string_view bytes;  // code page 437
};

constexpr Replacement replacements[] = {
    {U'\u00A9', "(C)"},  {U'\u00AD', ""},      {U'\u00AE', "(R)"},  {U'\u00BE', "3/4"},  {U'\u00D7', "x"},
    {U'\u2002', " "},    {U'\u2003', " "},     {U'\u2004', " "},    {U'\u2005', " "},    {U'\u2006', " "},
    {U'\u2007', " "},    {U'\u2008', " "},     {U'\u2009', " "},    {U'\u200A', " "},    {U'\u200B', ""},
    {U'\u200C', ""},     {U'\u200D', ""},      {U'\u2010', "-"},    {U'\u2011', "-"},    {U'\u2012', "-"},
    {U'\u2013', "-"},    {U'\u2014', "-"},     {U'\u2015', "-"},    {U'\u2018', "'"},    {U'\u2019', "'"},
    {U'\u201A', "'"},    {U'\u201B', "'"},     {U'\u201C', "\""},   {U'\u201D', "\""},   {U'\u201E', "\""},
    {U'\u201F', "\""},   {U'\u2022', "\xF9"},  {U'\u2026', "..."},  {U'\u202F', " "},    {U'\u2032', "'"},
    {U'\u2033', "\""},   {U'\u2039', "<"},     {U'\u203A', ">"},    {U'\u205F', " "},    {U'\u2060', ""},
    {U'\u20AC', "EUR"},  {U'\u2122', "(TM)"},  {U'\u2190', "<-"},   {U'\u2192', "->"},   {U'\u2194', "<->"},
    {U'\u21D2', "=>"},   {U'\u2212', "-"},     {U'\u2260', "!="},   {U'\u2501', "\xC4"}, {U'\u2503', "\xB3"},
    {U'\u256D', "\xDA"}, {U'\u256E', "\xBF"},  {U'\u256F', "\xD9"}, {U'\u2570', "\xC0"}, {U'\uFEFF', ""},
};
static_assert(std::ranges::is_sorted(replacements, {}, &Replacement::character));

constexpr uint8_t first_printable = 0x20;

// The compatibility decomposition without its combining marks, where every
// character left has a printable glyph: "ő" gives "o", "ﬁ" gives "fi".
std::optional<std::string> bare_letters(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* decomposition = unorm2_getNFKDInstance(&status);
    UChar source[2];
    int32_t source_length = 0;
    UBool error = false;
    U16_APPEND(source, source_length, 2, static_cast<UChar32>(character), error);
    UChar decomposed[32];
    const int32_t length = unorm2_normalize(decomposition, source, source_length, decomposed, 32, &status);
    if (U_FAILURE(status) || error) return std::nullopt;

    std::string bytes;
    for (int32_t i = 0; i < length;) {
        UChar32 part;
        U16_NEXT(decomposed, i, length, part);
        if (u_charType(part) == U_NON_SPACING_MARK) continue;
        if (static_cast<char32_t>(part) == character) return std::nullopt;
        const auto byte = cp437_byte(static_cast<char32_t>(part));
        if (!byte || *byte < first_printable) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> transliteration(char32_t character) {
    const auto found = std::ranges::lower_bound(replacements, character, {}, &Replacement::character);
    if (found != std::end(replacements) && found->character == character) return std::string(found->bytes);
    return bare_letters(character);
}

}  // namespace text
