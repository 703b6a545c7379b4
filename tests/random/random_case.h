// SPDX-License-Identifier: MIT
// A random case: a document, the keys pressed on it and the sandbox it runs
// in, made from a seed. It runs on the real .EXE on the emulated PC and on the
// host build of the viewer core, which must agree at every key wait, and
// neither may fault. A failing case shrinks to the fewest keys and lines that
// still fail the same way.
#pragma once

#include "platform/pc/pc_machine.h"
#include "tests/support/temporary_folder.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace random_case {

struct RandomCase {
    uint64_t seed = 0;
    std::string document;  // raw, as an author's file holds it
    std::vector<pc::Key> keys;
    test_support::FolderFiles files;  // in the sandbox before the run
    bool refuse_creates = false;      // every DOS create fails
};

RandomCase make_case(uint64_t seed);

// What a document's text with CR LF line ends and its line table may take
// together beside this viewer and the stack's room.
std::size_t document_room();

struct Failure {
    enum class Kind { refused, exe_fault, host_fault, difference };
    Kind kind;
    std::string what;
};

std::string describe(const Failure& failure);

// Runs the case on the .EXE first, so that a runaway is caught there before
// the host core, which has no bound, would loop for ever.
std::optional<Failure> check_case(const RandomCase& random_case);

using Check = std::function<std::optional<Failure>(const RandomCase&)>;

// Drops keys, then lines, as long as check still fails the case with the same
// kind of failure.
RandomCase shrink(RandomCase failing, Failure::Kind kind, const Check& check);

// The document's lines, each with its own line end.
std::vector<std::string> lines_of(const std::string& document);

}  // namespace random_case
