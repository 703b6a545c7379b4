// SPDX-License-Identifier: MIT
// Every misstep a program can make is a fault that says what and where.
#include "tests/emulator/test_programs.h"

namespace emu_test {
namespace {

struct Misstep {
    const char* program;
    emu::Options options;
    std::vector<std::string> said;  // parts of the message
    friend void PrintTo(const Misstep& misstep, std::ostream* out) { *out << misstep.program; }
};

// An image's end, for a code_end that covers all of it.
uint16_t image_end(const char* program) {
    return static_cast<uint16_t>(0x100 + program_image(program).size());
}

class Faults : public MachineTest, public ::testing::WithParamInterface<Misstep> {};

TEST_P(Faults, AreReportedWithWhatAndWhere) {
    emu::EmulatedPc pc(program_exe(GetParam().program), machine, GetParam().options);
    try {
        pc.run();
        FAIL() << "no fault";
    } catch (const emu::Fault& fault) {
        for (const std::string& part : GetParam().said) EXPECT_THAT(fault.what(), ::testing::HasSubstr(part));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, Faults,
    ::testing::Values(
        Misstep{"unknown_function", {}, {"int 21h function 4Ch at " + program_address(0x0103), "no service"}},
        Misstep{"unknown_interrupt", {}, {"int 13h function 00h at " + program_address(0x0102)}},
        Misstep{"divide_error", {}, {"at " + program_address(0x0102), "the CPU raised interrupt 00h"}},
        Misstep{"halt", {}, {"at " + program_address(0x0101), "hlt"}},
        Misstep{"invalid_opcode", {}, {"at " + program_address(0x0101), "invalid instruction (bytes 0F 0B CD)"}},
        Misstep{"far_write", {}, {"at " + program_address(0x0107), "a 1-byte write at linear address 20000"}},
        Misstep{"video_page", {}, {"int 10h function 0Eh at " + program_address(0x0106), "video page BH = 01"}},
        Misstep{"missing_dollar", {}, {"int 21h function 09h", "no '$' ends the string at DS:DX = " + program_address(0x0109)}},
        Misstep{"missing_nul", {}, {"int 21h function 3Ch", "no NUL ends the string"}},
        Misstep{"create_attribute", {}, {"int 21h function 3Ch", "attribute CX = 0001"}},
        Misstep{"open_mode", {}, {"int 21h function 3Dh", "access mode AL = 00"}},
        Misstep{"buffer_past_segment", {}, {"int 21h function 40h", "32 bytes at DS:DX = " + program_address(0xFFF0) + " run past"}},
        Misstep{"terminate_elsewhere", {}, {"int 20h at", "CS = " + emu::hex(emu::program_segment + 0x10, 4)}},
        Misstep{"endless_loop", {.runaway_blocks = 1000}, {"at " + program_address(0x0100), "runaway: more than 1000 blocks"}},
        Misstep{"busy_keys", {.runaway_blocks = 50}, {"runaway"}},
        Misstep{"code_write", {.code_end = image_end("code_write")}, {"at " + program_address(0x0100), "writes 1 byte at 0105 into the code (0100 to 0107)"}},
        Misstep{"block_write", {}, {"writes 1 byte at 0243 into the document block (023D to 0250)"}},
        Misstep{"read_past_block", {}, {"reads 1 byte at 0251 past the document block's end 0251"}},
        Misstep{"read_below_stack", {}, {"reads 2 bytes at FFFC", "below the stack at SP = FFFE"}}),
    [](const auto& info) { return std::string(info.param.program); });

TEST_F(MachineTest, AFaultEndsTheProgramForGood) {
    emu::EmulatedPc pc(program_exe("halt"), machine);
    std::string first;
    try {
        pc.run();
    } catch (const emu::Fault& fault) {
        first = fault.what();
    }
    ASSERT_FALSE(first.empty());
    try {
        pc.run();
        FAIL() << "ran on";
    } catch (const emu::Fault& fault) {
        EXPECT_EQ(fault.what(), first);
    }
}

// The same programs run to their end where there is nothing to guard: no
// code_end, or no document block (its last word no longer names the table).
struct Unguarded {
    const char* program;
    bool spoil_block;
    friend void PrintTo(const Unguarded& unguarded, std::ostream* out) { *out << unguarded.program; }
};

class NothingToGuard : public MachineTest, public ::testing::WithParamInterface<Unguarded> {};

TEST_P(NothingToGuard, LetsTheProgramRun) {
    std::vector<uint8_t> file = program_exe(GetParam().program);
    if (GetParam().spoil_block) ++file[file.size() - 2];
    emu::EmulatedPc pc(file, machine);
    EXPECT_EQ(pc.run(), emu::Stop::exited);
}

INSTANTIATE_TEST_SUITE_P(Programs, NothingToGuard,
                         ::testing::Values(Unguarded{"code_write", false}, Unguarded{"block_write", true},
                                           Unguarded{"read_past_block", true},
                                           Unguarded{"read_below_stack", true}),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
}  // namespace emu_test
