// SPDX-License-Identifier: MIT
// The 8088's clocks for instructions of the viewer's kinds, as the published
// timings give them: registers, memory at each kind of address, words over
// the 8-bit bus, jumps taken or not, and REP's start and repetitions.
#include "tests/figures/clocks_8088.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Clocks8088, ByTheInstructionsForm) {
    const struct {
        const char* what;
        std::vector<uint8_t> code;
        uint16_t next;  // from offset 0x100
        uint16_t cx;
        bool repeated;
        unsigned clocks;
        unsigned length;
    } cases[] = {
        {"mov ah, 2", {0xB4, 0x02}, 0x102, 0, false, 4, 2},
        {"int 10h: three words pushed, two read", {0xCD, 0x10}, 0x102, 0, false, 71, 2},
        {"lodsb", {0xAC}, 0x101, 0, false, 12, 1},
        {"je taken", {0x74, 0x10}, 0x112, 0, false, 16, 2},
        {"je not taken", {0x74, 0x10}, 0x102, 0, false, 4, 2},
        {"call near: a word pushed", {0xE8, 0x00, 0x01}, 0x203, 0, false, 23, 3},
        {"ret: a word popped", {0xC3}, 0x300, 0, false, 20, 1},
        {"mov ax, [address]: a word", {0xA1, 0x34, 0x12}, 0x103, 0, false, 14, 3},
        {"mov al, [address]: a byte", {0xA0, 0x34, 0x12}, 0x103, 0, false, 10, 3},
        {"mov [bp+si+1], al", {0x88, 0x42, 0x01}, 0x103, 0, false, 9 + 12, 3},
        {"cmp word [address], 0", {0x83, 0x3E, 0x34, 0x12, 0x00}, 0x105, 0, false, 10 + 6 + 4, 5},
        {"dec word [address]", {0xFF, 0x0E, 0x34, 0x12}, 0x104, 0, false, 15 + 6 + 8, 4},
        {"shl ah, cl by 4", {0xD2, 0xE4}, 0x102, 4, false, 8 + 16, 2},
        {"rep stosb, CX = 0", {0xF3, 0xAA}, 0x102, 0, false, 9, 2},
        {"rep stosb, first", {0xF3, 0xAA}, 0x100, 5, false, 9 + 10, 2},
        {"rep stosb, again", {0xF3, 0xAA}, 0x100, 4, true, 10, 2},
        {"div bx, its least", {0xF7, 0xF3}, 0x102, 0, false, 144, 2},
        {"cs: lodsb", {0x2E, 0xAC}, 0x102, 0, false, 2 + 12, 2},
    };
    for (const auto& c : cases) {
        const clocks_8088::Execution execution = clocks_8088::execution(c.code, 0x100, c.next, c.cx, c.repeated);
        EXPECT_EQ(execution.clocks, c.clocks) << c.what;
        EXPECT_EQ(execution.length, c.length) << c.what;
    }
    EXPECT_THROW(clocks_8088::execution(std::vector<uint8_t>{0x0F, 0xB6, 0xC0}, 0x100, 0x103, 0, false),
                 clocks_8088::UnknownInstruction);
}

}  // namespace
