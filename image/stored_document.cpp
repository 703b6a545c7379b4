// SPDX-License-Identifier: MIT
#include "image/stored_document.h"

#include "document/document_block.h"
#include "image/document_block_search.h"
#include "image/image_builder.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace image {
namespace {

constexpr std::size_t segment_size = 0x10000;

std::string hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The header's words, by what they hold.
constexpr std::array<const char*, 14> header_words = {
    "signature", "bytes in the last page", "pages", "relocation entries", "header paragraphs",
    "minimum extra paragraphs", "maximum extra paragraphs", "initial SS", "initial SP", "checksum",
    "initial IP", "initial CS", "relocation table offset", "overlay number",
};

// What lies at a file offset where the file and its rebuilt form part.
std::string what_differs(std::span<const uint8_t> file, std::span<const uint8_t> rebuilt, std::size_t offset,
                         uint16_t block_address) {
    using little_endian::word;
    if (offset < mz_header_size) {
        const std::size_t word_offset = offset & ~std::size_t{1};
        const std::string value = "0x" + hex(word(file, word_offset), 4);
        const std::string expected = "0x" + hex(word(rebuilt, word_offset), 4);
        const std::string name =
            word_offset / 2 < header_words.size() ? header_words[word_offset / 2] : "reserved word at " + hex(static_cast<unsigned>(word_offset), 2) + "h";
        return "the MZ header's " + name + " is " + value + " where the builder writes " + expected;
    }
    const auto address = static_cast<uint16_t>(offset - mz_header_size + image_load_address);
    if (address < viewer_area::start_address)
        return "the bytes before the viewer (entry stub and listing block) differ from the builder's at 0x" +
               hex(address, 4);
    const std::size_t block_offset = address - block_address;
    const std::size_t table = block_layout::text_offset + word(file, file_offset(block_address));
    const std::size_t entry = (block_offset - table) / 2;
    return "the line table's entry " + std::to_string(entry) + " is 0x" +
           hex(word(file, file_offset(static_cast<uint16_t>(block_address + table + 2 * entry))), 4) +
           " where the text puts line " + std::to_string(entry) + " at 0x" +
           hex(word(rebuilt, file_offset(static_cast<uint16_t>(block_address + table + 2 * entry))), 4);
}

}  // namespace

std::vector<uint8_t> stored_document_text(std::span<const uint8_t> exe_file) {
    if (exe_file.size() < 2 || exe_file[0] != 'M' || exe_file[1] != 'Z')
        throw ImageError("not a DOS program: it does not begin with \"MZ\"");
    if (exe_file.size() < file_offset(viewer_area::start_address))
        throw ImageError("too short for a selfdoc program: " + std::to_string(exe_file.size()) + " bytes");
    const std::size_t image_end = exe_file.size() - mz_header_size + image_load_address;
    if (image_end > segment_size)
        throw ImageError("too large for a selfdoc program: its image does not fit one 64 KB segment");

    // The segment as DOS loads it: the prefix, then the image.
    std::vector<uint8_t> memory(image_end);
    std::copy(exe_file.begin() + mz_header_size, exe_file.end(), memory.begin() + image_load_address);
    const std::optional<uint16_t> block = find_document_block(memory);
    if (!block)
        throw ImageError("no document block ends the image: no place behind the viewer's start where its "
                         "text length, line count and line table address meet the image's end");

    const std::size_t text_start = file_offset(*block) + block_layout::text_offset;
    const std::size_t text_length = little_endian::word(exe_file, file_offset(*block));
    const std::vector<uint8_t> text(exe_file.begin() + static_cast<std::ptrdiff_t>(text_start),
                                    exe_file.begin() + static_cast<std::ptrdiff_t>(text_start + text_length));
    try {
        if (prepare_text(text) != text) throw DocumentError(0, 0, "its lines do not all end with CR LF");
    } catch (const DocumentError& error) {
        std::string place;
        if (error.line != 0) place = " (line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ")";
        throw ImageError("the stored text is none the builder stores" + place + ": " + error.what());
    }

    // Laid out as the builder lays it out: the same viewer area and text give the same file.
    const auto viewer = exe_file.subspan(file_offset(viewer_area::start_address),
                                         file_offset(*block) - file_offset(viewer_area::start_address));
    std::vector<uint8_t> rebuilt;
    try {
        rebuilt = make_exe(viewer, text);
    } catch (const DocumentError& error) {
        throw ImageError(std::string("the image breaks the builder's limits: ") + error.what());
    }
    const auto [differs, ignored] = std::ranges::mismatch(exe_file, rebuilt);
    if (differs != exe_file.end())
        throw ImageError(what_differs(exe_file, rebuilt, static_cast<std::size_t>(differs - exe_file.begin()), *block));
    return text;
}

}  // namespace image
