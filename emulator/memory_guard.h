// SPDX-License-Identifier: MIT
// What a program of ours may do with its one segment: it never writes its code
// or its document block, never reads between the block's end and the stack,
// and its stack grows down from the top. Addresses are offsets in that segment
// (image addresses); an access may run past 0xFFFF.
#pragma once

#include "emulator/mz_loader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace emu {

// Half-open [begin, end).
struct AddressRange {
    uint32_t begin;
    uint32_t end;
};

class MemoryGuard {
public:
    // Without a document block the image is none of ours: then only the code
    // is guarded, and only when its end is known.
    MemoryGuard(std::span<const uint8_t, segment_size> segment, uint16_t image_end,
                std::optional<uint16_t> code_end);

    // Reads need watching only where there is a block to read past.
    bool guards_reads() const { return block_.has_value(); }
    const std::optional<AddressRange>& document_block() const { return block_; }

    // What is wrong with the access, if anything. A write behind the image
    // counts as the stack's.
    std::optional<std::string> check_write(uint32_t address, uint32_t size);
    std::optional<std::string> check_read(uint32_t address, uint32_t size, uint32_t stack_pointer) const;

    // Bytes written below initial_stack_pointer by the deepest stack so far.
    uint16_t stack_depth(uint32_t initial_stack_pointer) const;

private:
    uint16_t image_end_;
    std::optional<AddressRange> code_;
    std::optional<AddressRange> block_;
    uint32_t lowest_stack_write_ = segment_size;
};

}  // namespace emu
