// SPDX-License-Identifier: MIT
#include "image/document_block_search.h"

#include "document/document_block.h"
#include "image/little_endian.h"
#include "image/viewer_area.h"

namespace image {

std::optional<uint16_t> find_document_block(std::span<const uint8_t> memory) {
    using little_endian::word;
    constexpr std::size_t first_block_address = viewer_area::start_address;
    const std::size_t image_end = memory.size();
    if (image_end < first_block_address + block_layout::text_offset + 2) return std::nullopt;
    const std::size_t line_table = word(memory, image_end - 2);
    if (line_table > image_end - 2) return std::nullopt;
    for (std::size_t block = first_block_address; block + block_layout::text_offset <= line_table; ++block) {
        const std::size_t text_length = word(memory, block + block_layout::text_length_offset);
        const std::size_t entries = word(memory, block + block_layout::line_entry_count_offset);
        if (word(memory, block + block_layout::line_table_address_offset) == line_table &&
            block + block_layout::text_offset + text_length == line_table && line_table + 2 * entries == image_end)
            return static_cast<uint16_t>(block);
    }
    return std::nullopt;
}

}  // namespace image
