// SPDX-License-Identifier: MIT
// The emulated PC held to the 8086: each program of a few bytes runs one
// instruction that an 8086 or 8088 lacks, or runs otherwise, and fails with
// its place, its bytes and what it is; the same bytes run freely without the
// check, and the 8086's own instructions pass it.
#include "emulator/missing_on_8086.h"
#include "tests/emulator/test_programs.h"

namespace emu_test {
namespace {

struct Foreign {
    const char* what;
    std::vector<uint8_t> code;  // from image address 0x0100, int 20h after it
    uint16_t at;
    const char* said;
    friend void PrintTo(const Foreign& foreign, std::ostream* out) { *out << foreign.what; }
};

std::vector<uint8_t> with_exit(std::vector<uint8_t> code) {
    code.insert(code.end(), {0xCD, 0x20});
    return code;
}

class Only8086 : public MachineTest, public ::testing::WithParamInterface<Foreign> {};

TEST_P(Only8086, FailsWithThePlaceTheBytesAndWhat) {
    const std::vector<uint8_t> exe = exe_file(with_exit(GetParam().code));
    emu::EmulatedPc checked(exe, machine, {.only_8086 = true});
    try {
        checked.run();
        FAIL() << "no fault";
    } catch (const emu::Fault& fault) {
        EXPECT_THAT(fault.what(), ::testing::HasSubstr("at " + program_address(GetParam().at) + ": "));
        EXPECT_THAT(fault.what(), ::testing::HasSubstr(GetParam().said));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Only8086,
    ::testing::Values(
        Foreign{"operand_size", {0x66, 0x31, 0xC0}, 0x0100, "(bytes 66 31 C0 CD): 66h: the operand-size prefix"},
        Foreign{"address_size", {0x67, 0x8A, 0x00}, 0x0100, "67h: the address-size prefix"},
        Foreign{"fs_prefix", {0x64, 0x8A, 0x07}, 0x0100, "64h: the FS or GS segment prefix"},
        Foreign{"gs_prefix_after_rep", {0xF3, 0x65, 0xA4}, 0x0100, "65h: the FS or GS segment prefix"},
        Foreign{"movzx", {0x0F, 0xB6, 0xC0}, 0x0100, "0Fh: a two-byte opcode"},
        Foreign{"pusha", {0x60, 0x61}, 0x0100, "60h: an opcode from the 186 on"},
        Foreign{"push_immediate", {0x90, 0x6A, 0x05, 0x58}, 0x0101, "6Ah: an opcode from the 186 on"},
        Foreign{"shift_immediate", {0xC1, 0xE0, 0x02}, 0x0100, "C1h: a shift or rotate by an immediate count"},
        Foreign{"enter", {0xC8, 0x00, 0x00, 0x00, 0xC9}, 0x0100, "C8h: ENTER or LEAVE"},
        Foreign{"push_sp", {0x54, 0x58}, 0x0100, "54h: PUSH SP"},
        Foreign{"shift_by_16", {0xB1, 0x10, 0xD3, 0xE0}, 0x0102, "a shift or rotate by CL = 16, above 15"},
        Foreign{"mov_from_fs", {0x8C, 0xE0}, 0x0100, "8Ch: a move of FS or GS"},
        Foreign{"word_read_at_ffff", {0xBB, 0xFF, 0xFF, 0x8B, 0x07}, 0x0103, "a 2-byte access at offset FFFF"},
        Foreign{"word_write_at_ffff", {0xBB, 0xFF, 0xFF, 0x89, 0x07}, 0x0103, "a 2-byte access at offset FFFF"}),
    [](const auto& info) { return std::string(info.param.what); });

// The emulated CPU itself takes them: only the check refuses them.
TEST_F(MachineTest, TheEmulatedCpuRunsWhatTheCheckRefuses) {
    for (const std::vector<uint8_t>& code : {std::vector<uint8_t>{0x66, 0x31, 0xC0}, {0x0F, 0xB6, 0xC0}, {0x60, 0x61},
                                             {0x54, 0x58}, {0xB1, 0x10, 0xD3, 0xE0}}) {
        emu::EmulatedPc unchecked(exe_file(with_exit(code)), machine);
        EXPECT_EQ(unchecked.run(), emu::Stop::exited);
    }
}

// The 8086's own: every instruction of these programs, a shift by CL = 15,
// the prefixes it has, and bytes read at offset FFFF one at a time.
TEST_F(MachineTest, The8086sOwnInstructionsPassTheCheck) {
    const std::vector<uint8_t> code = {
        0xB1, 0x0F, 0xD3, 0xE0,              // mov cl, 15; shl ax, cl
        0xBB, 0xFF, 0xFF, 0x8A, 0x07,        // mov bx, FFFFh; mov al, [bx]
        0xF3, 0x2E, 0xA4,                    // rep movsb with CS:, CX = 0
        0x50, 0x58, 0x8C, 0xD8, 0x8E, 0xC0,  // push ax; pop ax; mov ax, ds; mov es, ax
    };
    emu::EmulatedPc checked(exe_file(with_exit(code)), machine, {.only_8086 = true});
    EXPECT_EQ(checked.run(), emu::Stop::exited);
    for (const char* program : {"hello", "bios_video", "dos_files", "string_scan", "reads"}) {
        machine.push_key({0x1C, 0x0D});
        emu::EmulatedPc other(program_exe(program), machine, {.only_8086 = true});
        EXPECT_NO_THROW(while (other.run() == emu::Stop::waiting_for_key) machine.push_key({0x1C, 0x0D});) << program;
    }
}

TEST(Missing8086, NeedsCLOnlyForTheShiftsByCL) {
    EXPECT_TRUE(emu::shifts_by_cl(std::vector<uint8_t>{0xD3, 0xE0}));
    EXPECT_TRUE(emu::shifts_by_cl(std::vector<uint8_t>{0x2E, 0xD2, 0x27}));
    EXPECT_FALSE(emu::shifts_by_cl(std::vector<uint8_t>{0xD1, 0xE0}));
    EXPECT_EQ(emu::missing_on_8086(std::vector<uint8_t>{0xD3, 0xE0}), std::nullopt) << "no CL: nothing to judge";
}

}  // namespace
}  // namespace emu_test
