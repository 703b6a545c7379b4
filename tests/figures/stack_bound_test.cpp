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

// A call table at 0x0300 with two 4-byte entries, the second empty: 0x0120, 0.
constexpr std::array<uint8_t, 8> memory = {0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr uint32_t memory_start = 0x0300;
const char* const symbols = "00000300 00000008 d table\n00000100 t start\n";

stack_bound::Bound bound_of(const std::string& code) {
    const linked_viewer::Listing listing{parse_symbols(symbols), parse_disassembly(code)};
    return stack_bound::deepest_stack(listing, memory, memory_start, {"start", 2});
}

std::string error_of(const std::string& code) {
    try {
        bound_of(code);
    } catch (const stack_bound::BoundError& error) {
        return error.what();
    }
    return "no error";
}

// start pushes 4 bytes, calls work (4-byte return address), which takes 8 for
// its frame around an int (6) and a tail jump to leaf, which pushes 2.
const std::string calls =
    "00000100 <start>:\n"
    " 100:\tpush   %ebp\n"
    " 102:\tcalll  110 <work>\n"
    " 108:\tpop    %ebp\n"
    " 10a:\tret\n"
    "\n"
    "00000110 <work>:\n"
    " 110:\tsub    $0x8,%esp\n"
    " 114:\tint    $0x10\n"
    " 116:\tadd    $0x8,%esp\n"
    " 11a:\tjmp    120 <leaf>\n"
    "\n"
    "00000120 <leaf>:\n"
    " 120:\tpush   %bp\n"
    " 121:\tpop    %bp\n"
    " 122:\tretl\n";

TEST(StackBound, AddsFramesAlongTheDeepestCalls) {
    const stack_bound::Bound bound = bound_of(calls);
    // entry 2 + push 4 + return address 4 + frame 8 + the int's 6
    EXPECT_EQ(bound.bytes, 2u + 4 + 4 + 8 + stack_bound::interrupt_frame_bytes);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "work", "an int's frame"}));
}

TEST(StackBound, FollowsBranchesAndTheEntriesOfACallTable) {
    const stack_bound::Bound bound = bound_of(
        "00000100 <start>:\n"
        " 100:\ttest   %al,%al\n"
        " 102:\tje     10a <start+0xa>\n"
        " 104:\tpushl  $0x1\n"
        " 107:\tpopl   %eax\n"
        " 10a:\tcalll  *0x300(,%edx,4)\n"
        " 112:\tret\n"
        "\n"
        "00000120 <entry>:\n"
        " 120:\tpush   %esi\n"
        " 122:\tpush   %edi\n"
        " 124:\tpop    %edi\n"
        " 126:\tpop    %esi\n"
        " 128:\tretl\n");
    EXPECT_EQ(bound.bytes, 2u + 4 + 8);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "entry"}));
}

// A call through a register may reach any function whose address the code
// loads, and no other: wide (8 bytes) counts, deep (16 bytes) does not. The
// call through EDI pushes a 4-byte return address.
TEST(StackBound, FollowsACallThroughARegisterToEveryFunctionWhoseAddressIsTaken) {
    const stack_bound::Bound bound = bound_of(
        "00000100 <start>:\n"
        " 100:\tmov    $0x120,%edi\n"
        " 106:\tcmp    $0x130,%ax\n"
        " 10a:\tcall   *%edi\n"
        " 10d:\tret\n"
        "\n"
        "00000120 <narrow>:\n"
        " 120:\tpush   %esi\n"
        " 122:\tpop    %esi\n"
        " 124:\tretl\n"
        "\n"
        "00000130 <wide>:\n"
        " 130:\tsub    $0x8,%esp\n"
        " 134:\tadd    $0x8,%esp\n"
        " 138:\tretl\n"
        "\n"
        "00000140 <deep>:\n"
        " 140:\tsub    $0x10,%esp\n"
        " 144:\tadd    $0x10,%esp\n"
        " 148:\tretl\n");
    EXPECT_EQ(bound.bytes, 2u + 4 + 8);
    EXPECT_EQ(bound.chain, (std::vector<std::string>{"start", "wide"}));
    EXPECT_EQ(bound_of("00000100 <start>:\n 100:\tmov    $0x110,%di\n 103:\tcall   *%di\n 105:\tret\n\n"
                       "00000110 <leaf>:\n 110:\tret\n")
                  .bytes,
              2u + 2);
}

TEST(StackBound, RefusesWhatItCannotFollow) {
    const struct {
        const char* what;
        std::string code;
        const char* error;
    } cases[] = {
        {"recursion",
         "00000100 <start>:\n 100:\tcalll  110 <again>\n 106:\tret\n\n"
         "00000110 <again>:\n 110:\tcalll  100 <start>\n 116:\tretl\n",
         "the calls have a cycle: start -> again -> start"},
        {"a call through a register, no address taken", "00000100 <start>:\n 100:\tcalll  *%edi\n 103:\tret\n",
         "no function's address is taken"},
        {"a call through memory that is no table", "00000100 <start>:\n 100:\tcalll  *(%bx)\n 103:\tret\n",
         "an indirect call that no table resolves"},
        {"a call through memory with no table", "00000100 <start>:\n 100:\tcalll  *0x400(,%edx,4)\n 108:\tret\n",
         "has no data symbol"},
        {"paths that meet unevenly",
         "00000100 <start>:\n 100:\tje     104 <start+0x4>\n 102:\tpush   %ax\n 103:\tnop\n 104:\tret\n",
         "paths meet with"},
        {"a return with bytes pushed", "00000100 <start>:\n 100:\tpush   %ax\n 101:\tret\n",
         "returns with 2 bytes pushed"},
        {"a stack pointer set from a register", "00000100 <start>:\n 100:\tmov    %ax,%sp\n 102:\tret\n",
         "cannot follow the stack"},
        {"code that runs off its end", "00000100 <start>:\n 100:\tnop\n", "runs out of its function"},
        {"a call to no function", "00000100 <start>:\n 100:\tcalll  200 <nowhere>\n 106:\tret\n",
         "where no function begins"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(error_of(c.code).find(c.error), std::string::npos) << c.what << ": " << error_of(c.code);
    }
}

}  // namespace
