// SPDX-License-Identifier: MIT
// Running programs: the screen they leave, key waits, the stack and the
// instruction count.
#include "tests/emulator/test_programs.h"

#include <sstream>

namespace emu_test {
namespace {

// Characters and attributes of every row, for a readable difference.
std::string screen_dump(const pc::Machine& machine) {
    std::ostringstream dump;
    for (int row = 0; row < pc::screen_rows; ++row) {
        std::string characters, attributes;
        for (int column = 0; column < pc::screen_columns; ++column) {
            characters += static_cast<char>(machine.cell(row, column).character);
            attributes += emu::hex(machine.cell(row, column).attribute, 2);
        }
        dump << characters << ' ' << attributes << '\n';
    }
    dump << "cursor " << int(machine.cursor().row) << ',' << int(machine.cursor().column) << '\n';
    return dump.str();
}

TEST_F(MachineTest, PrintsThroughTheBiosAndDosAndEnds) {
    emu::EmulatedPc pc(program_exe("hello"), machine);
    EXPECT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(machine, 0), "Hi there");
    EXPECT_EQ(machine.cursor(), (pc::Cursor{0, 8}));
    EXPECT_EQ(pc.run(), emu::Stop::exited);  // an ended program stays ended
}

// bios_video calls every video function once with distinct register values;
// the same calls made directly must leave the same screen.
TEST_F(MachineTest, VideoServicesTakeEachValueFromItsRegister) {
    emu::EmulatedPc pc(program_exe("bios_video"), machine);
    ASSERT_EQ(pc.run(), emu::Stop::exited);

    Sandbox other_sandbox;
    pc::Machine expected(other_sandbox.path());
    expected.set_cursor(3, 5);
    expected.write_cells('A', 0x1E, 4);
    expected.teletype('B');
    const pc::Cursor cursor = expected.cursor();
    for (const int digit : {int(cursor.row), int(cursor.column), 6, 7})  // then the shape 0x0607
        expected.teletype(static_cast<uint8_t>('0' + digit));
    expected.scroll_up(1, 0x17, 1, 2, 4, 6);
    expected.scroll_down(2, 0x2A, 0, 4, 5, 9);
    EXPECT_EQ(screen_dump(machine), screen_dump(expected));
}

class KeyWaits : public MachineTest {
protected:
    KeyWaits() {
        machine.on_key_read([this](const pc::ScreenSnapshot&) { ++keys_read; });
    }
    int keys_read = 0;
};

// two_keys shows each key's character, then its scan code as a character.
TEST_F(KeyWaits, StopAndResumeAtTheKeyRead) {
    emu::EmulatedPc pc(program_exe("two_keys"), machine);
    EXPECT_EQ(pc.run(), emu::Stop::waiting_for_key);
    EXPECT_EQ(pc.run(), emu::Stop::waiting_for_key);  // still no key
    EXPECT_EQ(row_text(machine, 0), "");
    machine.push_key({.scan = 'H', .character = 'x'});
    EXPECT_EQ(pc.run(), emu::Stop::waiting_for_key);
    EXPECT_EQ(row_text(machine, 0), "xH");
    machine.push_key({.scan = 'P', .character = 'y'});
    EXPECT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(machine, 0), "xHyP");
    EXPECT_EQ(keys_read, 2);
}

TEST_F(KeyWaits, QueuedKeysAreReadWithoutStopping) {
    machine.push_key({.scan = 'H', .character = 'x'});
    machine.push_key({.scan = 'P', .character = 'y'});
    emu::EmulatedPc pc(program_exe("two_keys"), machine);
    EXPECT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(row_text(machine, 0), "xHyP");
    EXPECT_EQ(keys_read, 2);
}

// busy_keys runs about 100 blocks before each of its two key reads.
TEST_F(MachineTest, TheRunawayBoundCountsFromTheLastKeyRead) {
    machine.push_key({});
    machine.push_key({});
    emu::EmulatedPc pc(program_exe("busy_keys"), machine, {.runaway_blocks = 150});
    EXPECT_EQ(pc.run(), emu::Stop::exited);
}

struct StackCase {
    const char* program;
    uint16_t deepest;
    friend void PrintTo(const StackCase& stack_case, std::ostream* out) { *out << stack_case.program; }
};

class DeepestStack : public MachineTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(DeepestStack, IsTheMostBytesBelowTheInitialSp) {
    emu::EmulatedPc pc(program_exe(GetParam().program), machine);
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(pc.deepest_stack(), GetParam().deepest);
}

INSTANTIATE_TEST_SUITE_P(Programs, DeepestStack,
                         ::testing::Values(StackCase{"hello", 0},
                                           // five words and a 32-bit return address
                                           StackCase{"push_words", 5 * 2 + 4}),
                         [](const auto& info) { return std::string(info.param.program); });

// straight_line runs seven instructions, one of them an int 16h.
TEST_F(MachineTest, CountsEveryInstructionOnceAcrossAKeyWait) {
    emu::EmulatedPc pc(program_exe("straight_line"), machine, {.count_instructions = true});
    ASSERT_EQ(pc.run(), emu::Stop::waiting_for_key);
    EXPECT_EQ(pc.instructions(), 4u);
    machine.push_key({});
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(pc.instructions(), 7u);
}

// two_keys reads a key and shows it twice over; the first read waits.
TEST_F(MachineTest, ReportsEachServiceOnceAKeyWaitIncluded) {
    emu::EmulatedPc pc(program_exe("two_keys"), machine);
    std::vector<int> served;
    pc.on_service([&](uint8_t number) { served.push_back(number); });
    ASSERT_EQ(pc.run(), emu::Stop::waiting_for_key);
    EXPECT_TRUE(served.empty());
    machine.push_key({0x1E, 'a'});
    machine.push_key({0x30, 'b'});
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(served, (std::vector<int>{0x16, 0x10, 0x10, 0x16, 0x10, 0x10, 0x20}));
}

TEST_F(MachineTest, ReportsTheReadsOfWatchedBytesOnly) {
    emu::EmulatedPc pc(program_exe("reads"), machine);
    std::vector<std::pair<int, int>> reads;  // address, size
    pc.watch_reads(0x0120, 0x0124, [&](uint16_t address, int size) { reads.emplace_back(address, size); });
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(reads, (std::vector<std::pair<int, int>>{{0x0120, 1}, {0x0122, 2}}));
}

// The figures count a string instruction's repeats one by one, so that a scan
// costs by its length, as on a 386. (The CPU emulator enters a scan that runs
// out once more, to find its count spent.)
TEST_F(MachineTest, CountsEachRoundOfARepeatedStringInstruction) {
    emu::EmulatedPc pc(program_exe("string_scan"), machine, {.count_instructions = true});
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_GE(pc.instructions(), 3u + 5 + 1);
    EXPECT_LE(pc.instructions(), 3u + 6 + 1);
}

TEST_F(MachineTest, CountsAStraightRunExactly) {
    machine.push_key({});
    emu::EmulatedPc pc(program_exe("straight_line"), machine, {.count_instructions = true});
    ASSERT_EQ(pc.run(), emu::Stop::exited);
    EXPECT_EQ(pc.instructions(), 7u);
}

}  // namespace
}  // namespace emu_test
