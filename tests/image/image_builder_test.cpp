// SPDX-License-Identifier: MIT
#include "document/document_block.h"

#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

constexpr std::size_t header_size = image::mz_header_size;
constexpr std::size_t viewer_file_offset = image::file_offset(viewer_area::start_address);

using test_support::bytes_of;

using little_endian::word;

// Stands in for the DOS viewer: any bytes of the size the real one would have.
std::vector<uint8_t> fake_viewer_area(std::size_t size) {
    std::vector<uint8_t> area(size);
    for (std::size_t i = 0; i < size; ++i) area[i] = static_cast<uint8_t>(i * 7 + 3);
    return area;
}

// A text of exactly length bytes in the given number of lines (the first one takes the slack).
std::vector<uint8_t> text_of(std::size_t length, std::size_t lines) {
    std::vector<uint8_t> text(length - 2 * lines, 'x');
    for (std::size_t i = 0; i < lines; ++i) text.insert(text.end(), {'\r', '\n'});
    return text;
}

std::vector<uint16_t> line_table(std::span<const uint8_t> block) {
    std::vector<uint16_t> entries;
    const std::size_t table = block_layout::text_offset + word(block, block_layout::text_length_offset);
    for (std::size_t i = 0; i < word(block, block_layout::line_entry_count_offset); ++i)
        entries.push_back(word(block, table + 2 * i));
    return entries;
}

TEST(MakeBlock, OneLetterLine) {
    const auto block = image::make_block(bytes_of("A\r\n"), 0x0CEF);
    ASSERT_EQ(block.size(), 6u + 3 + 2 * 2);
    EXPECT_EQ(word(block, block_layout::text_length_offset), 3);
    EXPECT_EQ(word(block, block_layout::line_entry_count_offset), 2);
    EXPECT_EQ(word(block, block_layout::line_table_address_offset), 0x0CF5 + 3);
    EXPECT_EQ(std::string(block.begin() + 6, block.begin() + 9), "A\r\n");
    EXPECT_EQ(line_table(block), (std::vector<uint16_t>{0x0CF5, 0x0CF5 + 3}));
}

TEST(MakeBlock, EmptyFirstLine) {
    const auto block = image::make_block(bytes_of("\r\nAB\r\n"), 0x0CEF);
    EXPECT_EQ(word(block, block_layout::line_entry_count_offset), 3);
    EXPECT_EQ(line_table(block), (std::vector<uint16_t>{0x0CF5, 0x0CF5 + 2, 0x0CF5 + 6}));
}

// Lines longer than 255 bytes and addresses that carry into the high byte.
TEST(MakeBlock, EveryEntryStartsTheLineAfterAnLf) {
    std::string text;
    for (int line = 0; line < 40; ++line) text += std::string(line * 37 % 300, 'a' + line % 26) + "\r\n";
    constexpr uint16_t block_address = 0x0FF9;
    const auto block = image::make_block(bytes_of(text), block_address);
    const uint16_t text_start = block_address + 6;

    const auto entries = line_table(block);
    ASSERT_EQ(entries.size(), 41u);
    EXPECT_EQ(entries.front(), text_start);
    for (std::size_t k = 1; k < entries.size(); ++k) {
        ASSERT_GT(entries[k], entries[k - 1]);
        EXPECT_EQ(text[entries[k] - text_start - 1], '\n') << "entry " << k;
    }
    EXPECT_EQ(entries.back(), text_start + text.size());
    EXPECT_EQ(word(block, block_layout::line_table_address_offset), entries.back());
    EXPECT_EQ(block.size(), 6 + text.size() + 2 * entries.size());
}

TEST(MakeBlock, RefusesABlockPastTheSegment) {
    EXPECT_NO_THROW(image::make_block(text_of(0x10000 - 0xF000 - 6 - 4, 1), 0xF000));
    EXPECT_THROW(image::make_block(text_of(0x10000 - 0xF000 - 6 - 3, 1), 0xF000), std::length_error);
}

TEST(MakeExe, EntryStubAndListingBlock) {
    const auto file = image::make_exe(fake_viewer_area(100), bytes_of("A\r\n"));
    const std::vector<uint8_t> stub(file.begin() + header_size, file.begin() + header_size + 5);
    EXPECT_EQ(stub, (std::vector<uint8_t>{0xE8, 0x3A, 0x01, 0xCD, 0x20}));

    std::vector<uint8_t> listing;
    for (const std::size_t spaces : {36, 33, 48, 47, 53, 33, 47}) {
        listing.insert(listing.end(), spaces, ' ');
        listing.insert(listing.end(), {0x0D, 0x0A});
    }
    listing.push_back(0x1A);
    ASSERT_EQ(listing.size(), 312u);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + header_size + 5, file.begin() + viewer_file_offset), listing);
}

TEST(MakeExe, ViewerAreaThenBlockThenNothing) {
    const auto viewer = fake_viewer_area(1234);
    const auto text = bytes_of("Hello\r\n\r\nworld\r\n");
    const auto file = image::make_exe(viewer, text);
    const uint16_t block_address = viewer_area::start_address + 1234;

    EXPECT_EQ(std::vector<uint8_t>(file.begin() + viewer_file_offset, file.begin() + viewer_file_offset + 1234),
              viewer);
    const std::vector<uint8_t> block(file.begin() + viewer_file_offset + 1234, file.end());
    EXPECT_EQ(block, image::make_block(text, block_address));
    EXPECT_EQ(file.size(), header_size + (block_address - 0x100) + 6 + text.size() + 2 * 4);
    EXPECT_EQ(word(file, 0x02), file.size() % 512);
    EXPECT_EQ(word(file, 0x04), (file.size() + 511) / 512);
}

struct Deliverable {
    const char* name;
    std::size_t text_length;
    std::size_t lines;  // N - 1
    uint16_t line_table_address;
    std::size_t file_size;
    uint16_t last_page_bytes;
    uint16_t pages;
    uint16_t min_extra_paragraphs;
};

void PrintTo(const Deliverable& d, std::ostream* out) { *out << d.name; }

class DeliverableFigures : public testing::TestWithParam<Deliverable> {};

// The two sample programs' texts behind a viewer area of 2738 bytes, which puts
// the block at 0x0CEF (file offset 0x0C2F): their block words and the header's
// size words, worked out by hand from the layout rules, for a viewer of that size.
TEST_P(DeliverableFigures, FollowFromTheTextAndTheViewerArea) {
    const Deliverable& d = GetParam();
    const auto file = image::make_exe(fake_viewer_area(0x0CEF - viewer_area::start_address), text_of(d.text_length, d.lines));
    ASSERT_EQ(file.size(), d.file_size);
    EXPECT_EQ(word(file, 0x02), d.last_page_bytes);
    EXPECT_EQ(word(file, 0x04), d.pages);
    EXPECT_EQ(word(file, 0x0A), d.min_extra_paragraphs);
    constexpr std::size_t block_file_offset = 0x0C2F;
    EXPECT_EQ(word(file, block_file_offset + block_layout::text_length_offset), d.text_length);
    EXPECT_EQ(word(file, block_file_offset + block_layout::line_entry_count_offset), d.lines + 1);
    EXPECT_EQ(word(file, block_file_offset + block_layout::line_table_address_offset), d.line_table_address);
    EXPECT_EQ(word(file, file.size() - 2), d.line_table_address);  // the last entry ends the text
}

INSTANTIATE_TEST_SUITE_P(MakeExe, DeliverableFigures,
                         testing::Values(Deliverable{"ORVELLO", 13451, 310, 0x4180, 17198, 302, 34, 0x0BD1},
                                         Deliverable{"KESTANE", 11327, 274, 0x3934, 15002, 154, 30, 0x0C5A}));

TEST(MakeExe, TwoDocumentsShareAllButTheBlockAndThreeHeaderWords) {
    const auto viewer = fake_viewer_area(3000);
    const auto first = image::make_exe(viewer, text_of(5000, 100));
    const auto second = image::make_exe(viewer, text_of(777, 3));
    const std::size_t block_offset = viewer_file_offset + viewer.size();
    ASSERT_NE(first.size(), second.size());

    for (std::size_t offset = 0; offset < block_offset; ++offset) {
        const bool size_word = (offset >= 0x02 && offset < 0x06) || offset == 0x0A || offset == 0x0B;
        if (!size_word) {
            EXPECT_EQ(first[offset], second[offset]) << "offset " << offset;
        }
    }
    EXPECT_NE(word(first, 0x04), word(second, 0x04));
    EXPECT_NE(word(first, 0x0A), word(second, 0x0A));
}

// The image must end by 0x10000 - stack_reserve = 0xFC00.
class SizeLimit : public testing::Test {
protected:
    static constexpr std::size_t viewer_size = 3300;
    static constexpr std::size_t text_start = viewer_area::start_address + viewer_size + 6;
    static constexpr std::size_t room = 0x10000 - image::stack_reserve - text_start;  // text and table
    const std::vector<uint8_t> viewer = fake_viewer_area(viewer_size);

    // The refusal's message; it is placed at the first byte that does not fit.
    std::string refusal(std::span<const uint8_t> text, int line, int column) {
        try {
            image::make_exe(viewer, text);
        } catch (const image::DocumentError& error) {
            EXPECT_EQ(error.line, line);
            EXPECT_EQ(error.column, column);
            return error.what();
        }
        ADD_FAILURE() << "accepted";
        return {};
    }
};

TEST_F(SizeLimit, TheLargestTextForItsLinesFitsOneByteMoreDoesNot) {
    constexpr std::size_t lines = 5;
    constexpr std::size_t largest = room - 2 * (lines + 1);
    const auto file = image::make_exe(viewer, text_of(largest, lines));
    EXPECT_EQ(file.size() - header_size + 0x100, 0x10000 - image::stack_reserve);

    const std::string message = refusal(text_of(largest + 1, lines), lines, 1);  // the last CR
    EXPECT_NE(message.find("its text holds " + std::to_string(largest + 1) + " bytes in 5 lines"), std::string::npos)
        << message;
    EXPECT_NE(message.find("at most " + std::to_string(largest) + " bytes"), std::string::npos) << message;
}

TEST_F(SizeLimit, TooManyLinesSaysHowManyFit) {
    constexpr std::size_t most_lines = (room - 2) / 4;  // empty lines: CR LF and an entry each
    EXPECT_NO_THROW(image::make_exe(viewer, text_of(2 * most_lines, most_lines)));

    const std::string message = refusal(text_of(2 * (most_lines + 1), most_lines + 1), most_lines + 1, 1);
    EXPECT_NE(message.find("at most " + std::to_string(most_lines) + " lines"), std::string::npos) << message;
}

}  // namespace
