// SPDX-License-Identifier: MIT
// The two sample programs as the build makes them: their blocks' figures, the
// end of each image, and everything but the block shared byte for byte.
#include "host/file_io.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"
#include "tests/support/viewer_run.h"

#include <gtest/gtest.h>


namespace viewer_test {
namespace {

using little_endian::word;

unsigned word_at_address(const std::vector<uint8_t>& file, unsigned address) {
    return word(file, image::file_offset(static_cast<uint16_t>(address)));
}

struct Program {
    const char* file;
    unsigned text_length;
    unsigned entries;
};
const Program programs[] = {{SAMPLE_PROGRAMS "/ORVELLO.EXE", 13451, 311}, {SAMPLE_PROGRAMS "/KESTANE.EXE", 11327, 275}};

TEST(SamplePrograms, TheirBlocksHaveTheirFigures) {
    const unsigned block = viewer_area::block_address();
    const unsigned text_start = block + 6;
    for (const Program& program : programs) {
        const auto file = host::read_whole_file(program.file);
        EXPECT_EQ(word_at_address(file, block), program.text_length) << program.file;
        EXPECT_EQ(word_at_address(file, block + 2), program.entries) << program.file;
        const unsigned table = text_start + program.text_length;
        EXPECT_EQ(word_at_address(file, block + 4), table) << program.file;
        // The image ends with the last entry, which is the end of the text.
        const unsigned image_end = table + 2 * program.entries;
        EXPECT_EQ(file.size(), image::file_offset(static_cast<uint16_t>(image_end))) << program.file;
        EXPECT_EQ(word(file, file.size() - 2), table) << program.file;
        EXPECT_EQ(word_at_address(file, table), text_start) << program.file;
    }
}

TEST(SamplePrograms, DifferInTheBlockAndThreeHeaderWordsOnly) {
    const auto orvello = host::read_whole_file(programs[0].file);
    const auto kestane = host::read_whole_file(programs[1].file);
    const std::size_t block_offset = image::file_offset(viewer_area::block_address());
    ASSERT_GT(orvello.size(), block_offset);
    ASSERT_GT(kestane.size(), block_offset);
    for (std::size_t offset = 0; offset < block_offset; ++offset) {
        const bool size_word = offset == 2 || offset == 3 || offset == 4 || offset == 5 || offset == 10 || offset == 11;
        if (!size_word) {
            EXPECT_EQ(orvello[offset], kestane[offset]) << "file offset " << offset;
        }
    }
}

TEST(SamplePrograms, ShareTheBannerAndNeverDrawTheEndEntry) {
    std::string banner;
    for (const Program& program : programs) {
        const auto exe = host::read_whole_file(program.file);
        const Outcome outcome = run_program(exe, Script{keys::typed('n')} << std::to_string(program.entries) << keys::enter);
        const auto& screen = outcome.last();
        const std::string row = row_text(screen, 0);
        EXPECT_EQ(row.find_first_not_of('\0'), 3u) << program.file;
        EXPECT_EQ(row.find_last_not_of('\0'), 76u) << program.file << ": the notice is 74 characters";
        if (banner.empty()) banner = row;
        EXPECT_EQ(row, banner) << program.file;
        // At line N the view starts at the end of the text: no row holds a line.
        for (int text_row = 1; text_row <= 23; ++text_row) {
            EXPECT_EQ(row_text(screen, text_row), std::string(80, ' ')) << program.file << " row " << text_row;
        }
    }
}

}  // namespace
}  // namespace viewer_test
