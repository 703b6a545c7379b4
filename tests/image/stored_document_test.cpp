// SPDX-License-Identifier: MIT
// Reading a program's document back: the block found behind a viewer area of
// any size, the text byte for byte, and every other file refused with what is
// wrong with it.
#include "image/document_block_search.h"

#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/stored_document.h"
#include "image/viewer_area.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {


using test_support::bytes_of;

std::vector<uint8_t> viewer_area_of(std::size_t size) {
    std::vector<uint8_t> area(size);
    for (std::size_t i = 0; i < size; ++i) area[i] = static_cast<uint8_t>(i * 13 + 5);
    return area;
}

// The segment up to the image's end, as DOS loads a program.
std::vector<uint8_t> memory_of(std::span<const uint8_t> exe) {
    std::vector<uint8_t> memory(exe.size() - image::mz_header_size + image::image_load_address);
    std::copy(exe.begin() + image::mz_header_size, exe.end(), memory.begin() + image::image_load_address);
    return memory;
}

TEST(DocumentBlockSearch, FindsTheBlockBehindAViewerAreaOfAnySize) {
    for (const std::size_t viewer_size : {0u, 1u, 0x0CB2u, 0x3000u}) {
        const std::vector<uint8_t> exe = image::make_exe(viewer_area_of(viewer_size), bytes_of("A\r\nB\r\n"));
        EXPECT_EQ(image::find_document_block(memory_of(exe)), viewer_area::start_address + viewer_size) << viewer_size;
    }
}

TEST(DocumentBlockSearch, FindsNoBlockWhenAnyOfItsWordsDisagrees) {
    const std::vector<uint8_t> exe = image::make_exe(viewer_area_of(100), bytes_of("One\r\nTwo\r\n"));
    const std::size_t block = viewer_area::start_address + 100;
    // Offsets from the block: text_length, N, line_table_address, the last entry.
    for (const std::size_t word_offset : {0u, 2u, 4u, 6u + 10u + 4u}) {
        std::vector<uint8_t> memory = memory_of(exe);
        ++memory[block + word_offset];
        EXPECT_FALSE(image::find_document_block(memory)) << word_offset;
    }
    EXPECT_FALSE(image::find_document_block(std::vector<uint8_t>(0x0108)));
    EXPECT_FALSE(image::find_document_block({}));
}

TEST(StoredDocument, GivesTheTextBackByteForByteWhateverTheViewerAreasSize) {
    std::vector<std::vector<uint8_t>> texts = {bytes_of("A\r\n"), bytes_of("\r\n\r\n"), bytes_of("~1F~#1~~ x\x7F\xFF\r\n")};
    for (unsigned seed = 1; seed <= 5; ++seed) texts.push_back(image::prepare_text(bytes_of(viewer_test::random_document(seed))));
    for (const auto& text : texts) {
        for (const std::size_t viewer_size : {0u, 0x0CB2u, 0x2000u}) {
            const std::vector<uint8_t> exe = image::make_exe(viewer_area_of(viewer_size), text);
            EXPECT_EQ(image::stored_document_text(exe), text) << text.size() << " bytes, viewer " << viewer_size;
        }
    }
}

std::vector<uint8_t> changed(std::vector<uint8_t> file, std::size_t offset, uint8_t value) {
    file.at(offset) = value;
    return file;
}

struct Foreign {
    const char* name;
    std::vector<uint8_t> file;
    const char* problem;
};

TEST(StoredDocument, RefusesAnythingElseSayingWhatIsWrong) {
    const std::vector<uint8_t> viewer = viewer_area_of(0x0CB2);
    const std::vector<uint8_t> good = image::make_exe(viewer, bytes_of("One\r\nTwo\r\nThree\r\n"));
    const std::size_t block = image::file_offset(static_cast<uint16_t>(viewer_area::start_address + viewer.size()));
    const std::size_t text = block + 6;
    const std::size_t table = text + 17;
    std::vector<uint8_t> header_only = image::make_exe({}, bytes_of("A\r\n"));
    header_only.resize(100);
    std::vector<uint8_t> too_large = good;
    too_large.resize(0x10000);

    const Foreign cases[] = {
        {"empty", {}, "not a DOS program: it does not begin with \"MZ\""},
        {"text", bytes_of("One\r\nTwo\r\n"), "not a DOS program"},
        {"a header alone", header_only, "too short for a selfdoc program: 100 bytes"},
        {"too large", too_large, "does not fit one 64 KB segment"},
        {"no block", changed(good, good.size() - 2, 0), "no document block ends the image"},
        {"checksum", changed(good, 0x12, 1), "the MZ header's checksum is 0x0001 where the builder writes 0x0000"},
        {"initial SP", changed(good, 0x11, 0x7F), "the MZ header's initial SP is 0x7FFE where the builder writes 0xFFFE"},
        {"reserved", changed(good, 0x21, 1), "the MZ header's reserved word at 20h is 0x0100"},
        {"entry stub", changed(good, 0x41, 0x3B), "entry stub and listing block) differ from the builder's at 0x0101"},
        {"listing block", changed(good, 0x50, 'x'), "differ from the builder's at 0x0110"},
        {"line table", changed(good, table + 2, 0), "the line table's entry 1 is "},
        {"tab in the text", changed(good, text + 1, '\t'), "the stored text is none the builder stores (line 1, column 2): tab (0x09)"},
        {"bare LF", changed(good, text + 3, 'x'), "its lines do not all end with CR LF"},
    };
    for (const Foreign& c : cases) {
        try {
            image::stored_document_text(c.file);
            ADD_FAILURE() << c.name << ": read";
        } catch (const image::ImageError& error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

}  // namespace
