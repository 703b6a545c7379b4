// SPDX-License-Identifier: MIT
// The most stack the viewer can ever use, computed from its linked code: each
// routine's own use, followed instruction by instruction through its branches
// from the place it is entered, plus the deepest of the routines it calls or
// runs on into. The viewer has no recursion; a cycle in the calls, an indirect
// call or jump whose targets are not a table or a register loaded with them,
// or a change of the stack pointer that cannot be followed is an error rather
// than a guess.
#pragma once

#include "tests/figures/linked_viewer.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace stack_bound {

struct BoundError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What an int pushes on the program's stack before the BIOS or DOS runs: FLAGS,
// CS and IP. What the service itself then uses is its own business.
constexpr unsigned interrupt_frame_bytes = 6;

// Where the code is entered: the routine, and the return address its caller pushed.
struct Entry {
    std::string routine;
    unsigned return_address_bytes;
};

struct Bound {
    unsigned bytes = 0;               // below the stack pointer before the entry's call
    std::vector<std::string> chain;   // the routines on a deepest path, the entry first
};

// `memory` holds the bytes from image address `memory_start` on, where the
// tables of indirect calls and jumps lie.
Bound deepest_stack(const linked_viewer::Listing& listing, std::span<const uint8_t> memory, uint32_t memory_start,
                    const Entry& entry);

}  // namespace stack_bound
