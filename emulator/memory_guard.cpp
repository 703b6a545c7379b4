#include "emulator/memory_guard.h"

#include "emulator/emulator_errors.h"
#include "emulator/hex_text.h"
#include "image/document_block.h"
#include "image/little_endian.h"
#include "image/viewer_area.h"

#include <algorithm>

namespace emu {
namespace {

using little_endian::word;

bool overlaps(uint32_t address, uint32_t size, const AddressRange& range) {
    return address < range.end && range.begin < address + size;
}

std::string access(const char* kind, uint32_t address, uint32_t size) {
    return std::string(kind) + " " + std::to_string(size) + (size == 1 ? " byte" : " bytes") + " at " +
           hex(address, 4);
}

std::string extent(const AddressRange& range) {
    return "(" + hex(range.begin, 4) + " to " + hex(range.end - 1, 4) + ")";
}

}  // namespace

std::optional<AddressRange> find_document_block(std::span<const uint8_t, segment_size> segment,
                                                uint16_t image_end) {
    constexpr uint32_t first_block_address = viewer_area::start_address;
    if (image_end < first_block_address + block_layout::text_offset + 2) return std::nullopt;
    const uint32_t line_table = word(segment, image_end - 2u);
    if (line_table > image_end - 2u) return std::nullopt;
    for (uint32_t block = first_block_address; block + block_layout::text_offset <= line_table; ++block) {
        const uint32_t text_length = word(segment, block + block_layout::text_length_offset);
        const uint32_t entries = word(segment, block + block_layout::line_entry_count_offset);
        if (word(segment, block + block_layout::line_table_address_offset) == line_table &&
            block + block_layout::text_offset + text_length == line_table &&
            line_table + 2 * entries == image_end)
            return AddressRange{block, image_end};
    }
    return std::nullopt;
}

MemoryGuard::MemoryGuard(std::span<const uint8_t, segment_size> segment, uint16_t image_end,
                         std::optional<uint16_t> code_end)
    : image_end_(image_end), block_(find_document_block(segment, image_end)) {
    if (code_end) {
        if (*code_end < prefix_size || *code_end > image_end)
            throw LoadError("the code's end " + hex(*code_end, 4) + " lies outside the image (" +
                            hex(prefix_size, 4) + " to " + hex(image_end, 4) + ")");
        code_ = AddressRange{prefix_size, *code_end};
    }
}

std::optional<std::string> MemoryGuard::check_write(uint32_t address, uint32_t size) {
    if (code_ && overlaps(address, size, *code_))
        return access("writes", address, size) + " into the code " + extent(*code_);
    if (block_ && overlaps(address, size, *block_))
        return access("writes", address, size) + " into the document block " + extent(*block_);
    if (address + size > image_end_)
        lowest_stack_write_ = std::min(lowest_stack_write_, std::max<uint32_t>(address, image_end_));
    return std::nullopt;
}

std::optional<std::string> MemoryGuard::check_read(uint32_t address, uint32_t size,
                                                   uint32_t stack_pointer) const {
    if (!block_ || stack_pointer <= image_end_) return std::nullopt;
    if (!overlaps(address, size, {image_end_, stack_pointer})) return std::nullopt;
    return access("reads", address, size) + " past the document block's end " + hex(image_end_, 4) +
           ", below the stack at SP = " + hex(stack_pointer, 4);
}

uint16_t MemoryGuard::stack_depth(uint32_t initial_stack_pointer) const {
    return lowest_stack_write_ < initial_stack_pointer
               ? static_cast<uint16_t>(initial_stack_pointer - lowest_stack_write_)
               : 0;
}

}  // namespace emu
