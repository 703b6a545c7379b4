// SPDX-License-Identifier: MIT
#include "text/transliteration.h"

#include "services/ascii.h"
#include "text/cp437.h"
#include "text/graphemes.h"
#include "text/icu_strings.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/uscript.h>

namespace text {
namespace {

struct Replacement {
    char32_t character;
    std::string_view bytes;  // code page 437
};

// Stand-ins chosen by hand: plain spellings of punctuation and symbols, and
// look-alike glyphs for the emoji and symbols that have one that reads right.
// The glyphs the code page keeps at control bytes (☺, ♥, ▶, the arrows) are
// here too, since a document cannot hold those bytes.
constexpr Replacement replacements[] = {
    {U'\u00A9', "(C)"},    {U'\u00AD', ""},       {U'\u00AE', "(R)"},    {U'\u00BE', "3/4"},
    {U'\u00D7', "x"},      {U'\u0250', "a"},      {U'\u0251', "a"},      {U'\u0252', "o"},
    {U'\u0254', "o"},      {U'\u0259', "e"},      {U'\u025B', "e"},      {U'\u026A', "i"},
    {U'\u0283', "sh"},     {U'\u028A', "u"},      {U'\u028C', "u"},      {U'\u0292', "zh"},
    {U'\u02BB', "'"},      {U'\u02BC', "'"},      {U'\u02BE', "'"},      {U'\u02BF', "'"},
    {U'\u02C2', "<"},      {U'\u02C3', ">"},      {U'\u02C4', "^"},      {U'\u02C5', "v"},
    {U'\u02C6', "^"},      {U'\u2002', " "},      {U'\u2003', " "},      {U'\u2004', " "},
    {U'\u2005', " "},      {U'\u2006', " "},      {U'\u2007', " "},      {U'\u2008', " "},
    {U'\u2009', " "},      {U'\u200A', " "},      {U'\u200B', ""},       {U'\u200C', ""},
    {U'\u200D', ""},       {U'\u2010', "-"},      {U'\u2011', "-"},      {U'\u2012', "-"},
    {U'\u2013', "-"},      {U'\u2014', "-"},      {U'\u2015', "-"},      {U'\u2018', "'"},
    {U'\u2019', "'"},      {U'\u201A', "'"},      {U'\u201B', "'"},      {U'\u201C', "\""},
    {U'\u201D', "\""},     {U'\u201E', "\""},     {U'\u201F', "\""},     {U'\u2022', "\xF9"},
    {U'\u2023', "\xF9"},   {U'\u2026', "..."},    {U'\u202F', " "},      {U'\u2032', "'"},
    {U'\u2033', "\""},     {U'\u2039', "<"},      {U'\u203A', ">"},      {U'\u203C', "!!"},
    {U'\u2047', "??"},     {U'\u2048', "?!"},     {U'\u2049', "!?"},     {U'\u205F', " "},
    {U'\u2060', ""},       {U'\u20AC', "EUR"},    {U'\u2122', "(TM)"},   {U'\u2139', "(i)"},
    {U'\u2190', "<-"},     {U'\u2191', "^"},      {U'\u2192', "->"},     {U'\u2193', "v"},
    {U'\u2194', "<->"},    {U'\u21D0', "<="},     {U'\u21D2', "=>"},     {U'\u21D4', "<=>"},
    {U'\u2212', "-"},      {U'\u2260', "!="},     {U'\u2501', "\xC4"},   {U'\u2503', "\xB3"},
    {U'\u256D', "\xDA"},   {U'\u256E', "\xBF"},   {U'\u256F', "\xD9"},   {U'\u2570', "\xC0"},
    {U'\u25AA', "\xFE"},   {U'\u25B2', "^"},      {U'\u25B6', ">"},      {U'\u25BA', ">"},
    {U'\u25BC', "v"},      {U'\u25C0', "<"},      {U'\u25C4', "<"},      {U'\u25CB', "o"},
    {U'\u25CF', "\xF9"},   {U'\u25FC', "\xFE"},   {U'\u25FE', "\xFE"},   {U'\u2605', "*"},
    {U'\u2606', "*"},      {U'\u2610', "[ ]"},    {U'\u2611', "[\xFB]"}, {U'\u2612', "[x]"},
    {U'\u263A', ":)"},     {U'\u263B', ":)"},     {U'\u2665', "<3"},     {U'\u2705', "\xFB"},
    {U'\u2713', "\xFB"},   {U'\u2714', "\xFB"},   {U'\u2715', "x"},      {U'\u2716', "x"},
    {U'\u2717', "x"},      {U'\u2718', "x"},      {U'\u2733', "*"},      {U'\u2734', "*"},
    {U'\u274C', "x"},      {U'\u274E', "x"},      {U'\u2753', "?"},      {U'\u2754', "?"},
    {U'\u2755', "!"},      {U'\u2757', "!"},      {U'\u2764', "<3"},     {U'\u276E', "<"},
    {U'\u276F', ">"},      {U'\u2795', "+"},      {U'\u2796', "-"},      {U'\u2797', "\xF6"},
    {U'\u27A1', "->"},     {U'\u27F5', "<-"},     {U'\u27F6', "->"},     {U'\u2B05', "<-"},
    {U'\u2B06', "^"},      {U'\u2B07', "v"},      {U'\u2B1B', "\xDB"},   {U'\u2B50', "*"},
    {U'\u2B55', "o"},      {U'\u300C', "\""},     {U'\u300D', "\""},     {U'\u300E', "\""},
    {U'\u300F', "\""},     {U'\u3010', "["},      {U'\u3011', "]"},      {U'\u301C', "-"},
    {U'\u30FB', " "},      {U'\uFEFF', ""},       {U'\uFFFD', "?"},
};
static_assert(std::ranges::is_sorted(replacements, {}, &Replacement::character));

constexpr uint8_t tilde = '~';
constexpr char32_t first_c1_control = 0x80;
constexpr char32_t last_c1_control = 0x9F;
constexpr char32_t line_separator = 0x2028;
constexpr char32_t paragraph_separator = 0x2029;
constexpr char32_t zero_width_joiner = 0x200D;
constexpr char32_t keycap = 0x20E3;
constexpr char32_t first_regional_indicator = 0x1F1E6;  // the flag letter A
constexpr char32_t waving_black_flag = 0x1F3F4;
constexpr char32_t first_tag_letter = 0xE0061;  // the tag letters a to z, in flags of regions
constexpr char32_t last_tag_letter = 0xE007A;
constexpr char32_t first_tag_digit = 0xE0030;
constexpr char32_t last_tag_digit = 0xE0039;
constexpr char32_t first_tag = 0xE0020;
constexpr char32_t cancel_tag = 0xE007F;
constexpr char32_t first_skin_tone = 0x1F3FB;
constexpr char32_t last_skin_tone = 0x1F3FF;
constexpr std::size_t country_code_length = 2;
constexpr std::string_view unknown = "?";

// A byte the viewer shows as it is: no control byte, and no tilde, which
// would start a colour code or an anchor.
bool shown_as_is(uint8_t byte) { return byte >= ascii::first_printable && byte != tilde; }

std::optional<uint8_t> shown_byte(char32_t character) {
    const auto byte = cp437_byte(character);
    if (byte && shown_as_is(*byte)) return byte;
    return std::nullopt;
}

std::optional<std::string_view> replacement(char32_t character) {
    const auto found = std::ranges::lower_bound(replacements, character, {}, &Replacement::character);
    if (found != std::end(replacements) && found->character == character) return found->bytes;
    return std::nullopt;
}

int8_t category(char32_t character) { return u_charType(static_cast<UChar32>(character)); }

bool is_mark(char32_t character) {
    const int8_t kind = category(character);
    return kind == U_NON_SPACING_MARK || kind == U_ENCLOSING_MARK || kind == U_COMBINING_SPACING_MARK;
}

bool is_letter_character(char32_t character) {
    const int8_t kind = category(character);
    return (kind >= U_UPPERCASE_LETTER && kind <= U_OTHER_LETTER) || is_mark(character);
}

// Shown without a word: an emoji's variation selector and skin tone, and
// the marks a symbol may carry.
bool is_modifier(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_VARIATION_SELECTOR) ||
           (character >= first_skin_tone && character <= last_skin_tone) ||
           (character >= first_tag && character <= cancel_tag) || (is_mark(character) && character != keycap);
}

// ICU's compound transliterator, built once: opening it takes milliseconds and
// each script's rules load when first used, too slow to do for each piece of
// text. Nothing when the ICU data lacks it.
const icu::Transliterator* to_latin() {
    static const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return transliterator.get();
}

std::u32string in_latin(std::u32string_view characters) {
    const icu::Transliterator* transliterator = to_latin();
    if (!transliterator) return std::u32string(characters);
    icu::UnicodeString text = utf16_of(characters);
    transliterator->transliterate(text);
    return utf32_of(text);
}

// Characters made by a transliteration or a name, each as its glyph, its
// plain spelling, a space or nothing; what is left is unknown.
std::string written(std::u32string_view characters) {
    std::string bytes;
    for (const char32_t character : characters) {
        if (const auto byte = shown_byte(character)) {
            bytes.push_back(static_cast<char>(*byte));
        } else if (character == tilde) {
            bytes.push_back('-');
        } else if (const auto spelled = replacement(character)) {
            bytes += *spelled;
        } else if (category(character) == U_SPACE_SEPARATOR) {
            bytes.push_back(' ');
        } else if (!is_mark(character) && category(character) != U_FORMAT_CHAR) {
            bytes += unknown;
        }
    }
    return bytes;
}

// Every character shown as a glyph, or nothing.
std::optional<std::string> all_shown(std::u32string_view characters) {
    std::string bytes;
    for (const char32_t character : characters) {
        const auto byte = shown_byte(character);
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

// The compatibility decomposition without its combining marks, where every
// character left has a glyph: "ő" gives "o", "①" gives "1".
std::optional<std::string> bare_letters(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString decomposed = decomposition->normalize(utf16_of(std::u32string_view(&character, 1)), status);
    if (U_FAILURE(status)) return std::nullopt;
    std::u32string parts = utf32_of(decomposed);
    std::erase_if(parts, is_mark);
    if (parts == std::u32string_view(&character, 1)) return std::nullopt;
    return all_shown(parts);
}

std::string lower_case_name(char32_t character) {
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(character), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    if (U_FAILURE(status) || length <= 0) return "";
    std::string lower(name, static_cast<std::size_t>(length));
    std::ranges::transform(lower, lower.begin(), ascii::lower);
    return lower;
}

// One character that is no letter: its chosen stand-in, a space or nothing
// for spaces and invisible characters, its plain letters, ICU's Latin for
// it, else its name.
std::string character_stand_in(char32_t character) {
    if (const auto spelled = replacement(character)) return std::string(*spelled);
    const int8_t kind = category(character);
    if (kind == U_SPACE_SEPARATOR) return " ";
    if (kind == U_FORMAT_CHAR || is_mark(character) || is_control(character)) return "";
    if (const auto bare = bare_letters(character)) return *bare;
    if (const auto latin = all_shown(in_latin(std::u32string_view(&character, 1)))) return *latin;
    if (is_letter_character(character)) return std::string(unknown);
    const std::string name = lower_case_name(character);
    return name.empty() ? std::string(unknown) : "[" + name + "]";
}

// "[flag: France]" for a flag's two letters, "[flag: FR]" for a code ICU has no name for.
std::string country_flag(std::u32string_view letters) {
    std::string code;
    for (const char32_t letter : letters) code.push_back(static_cast<char>('A' + (letter - first_regional_indicator)));
    UChar name[64];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(("und_" + code).c_str(), "en", name, std::size(name), &status);
    if (U_FAILURE(status) || length <= 0) return "[flag: " + code + "]";
    const std::string country = written(utf32_of(icu::UnicodeString(name, length)));
    return "[flag: " + (country == code ? code : country) + "]";
}

// A region's flag, the black flag with its subdivision in tag letters: "gbeng" gives "[flag: GB-ENG]".
std::string region_flag(std::u32string_view tags) {
    std::string code;
    for (const char32_t tag : tags) {
        if (tag >= first_tag_letter && tag <= last_tag_letter)
            code.push_back(static_cast<char>('A' + (tag - first_tag_letter)));
        else if (tag >= first_tag_digit && tag <= last_tag_digit)
            code.push_back(static_cast<char>('0' + (tag - first_tag_digit)));
        if (code.size() == country_code_length) code.push_back('-');
    }
    return "[flag: " + code + "]";
}

bool is_regional_indicator(char32_t character) {
    return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_REGIONAL_INDICATOR);
}

}  // namespace

bool is_letter(std::u32string_view grapheme) {
    if (grapheme.empty() || !is_letter_character(grapheme.front())) return false;
    const auto character = composed_character(grapheme);
    if (!character || !shown_byte(*character)) return true;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(static_cast<UChar32>(*character), &status);
    return U_SUCCESS(status) && script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED;
}

std::string latin_letters(std::u32string_view run) { return written(in_latin(run)); }

std::string stand_in(std::u32string_view grapheme) {
    if (grapheme.size() == country_code_length && std::ranges::all_of(grapheme, is_regional_indicator))
        return country_flag(grapheme);
    if (grapheme.size() > 1 && grapheme.front() == waving_black_flag && grapheme[1] >= first_tag)
        return region_flag(grapheme.substr(1));
    if (grapheme.size() > 1 && grapheme.back() == keycap) return "[" + written(grapheme.substr(0, 1)) + "]";

    // An emoji sequence: its pictures joined, each without its modifiers.
    std::vector<std::u32string> pictures(1);
    for (const char32_t character : grapheme) {
        if (character == zero_width_joiner) {
            pictures.emplace_back();
        } else if (!is_modifier(character) || pictures.back().empty()) {
            pictures.back().push_back(character);
        }
    }
    std::erase_if(pictures, [](const std::u32string& picture) { return picture.empty(); });
    if (pictures.empty()) return "";
    if (pictures.size() == 1 && pictures.front().size() == 1) return character_stand_in(pictures.front().front());
    std::string names;
    for (const std::u32string& picture : pictures) {
        for (const char32_t character : picture) {
            const std::string name = lower_case_name(character);
            if (!name.empty()) names += (names.empty() ? "" : " ") + name;
        }
    }
    return names.empty() ? std::string(unknown) : "[" + names + "]";
}

bool is_control(char32_t character) {
    // DEL is left out: the code page shows it as the glyph ⌂.
    return character < ascii::first_printable || (character >= first_c1_control && character <= last_c1_control) ||
           character == line_separator || character == paragraph_separator;
}

bool is_stray_control(char32_t character) {
    return is_control(character) && character != U'\t' && character != U'\n' && character != U'\r';
}

bool spaced_between(char32_t before, char32_t after) {
    return !u_isUWhiteSpace(static_cast<UChar32>(before)) && !u_isUWhiteSpace(static_cast<UChar32>(after));
}

}  // namespace text
