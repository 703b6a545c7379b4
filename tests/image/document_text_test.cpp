// SPDX-License-Identifier: MIT
#include "image/image_builder.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using test_support::bytes_of;

struct Refusal {
    std::string_view input;
    int line;
    int column;
    std::string_view message_part;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.input)); }

class Refusals : public testing::TestWithParam<Refusal> {};

TEST_P(Refusals, NameTheByteAndWhereItIs) {
    const Refusal& c = GetParam();
    try {
        image::prepare_text(bytes_of(c.input));
        FAIL() << "accepted";
    } catch (const image::DocumentError& error) {
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(std::string_view(error.what()).find(c.message_part), std::string_view::npos) << error.what();
    }
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    PrepareText, Refusals,
    testing::Values(
        Refusal{"ab\0c\r\n"sv, 1, 3, "NUL (0x00) is not allowed"},
        Refusal{"one\r\n\ttwo\r\n", 2, 1, "tab (0x09) is not allowed"},
        Refusal{"x\x01", 1, 2, "control byte 0x01 is not allowed"},
        Refusal{"abc\r\nde\x1F\r\n", 2, 3, "control byte 0x1F"},
        Refusal{"esc \x1B[0m\r\n", 1, 5, "control byte 0x1B"},
        Refusal{"form\r\n\x0C\r\n", 2, 1, "control byte 0x0C"},
        // Only the one last byte may be an end-of-file mark.
        Refusal{"ab\x1A\r\n", 1, 3, "control byte 0x1A"},
        Refusal{"ab\r\n\x1A\x1A", 2, 1, "control byte 0x1A"},
        Refusal{"ab\rcd\r\n", 1, 3, "CR (0x0D) is not followed by LF"},
        Refusal{"ab\r", 1, 3, "CR (0x0D) is not followed by LF"},
        Refusal{"ab\r\x1A", 1, 3, "CR (0x0D) is not followed by LF"},
        Refusal{"ab\r\r\n", 1, 3, "CR (0x0D) is not followed by LF"},
        Refusal{"\n\r", 2, 1, "CR (0x0D) is not followed by LF"},
        // Lines count bare LFs and CR LFs alike; columns count bytes, not characters.
        Refusal{"a\nb\r\nc\x02", 3, 2, "0x02"},
        Refusal{"\xC3\xA9\x01", 1, 3, "0x01"},
        Refusal{"~1Fx\x7F\x80\xFF\x03", 1, 8, "0x03"},
        Refusal{"", 0, 0, "empty"},
        Refusal{"\x1A", 0, 0, "empty"}));

struct Normalisation {
    std::string_view input;
    std::string_view text;
};

void PrintTo(const Normalisation& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.input)); }

class Normalisations : public testing::TestWithParam<Normalisation> {};

TEST_P(Normalisations, GiveCrLfLineEndsAndALastLineEnd) {
    const Normalisation& c = GetParam();
    EXPECT_EQ(image::prepare_text(bytes_of(c.input)), bytes_of(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    PrepareText, Normalisations,
    testing::Values(
        Normalisation{"A\r\n", "A\r\n"},
        Normalisation{"A\n", "A\r\n"},
        Normalisation{"A", "A\r\n"},
        Normalisation{"A\x1A", "A\r\n"},
        Normalisation{"A\r\n\x1A", "A\r\n"},
        Normalisation{"A\n\x1A", "A\r\n"},
        Normalisation{"\n", "\r\n"},
        Normalisation{"\r\n", "\r\n"},
        Normalisation{"\n\n\r\n", "\r\n\r\n\r\n"},
        Normalisation{"a\nb\r\nc", "a\r\nb\r\nc\r\n"},
        Normalisation{"  \n ~#1 ~~ ~1F\n", "  \r\n ~#1 ~~ ~1F\r\n"},
        Normalisation{"\x7F\x80\xB0\xFF", "\x7F\x80\xB0\xFF\r\n"}));

}  // namespace
