// SPDX-License-Identifier: MIT
// Putting a program together: the document block behind the viewer area, the
// entry stub and the listing block in front of it, the MZ header first.
#include "image/image_builder.h"

#include "document/document_block.h"
#include "image/little_endian.h"
#include "image/mz_header.h"
#include "image/viewer_area.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace image {
namespace {

using little_endian::put_word;

using line_break::lf;
constexpr std::size_t segment_size = 0x10000;
// The stack grows down from the top of the segment; the image must end below its room.
constexpr std::size_t image_end_limit = segment_size - stack_reserve;

// A near call to the viewer's start-up routine, which returns onto int 20h when
// the reader quits.
constexpr uint16_t call_displacement = viewer_area::start_address - (image_load_address + 3);
constexpr std::array<uint8_t, 5> entry_stub = {
    0xE8, static_cast<uint8_t>(call_displacement), static_cast<uint8_t>(call_displacement >> 8),
    0xCD, 0x20};

// Lines of spaces, each ended by CR LF, then the DOS end-of-file mark, so that
// typing the file shows nothing of the program.
constexpr std::array<std::size_t, 7> listing_line_lengths = {36, 33, 48, 47, 53, 33, 47};
constexpr std::size_t listing_size =
    std::accumulate(listing_line_lengths.begin(), listing_line_lengths.end(), std::size_t{0}) +
    2 * listing_line_lengths.size() + 1;
static_assert(image_load_address + entry_stub.size() + listing_size == viewer_area::start_address,
              "the viewer area must begin where the entry stub calls it");

std::size_t line_entry_count(std::span<const uint8_t> text) {
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), lf));
}

std::size_t block_size(std::size_t text_length, std::size_t entries) {
    return block_layout::text_offset + text_length + 2 * entries;
}

std::string count_of_lines(std::size_t lines) {
    return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// Says how much text would fit, for the number of lines this text has.
std::string too_large_message(std::size_t text_start, std::size_t text_length, std::size_t entries) {
    const std::size_t lines = entries - 1;
    const std::size_t room = text_start < image_end_limit ? image_end_limit - text_start : 0;  // text and table
    const std::string reason = " fit in the 64 KB segment beside the viewer and the stack's " +
                               std::to_string(stack_reserve) + " bytes";
    const std::size_t needed = text_length + 2 * entries;
    const std::string over = "document too large by " + std::to_string(needed > room ? needed - room : 0) + " bytes: ";
    // Every line takes at least its CR LF and one table entry.
    if (room < 2 * entries + 2 * lines) {
        const std::size_t most_lines = room < 2 ? 0 : (room - 2) / 4;
        return over + "it has " + count_of_lines(lines) + ", and at most " +
               count_of_lines(most_lines) + reason;
    }
    return over + "with CR LF line ends its text holds " + std::to_string(text_length) + " bytes in " +
           count_of_lines(lines) + "; with " + count_of_lines(lines) + " at most " +
           std::to_string(room - 2 * entries) + " bytes" + reason;
}

std::size_t block_address_behind(std::size_t viewer_size) { return viewer_area::start_address + viewer_size; }

}  // namespace

std::vector<uint8_t> make_block(std::span<const uint8_t> text, uint16_t block_address) {
    const std::size_t entries = line_entry_count(text);
    const std::size_t size = block_size(text.size(), entries);
    if (block_address + size > segment_size)
        throw std::length_error("the document block does not fit in the 64 KB segment");

    const auto text_start = static_cast<uint16_t>(block_address + block_layout::text_offset);
    const auto text_end = static_cast<uint16_t>(text_start + text.size());
    std::vector<uint8_t> block(size);
    put_word(block, block_layout::text_length_offset, static_cast<uint16_t>(text.size()));
    put_word(block, block_layout::line_entry_count_offset, static_cast<uint16_t>(entries));
    put_word(block, block_layout::line_table_address_offset, text_end);
    std::ranges::copy(text, block.begin() + block_layout::text_offset);

    std::size_t entry_offset = block_layout::text_offset + text.size();
    put_word(block, entry_offset, text_start);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != lf) continue;
        entry_offset += 2;
        put_word(block, entry_offset, static_cast<uint16_t>(text_start + i + 1));
    }
    return block;
}

DocumentRoom document_room(std::size_t viewer_size, std::span<const uint8_t> text) {
    const std::size_t block_address = block_address_behind(viewer_size);
    return {block_address < image_end_limit ? image_end_limit - block_address : 0,
            block_size(text.size(), line_entry_count(text))};
}

std::optional<TextFault> size_fault(std::size_t viewer_size, std::span<const uint8_t> text) {
    const DocumentRoom room = document_room(viewer_size, text);
    if (room.needed <= room.room) return std::nullopt;
    // The first byte that does not fit: the text up to it, closed by a line end,
    // with its line table, would overrun the room.
    int line = 1;
    std::size_t line_start = 0;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const std::size_t entries = static_cast<std::size_t>(line) + 1;
        if (block_size(at + 1, entries) + 2 > room.room) break;
        if (text[at] == lf) {
            ++line;
            line_start = at + 1;
        }
    }
    const std::size_t text_start = block_address_behind(viewer_size) + block_layout::text_offset;
    return TextFault{line, static_cast<int>(at - line_start) + 1,
                     too_large_message(text_start, text.size(), line_entry_count(text))};
}

std::vector<uint8_t> make_exe(std::span<const uint8_t> viewer_bytes, std::span<const uint8_t> text) {
    if (const auto fault = size_fault(viewer_bytes.size(), text))
        throw DocumentError(fault->line, fault->column, fault->message);
    const std::size_t block_address = block_address_behind(viewer_bytes.size());
    const std::vector<uint8_t> block = make_block(text, static_cast<uint16_t>(block_address));

    // The header goes in front once the image's size is known.
    std::vector<uint8_t> file(mz_header_size);
    file.insert(file.end(), entry_stub.begin(), entry_stub.end());
    for (const std::size_t length : listing_line_lengths) {
        file.insert(file.end(), length, ' ');
        file.insert(file.end(), {line_break::cr, line_break::lf});
    }
    file.push_back(0x1A);
    file.insert(file.end(), viewer_bytes.begin(), viewer_bytes.end());
    file.insert(file.end(), block.begin(), block.end());
    std::ranges::copy(mz_header(file.size() - mz_header_size), file.begin());
    return file;
}

}  // namespace image
