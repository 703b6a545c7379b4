// SPDX-License-Identifier: MIT
#include "image/mz_header.h"

#include "image/little_endian.h"

#include <gtest/gtest.h>

namespace {

using little_endian::word;

struct SizeCase {
    std::size_t image_size;
    uint16_t last_page_bytes;
    uint16_t pages;
    uint16_t min_extra_paragraphs;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << "image size " << c.image_size; }

class SizeWords : public testing::TestWithParam<SizeCase> {};

TEST_P(SizeWords, FollowFromTheImageSize) {
    const SizeCase& c = GetParam();
    const auto header = image::mz_header(c.image_size);
    EXPECT_EQ(word(header, 0x02), c.last_page_bytes);
    EXPECT_EQ(word(header, 0x04), c.pages);
    EXPECT_EQ(word(header, 0x0A), c.min_extra_paragraphs);
}

INSTANTIATE_TEST_SUITE_P(
    MzHeader, SizeWords,
    testing::Values(
        SizeCase{17134, 302, 34, 0x0BD1},  // 1070 whole paragraphs and one part
        SizeCase{14938, 154, 30, 0x0C5A},
        SizeCase{1024 - 64, 0, 2, 0x1000 - 60},   // a file of whole pages
        SizeCase{1024 - 63, 1, 3, 0x1000 - 61},   // one byte into a new page and paragraph
        SizeCase{512 - 64, 0, 1, 0x1000 - 28},
        SizeCase{0xFC00 - 0x100, 0x140, 126, 0x50}));

TEST(MzHeader, FixedWordsAreTheSameForEverySize) {
    for (const std::size_t image_size : {0x200u, 0x42EEu, 0xFB00u}) {
        const auto header = image::mz_header(image_size);
        EXPECT_EQ(header[0], 'M');
        EXPECT_EQ(header[1], 'Z');
        EXPECT_EQ(word(header, 0x06), 0);       // relocation entries
        EXPECT_EQ(word(header, 0x08), 4);       // header paragraphs
        EXPECT_EQ(word(header, 0x0C), 0xFFFF);  // maximum extra paragraphs
        EXPECT_EQ(word(header, 0x0E), 0xFFF0);  // SS: the prefix's segment
        EXPECT_EQ(word(header, 0x10), 0xFFFE);  // SP
        EXPECT_EQ(word(header, 0x12), 0);       // checksum
        EXPECT_EQ(word(header, 0x14), 0x0100);  // IP
        EXPECT_EQ(word(header, 0x16), 0xFFF0);  // CS: the prefix's segment
        EXPECT_EQ(word(header, 0x18), 0x0040);  // relocation table
        EXPECT_EQ(word(header, 0x1A), 0);       // overlay
        for (std::size_t offset = 0x1C; offset < image::mz_header_size; ++offset)
            EXPECT_EQ(header[offset], 0) << "reserved byte " << offset;
    }
}

// The image follows the 64-byte header in the file and is loaded at 0x0100.
TEST(MzHeader, AnImageAddressLiesInTheFileBehindTheHeader) {
    EXPECT_EQ(image::file_offset(0x0100), 0x0040u);  // the entry stub
    EXPECT_EQ(image::file_offset(0x023D), 0x017Du);  // the viewer's start-up routine
    EXPECT_EQ(image::file_offset(0x0CEF), 0x0C2Fu);  // a block behind a 2738-byte viewer area
}

}  // namespace
