// SPDX-License-Identifier: MIT
// The stack bound on small listings written as objdump writes them: the bytes
// it adds up, and the code it refuses to guess about.
#include "tests/figures/stack_bound.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using linked_viewer::parse_disassembly;
using linked_viewer::parse_symbols;
using linked_viewer::routines_of;

// A table at 0x0300 with two 2-byte entries, the second empty: 0x0124, 0.
constexpr std::array<uint8_t, 4> memory = {0x24, 0x01, 0x00, 0x00};
constexpr uint32_t memory_start = 0x0300;

// The routines as `objdump -t` lists them, the table and an entry among them.
std::string symbols_with(const std::string& routines) {
    return "00000300 g     O .data\t00000004 table\n" + routines;
}

std::string routine(uint32_t address, uint32_t size, const char* name) {
    char line[96];
    std::snprintf(line, sizeof line, "%08x g     F .text\t%08x %s\n", address, size, name);
    return line;
}

stack_bound::Bound bound_of(const std::string& symbols, const std::string& code) {
    const std::vector<linked_viewer::Symbol> parsed = parse_symbols(symbols_with(symbols));
    const linked_viewer::Listing listing{parsed, routines_of(parsed, parse_disassembly(code))};
    return stack_bound::deepest_stack(listing, memory, memory_start, {"start", 2});
}

std::string error_of(const std::string& symbols, const std::string& code) {
    try {
        bound_of(symbols, code);
    } catch (const stack_bound::BoundError& error) {
        return error.what();
    } catch (const linked_viewer::ListingError& error) {
        return error.what();
    }
    return "no error";
}

// start pushes 2 bytes and calls work (2-byte return address), which takes 8
// for its frame around an int (6) and jumps on to leaf, which pushes 2.
TEST(StackBound, AddsFramesAlongTheDeepestCalls) {
    const std::string symbols = routine(0x100, 0x6, "start") + routine(0x110, 0xa, "work") + routine(0x120, 0x3, "leaf");
    const std::string code =
        " 100:\t55                   \tpush   %bp\n"
        " 101:\te8 0c 00             \tcall   110 <work>\n"
        " 104:\t5d                   \tpop    %bp\n"
        " 105:\tc3                   \tret\n"
        " 110:\t83 ec 08             \tsub    $0x8,%sp\n"
        " 113:\tcd 10                \tint    $0x10\n"
        " 115:\t83 c4 08             \tadd    $0x8,%sp\n"
        " 118:\teb 06                \tjmp    120 <leaf>\n"
        " 120:\t55                   \tpush   %bp\n"
        " 121:\t5d                   \tpop    %bp\n"
        " 122:\tc3                   \tret\n";
    const stack_bound::Bound bound = bound_of(symbols, code);
    // entry 2 + push 2 + return address 2 + frame 8 + the int's 6
    EXPECT_EQ(bound.bytes, 2u + 2 + 2 + 8 + stack_bound::interrupt_frame_bytes);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "work", "an int's frame"}));
}

// A call through the table to an entry inside a routine, a routine that runs
// on into the next, and a jump through the table all reach what they reach.
TEST(StackBound, FollowsTablesEntriesAndARunIntoTheNextRoutine) {
    const std::string entered = routine(0x120, 0x5, "entered") + "00000124 g       .text\t00000000 inside\n";
    const std::string entered_code =
        " 120:\t51                   \tpush   %cx\n"
        " 121:\t52                   \tpush   %dx\n"
        " 122:\t5a                   \tpop    %dx\n"
        " 123:\t59                   \tpop    %cx\n"
        " 124:\tc3                   \tret\n";
    const std::string symbols = routine(0x100, 0xb, "start") + routine(0x11c, 0x4, "runs_on") + entered;
    const std::string code =
        " 100:\t84 c0                \ttest   %al,%al\n"
        " 102:\t74 03                \tje     107 <start+0x7>\n"
        " 104:\tff 97 00 03          \tcall   *0x300(%bx)\n"
        " 107:\te8 12 00             \tcall   11c <runs_on>\n"
        " 10a:\tc3                   \tret\n"
        " 11c:\t50                   \tpush   %ax\n"
        " 11d:\t58                   \tpop    %ax\n"
        " 11e:\t90                   \tnop\n"
        " 11f:\t90                   \tnop\n" +
        entered_code;
    const stack_bound::Bound bound = bound_of(symbols, code);
    // entry 2 + return address 2 + entered's 4, through runs_on
    EXPECT_EQ(bound.bytes, 2u + 2 + 4);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "runs_on", "entered"}));
    // The jump lands on inside's ret: no more than start's own push.
    EXPECT_EQ(bound_of(routine(0x100, 0x7, "start") + entered,
                       " 100:\t50                   \tpush   %ax\n"
                       " 101:\t58                   \tpop    %ax\n"
                       " 102:\tff a5 00 03          \tjmp    *0x300(%di)\n"
                       " 106:\tc3                   \tret\n" +
                           entered_code)
                  .bytes,
              2u + 2);
}

// A call through a register may reach any place the code loads into that
// register, and no other: wide (8 bytes) counts, deep (16 bytes), whose
// address goes into another register, does not.
TEST(StackBound, FollowsACallThroughARegisterToThePlacesLoadedIntoIt) {
    const std::string symbols = routine(0x100, 0xc, "start") + routine(0x120, 0x3, "narrow") +
                                routine(0x130, 0x7, "wide") + routine(0x140, 0x7, "deep");
    const std::string code =
        " 100:\tbd 20 01             \tmov    $0x120,%bp\n"
        " 103:\tbd 30 01             \tmov    $0x130,%bp\n"
        " 106:\tbf 40 01             \tmov    $0x140,%di\n"
        " 109:\tff d5                \tcall   *%bp\n"
        " 10b:\tc3                   \tret\n"
        " 120:\t56                   \tpush   %si\n"
        " 121:\t5e                   \tpop    %si\n"
        " 122:\tc3                   \tret\n"
        " 130:\t83 ec 08             \tsub    $0x8,%sp\n"
        " 133:\t83 c4 08             \tadd    $0x8,%sp\n"
        " 136:\tc3                   \tret\n"
        " 140:\t83 ec 10             \tsub    $0x10,%sp\n"
        " 143:\t83 c4 10             \tadd    $0x10,%sp\n"
        " 146:\tc3                   \tret\n";
    const stack_bound::Bound bound = bound_of(symbols, code);
    EXPECT_EQ(bound.bytes, 2u + 2 + 8);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "wide"}));
}

TEST(StackBound, RefusesWhatItCannotFollow) {
    const struct {
        const char* what;
        std::string symbols;
        std::string code;
        const char* error;
    } cases[] = {
        {"recursion", routine(0x100, 4, "start") + routine(0x110, 4, "again"),
         " 100:\te8 0d 00             \tcall   110 <again>\n 103:\tc3                   \tret\n"
         " 110:\te8 ed ff             \tcall   100 <start>\n 113:\tc3                   \tret\n",
         "the calls have a cycle: start -> again -> start"},
        {"a call through a register nothing is loaded into", routine(0x100, 3, "start"),
         " 100:\tff d7                \tcall   *%di\n 102:\tc3                   \tret\n",
         "no code address is loaded into"},
        {"a call through memory that is no table", routine(0x100, 3, "start"),
         " 100:\tff 17                \tcall   *(%bx)\n 102:\tc3                   \tret\n",
         "that no table resolves"},
        {"a call through memory with no table", routine(0x100, 5, "start"),
         " 100:\tff 97 00 04          \tcall   *0x400(%bx)\n 104:\tc3                   \tret\n",
         "has no data symbol"},
        {"paths that meet unevenly", routine(0x100, 5, "start"),
         " 100:\t74 02                \tje     104 <start+0x4>\n 102:\t50                   \tpush   %ax\n"
         " 103:\t90                   \tnop\n 104:\tc3                   \tret\n",
         "paths meet with"},
        {"a return with bytes pushed", routine(0x100, 2, "start"),
         " 100:\t50                   \tpush   %ax\n 101:\tc3                   \tret\n", "returns with 2 bytes pushed"},
        {"a jump out with bytes pushed", routine(0x100, 3, "start") + routine(0x110, 1, "other"),
         " 100:\t50                   \tpush   %ax\n 101:\teb 0d                \tjmp    110 <other>\n"
         " 110:\tc3                   \tret\n",
         "leaves with 2 bytes pushed"},
        {"a stack pointer set from a register", routine(0x100, 3, "start"),
         " 100:\t89 c4                \tmov    %ax,%sp\n 102:\tc3                   \tret\n", "cannot follow the stack"},
        {"code that runs off the code's end", routine(0x100, 1, "start"), " 100:\t90                   \tnop\n",
         "runs out of its routine"},
        {"a call to no routine", routine(0x100, 4, "start"),
         " 100:\te8 fd 00             \tcall   200 <nowhere>\n 103:\tc3                   \tret\n",
         "where no routine has an instruction"},
        {"an instruction in no routine", routine(0x100, 1, "start"),
         " 100:\tc3                   \tret\n 101:\tc3                   \tret\n", "lies in no routine"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(error_of(c.symbols, c.code).find(c.error), std::string::npos)
            << c.what << ": " << error_of(c.symbols, c.code);
    }
}

}  // namespace
