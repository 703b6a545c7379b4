// SPDX-License-Identifier: MIT
// The rules for a program's segment, on a block as the image builder makes one.
#include "emulator/memory_guard.h"

#include "image/image_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace emu_test {
namespace {

using emu::AddressRange;
using emu::MemoryGuard;

constexpr uint16_t code_end = 0x0200;
constexpr uint16_t block_address = 0x0F10;

// A segment with a two-line document block at block_address, ending the image.
struct Segment {
    Segment() {
        constexpr std::string_view text = "One\r\nTwo\r\n";
        const std::vector<uint8_t> block = image::make_block(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), block_address);
        std::ranges::copy(block, bytes.begin() + block_address);
        image_end = static_cast<uint16_t>(block_address + block.size());
    }
    std::array<uint8_t, emu::segment_size> bytes{};
    uint16_t image_end;
};

struct Access {
    const char* name;
    bool write;
    uint32_t address;
    uint32_t size;
    const char* fault;  // nullptr: allowed
    friend void PrintTo(const Access& access, std::ostream* out) { *out << access.name; }
};

constexpr uint32_t stack_pointer = 0xFF00;

class GuardedAccess : public ::testing::TestWithParam<Access> {};

TEST_P(GuardedAccess, IsJudgedByWhereItFalls) {
    Segment segment;
    MemoryGuard guard(segment.bytes, segment.image_end, code_end);
    const Access& access = GetParam();
    const auto address = access.address == 0 ? segment.image_end : access.address;  // 0: the image's end
    const std::optional<std::string> fault =
        access.write ? guard.check_write(address, access.size) : guard.check_read(address, access.size, stack_pointer);
    if (access.fault)
        EXPECT_THAT(fault.value_or("allowed"), ::testing::HasSubstr(access.fault));
    else
        EXPECT_EQ(fault, std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Accesses, GuardedAccess,
    ::testing::Values(
        Access{"WriteAtTheCodeStart", true, 0x0100, 1, "writes 1 byte at 0100 into the code (0100 to 01FF)"},
        Access{"WriteOverTheCodeEnd", true, 0x01FF, 2, "into the code"},
        Access{"WriteToTheData", true, 0x0200, 2, nullptr},
        Access{"WriteIntoThePrefix", true, 0x0080, 1, nullptr},
        Access{"WriteOverTheBlockStart", true, block_address - 1, 2, "writes 2 bytes at 0F0F into the document block (0F10 to 0F25)"},
        Access{"WriteToTheLastEntry", true, 0x0F25, 1, "into the document block"},
        Access{"WriteBehindTheImage", true, 0, 2, nullptr},
        Access{"ReadTheCode", false, 0x0100, 2, nullptr},
        Access{"ReadTheLastEntry", false, 0x0F24, 2, nullptr},
        Access{"ReadOverTheImageEnd", false, 0x0F25, 2, "reads 2 bytes at 0F25 past the document block's end 0F26"},
        Access{"ReadBehindTheImage", false, 0, 1, "below the stack at SP = FF00"},
        Access{"ReadJustBelowTheStack", false, stack_pointer - 2, 2, "reads 2 bytes at FEFE"},
        Access{"ReadUpToTheStack", false, stack_pointer - 2, 4, "reads 4 bytes at FEFE"},
        Access{"ReadAtTheStack", false, stack_pointer, 4, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GuardedAccess, WithoutABlockOnlyTheCodeIsGuarded) {
    Segment segment;
    ++segment.bytes[segment.image_end - 2];  // the last entry no longer names the line table
    MemoryGuard guard(segment.bytes, segment.image_end, code_end);
    EXPECT_FALSE(guard.guards_reads());
    EXPECT_EQ(guard.check_write(block_address, 2), std::nullopt);
    EXPECT_EQ(guard.check_read(segment.image_end, 2, stack_pointer), std::nullopt);
    EXPECT_TRUE(guard.check_write(0x0100, 1));
}

TEST(StackDepth, IsTheLowestWriteBehindTheImage) {
    Segment segment;
    MemoryGuard guard(segment.bytes, segment.image_end, code_end);
    EXPECT_EQ(guard.stack_depth(0xFFFE), 0);
    guard.check_write(0xFFFC, 2);
    guard.check_write(0xFFF0, 4);
    guard.check_write(0xFFFA, 2);
    guard.check_write(0x0300, 2);  // static data, not the stack
    EXPECT_EQ(guard.stack_depth(0xFFFE), 0xFFFE - 0xFFF0);
}

}  // namespace
}  // namespace emu_test
