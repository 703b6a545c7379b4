// SPDX-License-Identifier: MIT
#include "tests/support/files.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace {

using text::decode_utf8;

using test_support::bytes_of;

struct Sequence {
    std::string_view bytes;
    char32_t character;  // 0 with length 0: refused
    std::size_t length;
};

void PrintTo(const Sequence& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.bytes)); }

class Sequences : public testing::TestWithParam<Sequence> {};

TEST_P(Sequences, DecodeOrAreRefused) {
    const Sequence& c = GetParam();
    const auto decoded = decode_utf8(bytes_of(c.bytes));
    if (c.length == 0) {
        EXPECT_EQ(decoded, std::nullopt);
        return;
    }
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->character, c.character);
    EXPECT_EQ(decoded->length, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, Sequences,
    testing::Values(Sequence{"A", U'A', 1}, Sequence{"\x7F", 0x7F, 1}, Sequence{"\xC3\xA9x", U'é', 2},
                    Sequence{"\xC2\x80", 0x80, 2}, Sequence{"\xE2\x80\x94", U'\u2014', 3},
                    Sequence{"\xEF\xBB\xBF", 0xFEFF, 3}, Sequence{"\xF0\x9F\x98\x80", 0x1F600, 4},
                    Sequence{"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
                    Sequence{"\x80", 0, 0},              // a continuation byte alone
                    Sequence{"\xC3", 0, 0},              // cut short
                    Sequence{"\xE2\x80", 0, 0},          // cut short
                    Sequence{"\xC3\x41", 0, 0},          // no continuation
                    Sequence{"\xC0\xAF", 0, 0},          // overlong "/"
                    Sequence{"\xC1\xBF", 0, 0},          // overlong
                    Sequence{"\xE0\x80\xAF", 0, 0},      // overlong
                    Sequence{"\xF0\x8F\xBF\xBF", 0, 0},  // overlong
                    Sequence{"\xED\xA0\x80", 0, 0},      // a surrogate
                    Sequence{"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
                    Sequence{"\xF8\x88\x80\x80\x80", 0, 0}, Sequence{"\xFF", 0, 0}, Sequence{"", 0, 0}));

TEST(Utf8, WritesWhatItReads) {
    for (const char32_t character : {U'A', U'\x7F', U'\x80', U'é', U'\u07FF', U'\u0800', U'\u2014', U'\uFFFD',
                                     U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        text::append_utf8(text, character);
        const auto decoded = decode_utf8(bytes_of(text));
        ASSERT_TRUE(decoded) << "U+" << std::hex << unsigned(character);
        EXPECT_EQ(decoded->character, character);
        EXPECT_EQ(decoded->length, text.size());
    }
}

TEST(Utf8, AWholeTextIsValidOnlyIfEveryByteIs) {
    EXPECT_TRUE(text::is_valid_utf8(bytes_of("")));
    EXPECT_TRUE(text::is_valid_utf8(bytes_of("caf\xC3\xA9 \xE2\x95\x94")));
    EXPECT_FALSE(text::is_valid_utf8(bytes_of("caf\xC3\xA9 \x82")));
    EXPECT_FALSE(text::is_valid_utf8(bytes_of("ends cut \xE2\x95")));
}

TEST(Utf8, ATextsFirstAndLastCharacters) {
    const struct {
        std::string_view text;
        std::optional<char32_t> first, last;
    } cases[] = {
        {"", std::nullopt, std::nullopt},
        {"a", U'a', U'a'},
        {"\xE6\xBC\xA2 and \xF0\x9F\x9A\x80", U'\u6F22', U'\U0001F680'},
        {"\x82 cut \xE2\x95", std::nullopt, std::nullopt},  // a stray continuation byte, a sequence cut short
        {"ends with a stray \xBF\xBF\xBF\xBF", U'e', std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::first_character(c.text), c.first) << c.text;
        EXPECT_EQ(text::last_character(c.text), c.last) << c.text;
    }
}

// Only a whole mark at the very start is the encoding's; anywhere else its
// bytes are text (U+FEFF), and a mark cut short is bytes that are not UTF-8.
TEST(Utf8, AByteOrderMarkIsDroppedOnlyWholeAndFirst) {
    const struct {
        std::string_view file;
        std::string_view text;
    } cases[] = {
        {"\xEF\xBB\xBF" "abc", "abc"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "abc", "\xEF\xBB\xBF" "abc"},  // one mark, then U+FEFF
        {"abc\xEF\xBB\xBF", "abc\xEF\xBB\xBF"},
        {"\xEF\xBB" "abc", "\xEF\xBB" "abc"},
        {"\xFF\xFE" "a", "\xFF\xFE" "a"},  // UTF-16's mark is no UTF-8 one
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> file = bytes_of(c.file);
        const std::span<const uint8_t> text = text::without_byte_order_mark(file);
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text) << testing::PrintToString(std::string(c.file));
    }
}

}  // namespace
