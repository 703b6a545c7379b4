// SPDX-License-Identifier: MIT
#include "emulator/missing_on_8086.h"

#include "emulator/hex_text.h"

#include <algorithm>
#include <array>

namespace emu {
namespace {

// The prefixes the 8086 has: LOCK, REPNE, REP and the four segments of its own.
constexpr std::array<uint8_t, 7> prefixes_8086 = {0xF0, 0xF2, 0xF3, 0x26, 0x2E, 0x36, 0x3E};

struct Missing {
    uint8_t first;
    uint8_t last;
    const char* what;
};
// Prefixes and opcodes that came with the 186, the 286 or the 386, or that the
// 8086 runs as something else.
constexpr std::array<Missing, 9> missing = {{
    {0x64, 0x65, "the FS or GS segment prefix, from the 386 on"},
    {0x66, 0x66, "the operand-size prefix, from the 386 on (32-bit operands)"},
    {0x67, 0x67, "the address-size prefix, from the 386 on (32-bit addresses)"},
    {0x0F, 0x0F, "a two-byte opcode (0Fh), from the 286 on; the 8086 pops CS"},
    {0x60, 0x6F, "an opcode from the 186 on (PUSHA, POPA, BOUND, PUSH and IMUL with an immediate, INS, OUTS); "
                 "the 8086 runs it as a conditional jump"},
    {0xC0, 0xC1, "a shift or rotate by an immediate count, from the 186 on; the 8086 runs it as a return"},
    {0xC8, 0xC9, "ENTER or LEAVE, from the 186 on; the 8086 runs it as a far return"},
    {0x54, 0x54, "PUSH SP, which pushes SP as it was before the push from the 286 on, and as it is after on "
                 "the 8086"},
    {0xF1, 0xF1, "F1h, no instruction"},
}};

constexpr uint8_t shift_by_cl_byte = 0xD2;
constexpr uint8_t shift_by_cl_word = 0xD3;
constexpr uint8_t widest_shift_8086_alike = 15;
constexpr uint8_t mov_from_segment = 0x8C;
constexpr uint8_t mov_to_segment = 0x8E;
constexpr uint8_t register_field_shift = 3;
constexpr uint8_t register_field_mask = 7;
constexpr uint8_t segment_registers_8086 = 4;  // ES, CS, SS, DS

std::size_t opcode_place(std::span<const uint8_t> code) {
    std::size_t place = 0;
    while (place < code.size() && std::ranges::count(prefixes_8086, code[place])) ++place;
    return place;
}

}  // namespace

bool shifts_by_cl(std::span<const uint8_t> code) {
    const std::size_t place = opcode_place(code);
    return place < code.size() && (code[place] == shift_by_cl_byte || code[place] == shift_by_cl_word);
}

std::optional<std::string> missing_on_8086(std::span<const uint8_t> code, std::optional<uint8_t> cl) {
    const std::size_t place = opcode_place(code);
    if (place == code.size()) return std::nullopt;
    const uint8_t opcode = code[place];
    for (const Missing& row : missing)
        if (opcode >= row.first && opcode <= row.last) return hex(opcode, 2) + "h: " + row.what;
    if ((opcode == mov_from_segment || opcode == mov_to_segment) && place + 1 < code.size() &&
        (code[place + 1] >> register_field_shift & register_field_mask) >= segment_registers_8086)
        return hex(opcode, 2) + "h: a move of FS or GS, segment registers from the 386 on";
    if (cl && shifts_by_cl(code) && *cl > widest_shift_8086_alike)
        return hex(opcode, 2) + "h: a shift or rotate by CL = " + std::to_string(*cl) +
               ", above 15: the 8086 takes the whole count, a bit a step, and a 386 only its low five bits";
    return std::nullopt;
}

}  // namespace emu
