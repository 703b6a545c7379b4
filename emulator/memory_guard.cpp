// SPDX-License-Identifier: MIT
#include "emulator/memory_guard.h"

#include "emulator/emulator_errors.h"
#include "emulator/hex_text.h"
#include "image/document_block_search.h"

#include <algorithm>

namespace emu {
namespace {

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

MemoryGuard::MemoryGuard(std::span<const uint8_t, segment_size> segment, uint16_t image_end,
                         std::optional<uint16_t> code_end)
    : image_end_(image_end) {
    if (const auto block = image::find_document_block(std::span(segment).first(image_end)))
        block_ = AddressRange{*block, image_end};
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
