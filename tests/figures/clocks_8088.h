// SPDX-License-Identifier: MIT
// What the instructions a program executes cost an 8088, from the published
// instruction timings: Intel's 8086 Family User's Manual (1979), its table of
// the instruction set's clocks and of the effective address's, with four
// clocks more for each word that the 8088 moves over its 8-bit bus. Those
// clocks take the instruction as already in the queue, so their sum is a
// lower bound; so is the code's fetch alone, four clocks a byte, which the
// queue overlaps with execution only while it holds bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace clocks_8088 {

struct Execution {
    unsigned clocks;  // the published figure, its smallest where it varies (MUL, DIV)
    unsigned length;  // the instruction's bytes, prefixes included
};

// The instruction whose bytes begin `code`, executed once at offset `here`
// with CX as it stood, the next one executed being at `next` (so that a jump
// taken is told from one not taken). A REP string instruction is executed
// once a repetition; `repeated` says this is not its first. An instruction
// the table does not hold is an error.
struct UnknownInstruction : std::runtime_error {
    using std::runtime_error::runtime_error;
};
Execution execution(std::span<const uint8_t> code, uint16_t here, uint16_t next, uint16_t cx, bool repeated);

// The clock rate of the IBM PC's 8088, for a figure in milliseconds.
constexpr double pc_clock_mhz = 4.77;
constexpr unsigned fetch_clocks_per_byte = 4;

// A run's clocks, fed each instruction as the emulated PC executes it:
// counted as the emulated PC counts instructions, so that a key read that
// waited is one instruction, however often it was tried.
class RunClocks {
public:
    // The program's segment as loaded, its image at offset 0x0100.
    explicit RunClocks(std::vector<uint8_t> segment) : segment_(std::move(segment)) {}
    void executes(uint16_t offset, uint16_t cx);
    // The run has ended: its last instruction counts too.
    void finish();

    // Of the first `instructions` executed: their clocks by the published
    // timings, and the code bytes fetched for them.
    uint64_t execution_clocks(uint64_t instructions) const { return totals_.at(instructions).clocks; }
    uint64_t code_bytes(uint64_t instructions) const { return totals_.at(instructions).bytes; }
    // At least what they cost: execution or the code's fetch, whichever is more.
    uint64_t lower_bound(uint64_t instructions) const;

private:
    void count_last(uint16_t next);

    struct Totals {
        uint64_t clocks = 0;
        uint64_t bytes = 0;
    };
    struct Last {
        uint16_t offset;
        uint16_t cx;
        bool repeated;
    };
    std::vector<uint8_t> segment_;
    std::vector<Totals> totals_{Totals{}};  // totals_[k]: the first k instructions
    std::optional<Last> last_;
};

}  // namespace clocks_8088
